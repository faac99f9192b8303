#pragma once

#include <functional>
#include <memory>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/services/AudioType.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

namespace game {

// The handle of one started clip, for callers that control it afterwards. Made by the
// audio controller and shared with the caller.
class AudioCase : public std::enable_shared_from_this<AudioCase> {
public:
    using AudioCallback = std::function<void()>;

    // Stores source and type and gives the source the clip.
    AudioCase(std::shared_ptr<engine::AudioClip> clip, engine::AudioSource* source, AudioType type);
    virtual ~AudioCase() = default;
    AudioCase(const AudioCase&) = delete;
    AudioCase& operator=(const AudioCase&) = delete;

    // Calls back once the clip's length (pitch not counted) has passed in game time. The wait
    // runs on the tweening library's runner and keeps this handle alive until it ends.
    AudioCase& OnComplete(AudioCallback callback);
    virtual void Play();
    // Stops the source and the wait, so the callback does not come.
    void Stop();
    // Game-time volume fades; `stop` stops the source when the fade-out completes.
    void FadeOut(float value, float time, bool stop);
    void FadeIn(float value, float time);

    engine::Ref<engine::AudioSource> source;
    AudioType type;
    AudioCallback onAudioEnded;
    engine::RoutineHandle endRoutine;
};

}  // namespace game
