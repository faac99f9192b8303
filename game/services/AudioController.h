#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "game/services/AudioType.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

namespace game {

class AudioCase;
class AudioCaseCustom;

// The game's sound service: a growing pool of sources on child objects, one-shot effects and
// music through free sources, custom sources handed out to callers, release on scene change
// and pause with the pause service. The static operations act on the controller created last.
class AudioController : public engine::Behaviour {
public:
    using AudioType = game::AudioType;
    static constexpr int AUDIO_SOURCES_AMOUNT = 4;

    static AudioController* instance;

    AudioController() = default;
    AudioController(const AudioController&) = delete;
    AudioController& operator=(const AudioController&) = delete;

    // Becomes the instance and builds the pool of AUDIO_SOURCES_AMOUNT sources.
    void Awake() override;
    // Listens to the pause service and the scene loader while active.
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    static void PlaySound(std::shared_ptr<engine::AudioClip> clip, AudioType type = AudioType::Sound,
                          float volumePercentage = 1.0f, float pitch = 1.0f);
    // A sound effect of play: PlaySound on the sound channel, unless the player has turned sound
    // off (the "Sound" setting), there is no controller or there is no clip.
    static void PlayEffect(std::shared_ptr<engine::AudioClip> clip, float volumePercentage = 1.0f,
                           float pitch = 1.0f);
    // Plays without a volume factor and returns the handle.
    static std::shared_ptr<AudioCase> PlaySmartSound(std::shared_ptr<engine::AudioClip> clip,
                                                     AudioType type = AudioType::Sound);
    static void PlayMusic(std::shared_ptr<engine::AudioClip> clip, float volumePercentage = 1.0f);
    static std::shared_ptr<AudioCase> PlaySmartMusic(std::shared_ptr<engine::AudioClip> clip,
                                                     float volumePercentage = 1.0f);

    static std::shared_ptr<AudioCaseCustom> GetCustomSource(bool autoRelease, AudioType audioType);
    static void ReleaseCustomSource(const std::shared_ptr<AudioCaseCustom>& audioCase, float fadeTime = 0.0f);
    static void StopStream(const std::shared_ptr<AudioCase>& audioCase, float fadeTime = 0.0f);
    static void StopStream(const std::shared_ptr<AudioCaseCustom>& audioCase, float fadeTime = 0.0f);

    // ReleaseMusic, ReleaseSounds, then ReleaseCustomStreams.
    static void ReleaseStreams();
    static void ReleaseMusic();
    static void ReleaseSounds();
    // Takes back auto-release custom sources only; the others keep playing.
    static void ReleaseCustomStreams();

    static void SetMusicVolume(float volume);
    static void SetSoundVolume(float volume);
    static float GetMusicVolume();
    static float GetSoundVolume();

    static void SetSourceDefaultSettings(engine::AudioSource* source, AudioType type);

    // Read-only views for the scene dump and tests.
    const std::vector<engine::AudioSource*>& AudioSources() const { return audioSources; }
    const std::vector<engine::AudioSource*>& ActiveSounds() const { return activeSounds; }
    const std::vector<engine::AudioSource*>& ActiveMusic() const { return activeMusic; }
    const std::vector<engine::AudioSource*>& CustomSources() const { return customSources; }
    const std::vector<std::shared_ptr<AudioCaseCustom>>& ActiveCustomSourcesCases() const {
        return activeCustomSourcesCases;
    }

private:
    engine::AudioSource* GetAudioSource();
    engine::AudioSource* CreateAudioSourceObject(bool isCustom);
    void AddSound(engine::AudioSource* source);
    void AddMusic(engine::AudioSource* source);
    void StopSound(engine::AudioSource* source, float fadeTime);
    void StopMusic(engine::AudioSource* source, float fadeTime);
    void StopListed(std::vector<engine::AudioSource*>& list, engine::AudioSource* source, float fadeTime);
    void SetVolumeForAudioType(float volume, AudioType type);
    void PauseAudio(bool state);
    void ReleaseSceneStreams();

    std::vector<engine::AudioSource*> audioSources;
    std::vector<engine::AudioSource*> activeSounds;
    std::vector<engine::AudioSource*> activeMusic;
    std::vector<engine::AudioSource*> customSources;
    std::vector<std::shared_ptr<AudioCaseCustom>> activeCustomSourcesCases;
    int lastSourceID = 0;
    // What OnEnable subscribed to, so OnDisable leaves the same services even after new ones came.
    engine::Ref<engine::Behaviour> pauseService;
    int pauseHandler = 0;
    engine::Ref<engine::Behaviour> sceneLoader;
    int sceneChangedHandler = 0;
};

}  // namespace game
