#pragma once

#include "engine/base/Object.h"
#include "engine/math/Vec2.h"
#include "engine/scene/Component.h"
#include "engine/scene/RoutineHandle.h"

namespace tabby {

class Node;
class Tween;

// The worried cat over the board: while the board is high its teeth chatter;
// Recover puts them back where they were.
class CatHead : public Component {
public:
    Node* teeth1 = nullptr;
    Node* teeth2 = nullptr;

    void Play();
    void Stop();
    bool IsPlaying() const { return _playing; }
    void Recover();

protected:
    void Awake() override;

private:
    Routine Chatter();

    Vec2 _pos1;
    Vec2 _pos2;
    bool _playing = false;
    RoutineHandle _chatter;
};

}  // namespace tabby
