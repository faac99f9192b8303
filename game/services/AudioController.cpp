/*
 * Plays clips on pooled audio sources and keeps track of which source serves music, sound or a
 * custom caller. The static play calls find the controller through instance, take an idle source,
 * reset it, apply clip and volume, start it and list it as active. Those lists are what stopping,
 * pausing, volume changes and scene changes work on. Custom sources have a pool of their own: one
 * moves into a handle in activeCustomSourcesCases when handed out and back into customSources on
 * release. Volumes come from the saved settings whenever a source is reset.
 */
#include "game/services/AudioController.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/persistence/GameSettingsPrefs.h"
#include "game/persistence/PrefsKeys.h"
#include "game/persistence/SettingToggle.h"
#include "game/services/AudioCase.h"
#include "game/services/AudioCaseCustom.h"
#include "game/services/SceneLoader.h"
#include "game/ui/PauseManager.h"
#include "tween/Tweens.h"

using namespace engine;

namespace game {

AudioController* AudioController::instance = nullptr;

namespace {

const char* TypeName(AudioType type) { return type == AudioType::Music ? "Music" : "Sound"; }

// Play calls expect a controller in the scene; without one they play nothing.
AudioController* Controller() {
    // Static, so the warning appears once per run and not at every play call.
    static bool warned = false;
    if (!AudioController::instance && !warned) {
        warned = true;
        Log::Warning("AudioController: no controller in the scene, nothing is played");
    }
    return AudioController::instance;
}

// Guards the active lists against duplicates, which arise easily because a reused source may still
// be listed from its previous clip.
bool Contains(const std::vector<AudioSource*>& list, const AudioSource* source) {
    return std::find(list.begin(), list.end(), source) != list.end();
}

void FadeVolumeTo0(AudioSource* source, float fadeTime, tween::Tween::Callback onComplete) {
    tween::Tweens::Value(
        source->volume(), 0.0f, fadeTime, [source](float v) { source->SetVolume(v); }, tween::Ease::Linear, source)
        .OnComplete(std::move(onComplete));
}

}  // namespace

void AudioController::Awake() {
    instance = this;
    // Fills the pool in advance, so the first sounds need no new objects; GetAudioSource adds more
    // when these are busy.
    for (int i = 0; i < AUDIO_SOURCES_AMOUNT; ++i) audioSources.push_back(CreateAudioSourceObject(false));
}

void AudioController::OnEnable() {
    if (PauseManager* pause = PauseManager::instance) {
        // The service is remembered by Ref, so OnDisable unsubscribes from this same object even
        // if the static instance has changed, and skips it if it is gone. A service that does not
        // exist yet at this point stays unsubscribed until the next OnEnable.
        pauseService = Ref<Behaviour>(pause);
        pauseHandler = pause->pauseStateChanged().Add([this](bool state) { PauseAudio(state); }, this);
    }
    if (SceneLoader* loader = SceneLoader::instance) {
        sceneLoader = Ref<Behaviour>(loader);
        sceneChangedHandler = loader->sceneChanged().Add([this] { ReleaseSceneStreams(); }, this);
    }
}

void AudioController::OnDisable() {
    // The casts are valid because OnEnable stores nothing but a PauseManager and a SceneLoader in
    // these two references.
    if (auto* pause = static_cast<PauseManager*>(pauseService.Get())) pause->pauseStateChanged().Remove(pauseHandler);
    if (auto* loader = static_cast<SceneLoader*>(sceneLoader.Get())) loader->sceneChanged().Remove(sceneChangedHandler);
    pauseService.Reset();
    sceneLoader.Reset();
    pauseHandler = 0;
    sceneChangedHandler = 0;
}

void AudioController::OnDestroy() {
    // A controller that woke later may have taken over instance; destroying the older one must not
    // clear it.
    if (instance == this) instance = nullptr;
}

void AudioController::ReleaseSceneStreams() { ReleaseStreams(); }

AudioSource* AudioController::CreateAudioSourceObject(bool isCustom) {
    // Ordinary and custom sources share one counter: after "AudioSource 4" a custom one is named
    // "CustomAudioSource 5".
    ++lastSourceID;
    const std::string name = std::string(isCustom ? "Custom" : "") + "AudioSource " + std::to_string(lastSourceID);
    GameObject* object = GameObject::Create(name, transform());
    object->transform()->SetLocalPosition(glm::vec3(0.0f));
    AudioSource* source = object->AddComponent<AudioSource>();
    SetSourceDefaultSettings(source, AudioType::Sound);
    return source;
}

// Reuses the first source that is not playing. When every one is busy the pool grows by one, and
// the new source stays in it for later calls.
AudioSource* AudioController::GetAudioSource() {
    for (AudioSource* source : audioSources)
        if (!source->isPlaying()) return source;
    AudioSource* grown = CreateAudioSourceObject(false);
    audioSources.push_back(grown);
    return grown;
}

void AudioController::AddSound(AudioSource* source) {
    if (!Contains(activeSounds, source)) activeSounds.push_back(source);
}

void AudioController::AddMusic(AudioSource* source) {
    if (!Contains(activeMusic, source)) activeMusic.push_back(source);
}

// Wipes what the previous user left on a pooled source. Because it also removes the clip and sets
// volume and pitch, callers must run it before applying their own values.
void AudioController::SetSourceDefaultSettings(AudioSource* source, AudioType type) {
    if (!source) return;
    switch (type) {
        case AudioType::Music:
            source->SetVolume(GetMusicVolume());
            source->SetLoop(true);
            break;
        case AudioType::Sound:
            source->SetVolume(GetSoundVolume());
            source->SetLoop(false);
            break;
        // For any other type the loop flag stays as the source had it.
        default: source->SetVolume(1.0f); break;
    }
    source->SetClip(nullptr);
    source->SetPitch(1.0f);
    source->SetSpatialBlend(0.0f);
    source->SetMute(false);
    source->SetPlayOnAwake(false);
}

void AudioController::PlayEffect(std::shared_ptr<AudioClip> clip, float volumePercentage, float pitch) {
    // Tests instance directly, so effects without a controller are dropped without the warning
    // that Controller would log. The sound switch is checked here and not in PlaySound, so direct
    // PlaySound calls ignore it.
    if (!clip || !instance || !SettingToggle::IsOn(PrefsKeys::SOUND)) return;
    PlaySound(std::move(clip), AudioType::Sound, volumePercentage, pitch);
}

void AudioController::PlaySound(std::shared_ptr<AudioClip> clip, AudioType type, float volumePercentage, float pitch) {
    AudioController* self = Controller();
    if (!self) return;
    AudioSource* source = self->GetAudioSource();
    SetSourceDefaultSettings(source, type);
    // Scales the saved volume that the reset has just applied: a saved 0.8 with a percentage of
    // 0.5 plays at 0.4.
    source->SetVolume(source->volume() * volumePercentage);
    source->SetClip(std::move(clip));
    source->SetPitch(pitch);
    source->Play();
    self->AddSound(source);
}

// Like PlaySound, but returns a handle for later control, or null without a controller. The clip
// is set by the AudioCase constructor, which must therefore run after the reset.
std::shared_ptr<AudioCase> AudioController::PlaySmartSound(std::shared_ptr<AudioClip> clip, AudioType type) {
    AudioController* self = Controller();
    if (!self) return nullptr;
    AudioSource* source = self->GetAudioSource();
    SetSourceDefaultSettings(source, type);
    auto audioCase = std::make_shared<AudioCase>(std::move(clip), source, type);
    audioCase->Play();
    self->AddSound(source);
    return audioCase;
}

void AudioController::PlayMusic(std::shared_ptr<AudioClip> clip, float volumePercentage) {
    AudioController* self = Controller();
    if (!self) return;
    AudioSource* source = self->GetAudioSource();
    // The reset for Music also switches looping on, so the track repeats until it is stopped.
    SetSourceDefaultSettings(source, AudioType::Music);
    source->SetVolume(source->volume() * volumePercentage);
    source->SetClip(std::move(clip));
    source->SetPitch(1.0f);
    source->Play();
    self->AddMusic(source);
}

// PlayMusic with a handle: the same volume scaling, and null when there is no controller.
std::shared_ptr<AudioCase> AudioController::PlaySmartMusic(std::shared_ptr<AudioClip> clip, float volumePercentage) {
    AudioController* self = Controller();
    if (!self) return nullptr;
    AudioSource* source = self->GetAudioSource();
    SetSourceDefaultSettings(source, AudioType::Music);
    source->SetVolume(source->volume() * volumePercentage);
    auto audioCase = std::make_shared<AudioCase>(std::move(clip), source, AudioType::Music);
    audioCase->Play();
    self->AddMusic(source);
    return audioCase;
}

std::shared_ptr<AudioCaseCustom> AudioController::GetCustomSource(bool autoRelease, AudioType audioType) {
    AudioController* self = Controller();
    if (!self) return nullptr;
    AudioSource* source = nullptr;
    if (self->customSources.empty()) {
        source = self->CreateAudioSourceObject(true);
    } else {
        // Taken from the front while releases append at the back, so the source that has been idle
        // longest is reused first.
        source = self->customSources.front();
        self->customSources.erase(self->customSources.begin());
    }
    // The type asked for still decides the starting volume and the looping, although the handle
    // below is typed as Sound.
    SetSourceDefaultSettings(source, audioType);
    // Handed out as Sound whatever was asked: the music volume never reaches custom sources.
    auto audioCase = std::make_shared<AudioCaseCustom>(nullptr, source, AudioType::Sound, autoRelease);
    // The list shares ownership, so the handle stays alive until its release even if the caller
    // drops it.
    self->activeCustomSourcesCases.push_back(audioCase);
    return audioCase;
}

void AudioController::ReleaseCustomSource(const std::shared_ptr<AudioCaseCustom>& audioCase, float fadeTime) {
    AudioController* self = instance;
    if (!self || !audioCase) return;
    auto& cases = self->activeCustomSourcesCases;
    // The entry is looked up by source, not by handle; a source that is already free is not found,
    // and the call does nothing.
    AudioSource* wanted = audioCase->source.Get();
    auto found = std::find_if(cases.begin(), cases.end(), [wanted](const std::shared_ptr<AudioCaseCustom>& c) {
        return c->source.Get() == wanted;
    });
    // The null test is needed as well as the search: with its source gone, a handle would match
    // any other entry whose source is also gone.
    if (found == cases.end() || !wanted) return;
    AudioSource* source = (*found)->source.Get();
    if (fadeTime == 0.0f) {
        source->Stop();
        source->SetClip(nullptr);
        cases.erase(found);
        self->customSources.push_back(source);
        return;
    }
    AudioCaseCustom* released = audioCase.get();
    // The entry stays listed until the fade ends, so pausing still reaches the source meanwhile.
    // It joins the free pool after it has stopped, which keeps GetCustomSource from handing it out
    // in mid-fade. The clip stays on it until the next reset.
    FadeVolumeTo0(source, fadeTime, [self, released, source] {
        auto& list = self->activeCustomSourcesCases;
        std::erase_if(list, [released](const std::shared_ptr<AudioCaseCustom>& c) { return c.get() == released; });
        source->Stop();
        self->customSources.push_back(source);
    });
}

void AudioController::StopStream(const std::shared_ptr<AudioCase>& audioCase, float fadeTime) {
    AudioController* self = instance;
    if (!self || !audioCase) return;
    // Everything that is not Sound is looked for among the music sources.
    if (audioCase->type == AudioType::Sound)
        self->StopSound(audioCase->source.Get(), fadeTime);
    else
        self->StopMusic(audioCase->source.Get(), fadeTime);
}

// The overload is chosen by the declared pointer type: a custom handle passed as a plain AudioCase
// pointer takes the other one and does not return to the custom pool.
void AudioController::StopStream(const std::shared_ptr<AudioCaseCustom>& audioCase, float fadeTime) {
    ReleaseCustomSource(audioCase, fadeTime);
}

void AudioController::StopSound(AudioSource* source, float fadeTime) { StopListed(activeSounds, source, fadeTime); }

void AudioController::StopMusic(AudioSource* source, float fadeTime) { StopListed(activeMusic, source, fadeTime); }

// Shared by sounds and music. A source missing from the list is left alone, so stopping twice does
// no harm. Without a fade the source stops and loses its clip at once; with one it stays listed
// until the fade completes.
void AudioController::StopListed(std::vector<AudioSource*>& list, AudioSource* source, float fadeTime) {
    auto found = std::find(list.begin(), list.end(), source);
    if (found == list.end() || !source) return;
    if (fadeTime == 0.0f) {
        source->Stop();
        source->SetClip(nullptr);
        list.erase(found);
        return;
    }
    // The lambda captures a pointer because capturing the reference by value would copy the
    // vector, and the erase would then miss the controller's own list.
    std::vector<AudioSource*>* listed = &list;
    FadeVolumeTo0(source, fadeTime, [listed, source] {
        std::erase(*listed, source);
        source->Stop();
    });
}

// Runs at a scene change through ReleaseSceneStreams. Music and sounds stop without a fade; custom
// sources are taken back only where autoRelease is set.
void AudioController::ReleaseStreams() {
    ReleaseMusic();
    ReleaseSounds();
    ReleaseCustomStreams();
}

void AudioController::ReleaseMusic() {
    AudioController* self = instance;
    if (!self) return;
    // Walks backwards so that erasing does not shift entries still to be visited. The test happens
    // before the decrement: size 2 visits 1 and 0, and size 0 visits nothing despite the unsigned
    // index.
    for (size_t i = self->activeMusic.size(); i-- > 0;) {
        AudioSource* source = self->activeMusic[i];
        source->Stop();
        source->SetClip(nullptr);
        self->activeMusic.erase(self->activeMusic.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void AudioController::ReleaseSounds() {
    AudioController* self = instance;
    if (!self) return;
    for (size_t i = self->activeSounds.size(); i-- > 0;) {
        AudioSource* source = self->activeSounds[i];
        source->Stop();
        source->SetClip(nullptr);
        self->activeSounds.erase(self->activeSounds.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void AudioController::ReleaseCustomStreams() {
    AudioController* self = instance;
    if (!self) return;
    auto& cases = self->activeCustomSourcesCases;
    for (size_t i = cases.size(); i-- > 0;) {
        if (!cases[i]->autoRelease) continue;
        // Read before the erase, which may destroy the last handle to this source.
        AudioSource* source = cases[i]->source.Get();
        cases.erase(cases.begin() + static_cast<std::ptrdiff_t>(i));
        // A handle whose source is gone is still removed from the list, but no null goes into the
        // pool.
        if (!source) continue;
        source->Stop();
        source->SetClip(nullptr);
        self->customSources.push_back(source);
    }
}

// Reaches the listed sources of all three kinds; the null check is there for custom handles whose
// source has been destroyed.
void AudioController::PauseAudio(bool state) {
    auto apply = [state](AudioSource* source) {
        if (!source) return;
        if (state)
            source->Pause();
        else
            source->UnPause();
    };
    for (AudioSource* source : activeSounds) apply(source);
    for (AudioSource* source : activeMusic) apply(source);
    for (const auto& audioCase : activeCustomSourcesCases) apply(audioCase->source.Get());
}

void AudioController::SetMusicVolume(float volume) {
    // Saved even without a controller. Sources reset later read the value from the settings, while
    // those already active get it from SetVolumeForAudioType.
    GameSettingsPrefs::Set<float>("music", volume);
    if (instance) instance->SetVolumeForAudioType(volume, AudioType::Music);
}

void AudioController::SetSoundVolume(float volume) {
    GameSettingsPrefs::Set<float>("sound", volume);
    if (instance) instance->SetVolumeForAudioType(volume, AudioType::Sound);
}

float AudioController::GetMusicVolume() { return GameSettingsPrefs::Get<float>("music"); }
float AudioController::GetSoundVolume() { return GameSettingsPrefs::Get<float>("sound"); }

void AudioController::SetVolumeForAudioType(float volume, AudioType type) {
    for (AudioSource* source : type == AudioType::Sound ? activeSounds : activeMusic) source->SetVolume(volume);
    Log::Info(std::string("set ") + TypeName(type) + "  vol:" + GameSettingsPrefs::ToText(volume) + "  " +
              std::to_string(activeCustomSourcesCases.size()));
    for (const auto& audioCase : activeCustomSourcesCases) {
        // Filters by the handle's type, which GetCustomSource sets to Sound, so a music change
        // passes those handles over.
        if (audioCase->type != type) continue;
        AudioSource* source = audioCase->source.Get();
        if (!source) continue;
        Log::Info("setup: " + source->gameObject()->name());
        source->SetVolume(volume);
    }
}

}  // namespace game
