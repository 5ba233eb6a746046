#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"

namespace tabby {

class AudioSource;

// One channel of the game's sound (music, effects or voices): plays through the
// AudioSource on its own node at a volume the player chose, kept in the
// preference store under `saveKey` so that it survives restarts.
//
// Set the fields while the node is inactive; the volume is read when the node
// first becomes active.
class AudioPlayer : public Component {
public:
    // --- Scene-assigned ----------------------------------------------------
    std::string saveKey = "Vol";
    float defalutVol = 1;

    // The node's audio source; nullptr before the player is created.
    AudioSource* Source() const { return _source; }
    float Vol() const { return _vol; }
    // Sets the source's volume and stores it; only once the player is created.
    void SetVol(float vol);

    // Nothing at volume 0. A looping source (music) switches to the clip; any
    // other plays it once over whatever is playing.
    void Play(const AudioClip& clip);
    // The clip at that resource path; nothing when there is none.
    void Play(std::string_view path);
    // Nothing at volume 0; otherwise the clips one after the other, over and over.
    void PlayInTurn(const std::vector<AudioClip>& clips);

protected:
    void Awake() override;

private:
    float _vol = 1;
    AudioSource* _source = nullptr;
};

}  // namespace tabby
