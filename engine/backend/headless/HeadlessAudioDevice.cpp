/*
 * Supplies the silent device through the common AudioDevice interface.
 */
#include "engine/backend/headless/HeadlessAudioDevice.h"

namespace engine {

std::unique_ptr<AudioDevice> HeadlessAudioDevice::Create() { return std::make_unique<HeadlessAudioDevice>(); }

}  // namespace engine
