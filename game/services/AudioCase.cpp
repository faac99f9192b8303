/*
 * Controls one audio source for the caller that started it: play, stop, volume fades and a
 * callback when the clip's time is up. The callback comes from a timed coroutine on the tween
 * library's runner, not from the source itself. The handle endRoutine links the methods:
 * OnComplete uses it to replace a running wait, and Stop uses it to cancel one.
 */
#include "game/services/AudioCase.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "tween/Tweens.h"

using namespace engine;

namespace game {

namespace {

// The handle rides in the frame: a caller that dropped it still gets its callback.
Routine WaitForClipEnd(std::shared_ptr<AudioCase> audioCase, float lengthSec) {
    co_await WaitForSeconds{lengthSec};
    // Cleared before the callback, so a callback that calls Stop or OnComplete does not stop the
    // routine it is running in.
    audioCase->endRoutine = {};
    if (audioCase->onAudioEnded) audioCase->onAudioEnded();
}

void FadeVolume(AudioSource* source, float to, float time, tween::Tween::Callback onComplete) {
    tween::TweenBuilder fade = tween::Tweens::Value(
        source->volume(), to, time, [source](float v) { source->SetVolume(v); }, tween::Ease::Linear, source);
    if (onComplete) fade.OnComplete(std::move(onComplete));
}

}  // namespace

AudioCase::AudioCase(std::shared_ptr<AudioClip> clip, AudioSource* audioSource, AudioType audioType)
    : source(audioSource), type(audioType) {
    if (audioSource) audioSource->SetClip(std::move(clip));
}

// The wait counts from this call, not from Play: for a 3-second clip and a call made 1 second in,
// the callback comes 4 seconds after Play.
AudioCase& AudioCase::OnComplete(AudioCallback callback) {
    onAudioEnded = std::move(callback);
    AudioSource* s = source.Get();
    if (!s || !s->clip()) {
        Log::Error("AudioCase: OnComplete needs a source with a clip");
        return *this;
    }
    Behaviour* runner = tween::Tweens::RoutineRunner();
    // Null unless a shared_ptr owns this object; without one the coroutine could not keep the
    // handle alive.
    std::shared_ptr<AudioCase> self = weak_from_this().lock();
    if (!runner || !self) {
        Log::Error("AudioCase: OnComplete needs a shared handle and the tween runner");
        return *this;
    }
    // Drops an earlier wait, so a second OnComplete leads to one callback, not two.
    if (endRoutine) runner->StopCoroutine(endRoutine);
    endRoutine = runner->StartCoroutine(WaitForClipEnd(std::move(self), s->clip()->LengthSec()));
    return *this;
}

void AudioCase::Play() {
    if (AudioSource* s = source.Get()) s->Play();
}

void AudioCase::Stop() {
    if (AudioSource* s = source.Get()) s->Stop();
    if (endRoutine) {
        if (Behaviour* runner = tween::Tweens::RoutineRunner()) runner->StopCoroutine(endRoutine);
        endRoutine = {};
    }
}

void AudioCase::FadeOut(float value, float time, bool stop) {
    AudioSource* s = source.Get();
    if (!s) return;
    tween::Tween::Callback done;
    if (stop) done = [s] { s->Stop(); };
    FadeVolume(s, value, time, std::move(done));
}

void AudioCase::FadeIn(float value, float time) {
    if (AudioSource* s = source.Get()) FadeVolume(s, value, time, nullptr);
}

}  // namespace game
