/*
 * Holds the process-wide audio device, created as a silent one on first use.
 */
#include "engine/audio/AudioDevice.h"

#include "engine/audio/SilentAudio.h"

namespace tabby {

namespace {

std::unique_ptr<AudioDevice>& Slot() {
    static std::unique_ptr<AudioDevice> device = std::make_unique<SilentAudio>();
    return device;
}

}  // namespace

AudioDevice& AudioDevice::Current() {
    return *Slot();
}

std::unique_ptr<AudioDevice> AudioDevice::Install(std::unique_ptr<AudioDevice> device) {
    auto old = std::move(Slot());
    // Null is replaced by a silent device, so Current can dereference the slot.
    Slot() = device != nullptr ? std::move(device) : std::make_unique<SilentAudio>();
    return old;
}

}  // namespace tabby
