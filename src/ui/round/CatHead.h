#pragma once

#include <string>

#include "engine/base/Object.h"
#include "engine/math/Vec2.h"
#include "engine/scene/Component.h"
#include "engine/scene/RoutineHandle.h"

namespace tabby {

class Image;
class Node;
class Tween;

// The cat over the board: at ease while the board is low; while it is high
// the cat looks worried and its teeth chatter. Recover puts the teeth back
// where they were and the cat at ease again.
class CatHead : public Component {
public:
    Node* teeth1 = nullptr;
    Node* teeth2 = nullptr;
    // The face and its two looks; without a face only the teeth show it.
    Image* face = nullptr;
    std::string calmFace;
    std::string worriedFace;

    void Play();
    void Stop();
    bool IsPlaying() const { return _playing; }
    void Recover();

protected:
    void Awake() override;

private:
    Routine Chatter();
    void ShowWorried(bool worried);

    // Where the teeth sit in the head: the head's own space, which a new
    // window size leaves as it is.
    Vec2 _pos1;
    Vec2 _pos2;
    bool _playing = false;
    RoutineHandle _chatter;
};

}  // namespace tabby
