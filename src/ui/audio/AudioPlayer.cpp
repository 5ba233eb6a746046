/*
 * Plays clips through one audio source at a stored volume. Awake must run first: it finds or adds
 * the source and loads the volume, and the other methods use both without a check.
 */
#include "ui/audio/AudioPlayer.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/scene/Node.h"
#include "engine/store/PreferenceStore.h"

namespace tabby {

void AudioPlayer::Awake() {
    _source = GetNode()->GetComponent<AudioSource>();
    if (_source == nullptr) {
        _source = GetNode()->AddComponent<AudioSource>();
    }
    float stored = PreferenceStore::Default().GetFloat(saveKey, defalutVol);
    // Anything but a volume (another program's value, a damaged file) reads as the default.
    _vol = stored >= 0 && stored <= 1 ? stored : defalutVol;
    _source->SetVolume(_vol);
}

void AudioPlayer::SetVol(float vol) {
    // Clamped before it is stored: 1.4 is kept as 1, inside the range that Awake accepts.
    _vol = std::clamp(vol, 0.0f, 1.0f);
    _source->SetVolume(_vol);
    PreferenceStore::Default().SetFloat(saveKey, _vol);
}

void AudioPlayer::Play(const AudioClip& clip) {
    // A clip asked for at volume 0 is dropped, so raising the volume later does not start it.
    if (_vol <= 0) {
        return;
    }
    if (!_source->Loop()) {
        _source->PlayOneShot(clip);
        return;
    }
    _source->Stop();
    _source->SetClip(clip);
    _source->Play();
}

void AudioPlayer::PlayInTurn(const std::vector<AudioClip>& clips) {
    if (_vol > 0) {
        _source->PlayInTurn(clips);
    }
}

void AudioPlayer::Play(std::string_view path) {
    if (auto clip = AudioClip::Load(path)) {
        Play(*clip);
    }
}

}  // namespace tabby
