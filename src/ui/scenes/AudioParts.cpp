/*
 * Creates the audio manager's node with a child for each of its three players and hands them to
 * the manager; the players differ only in name, save key and looping.
 */
#include "ui/scenes/AudioParts.h"

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/scene/Node.h"
#include "ui/audio/AudioManager.h"
#include "ui/audio/AudioPlayer.h"
#include "ui/widgets/NodeBuilders.h"

namespace tabby {

namespace {

enum class Looping { No, Yes };

AudioPlayer* AddPlayer(Node* audio, std::string name, std::string saveKey, Looping looping) {
    Node* node = audio->AddChild(std::move(name));
    // The node stays inactive until its save key is set, so the player already has the key when it
    // is activated.
    node->SetActive(false);
    node->AddComponent<AudioSource>()->SetLoop(looping == Looping::Yes);
    auto* player = node->AddComponent<AudioPlayer>();
    player->saveKey = std::move(saveKey);
    node->SetActive(true);
    return player;
}

}  // namespace

AudioManager* BuildAudioManager(Node* parent) {
    Node* audio = AddNode(parent, "Audio");
    auto* manager = audio->AddComponent<AudioManager>();
    // Music is the only player whose source loops.
    manager->MusicPlayer = AddPlayer(audio, "Music", "MusicVol", Looping::Yes);
    manager->SfxPlayer = AddPlayer(audio, "Sfx", "SfxVol", Looping::No);
    manager->VoicePlayer = AddPlayer(audio, "Voice", "VoiceVol", Looping::No);
    manager->MusicList = {"Audio/music", "Audio/music2"};
    return manager;
}

}  // namespace tabby
