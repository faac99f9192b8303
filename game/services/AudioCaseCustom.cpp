/*
 * Lets the holder of a reserved source swap its clip, play it, reset it and hand it back, with
 * reset and release forwarded to AudioController.
 */
#include "game/services/AudioCaseCustom.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "game/services/AudioController.h"

using namespace engine;

namespace game {

AudioCaseCustom::AudioCaseCustom(std::shared_ptr<AudioClip> clip, AudioSource* audioSource, AudioType audioType,
                                 bool release)
    : AudioCase(std::move(clip), audioSource, audioType), autoRelease(release) {}

void AudioCaseCustom::Play() {
    AudioSource* s = source.Get();
    if (!s || !s->clip()) {
        Log::Info("Audio clip is null");
        return;
    }
    s->Play();
}

void AudioCaseCustom::Play(std::shared_ptr<AudioClip> audioClip) {
    AudioSource* s = source.Get();
    if (!s) return;
    s->SetClip(std::move(audioClip));
    s->Play();
}

void AudioCaseCustom::SetSourceTypeDefaultSettings(AudioType audioType) {
    // The reset also removes the clip, so Play without an argument does nothing until a clip is
    // set again. The handle's own type field stays as it was.
    AudioController::SetSourceDefaultSettings(source.Get(), audioType);
}

void AudioCaseCustom::ReleaseCustomSource(float fadeTime) {
    // The downcast is valid because this object is an AudioCaseCustom. The lock gives null when no
    // shared_ptr owns it, and then nothing is released.
    std::shared_ptr<AudioCaseCustom> self = std::static_pointer_cast<AudioCaseCustom>(weak_from_this().lock());
    if (!self) return;
    AudioController::ReleaseCustomSource(self, fadeTime);
}

}  // namespace game
