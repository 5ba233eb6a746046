#pragma once

namespace tabby {

class AudioManager;
class Node;

// The scene's sound: an "Audio" node under `parent` (nullptr: a scene root)
// carrying the AudioManager, with a child per player. The music plays its two
// tracks in turn and
// keeps its volume under "MusicVol", the effects under "SfxVol", the voices
// under "VoiceVol".
AudioManager* BuildAudioManager(Node* parent);

}  // namespace tabby
