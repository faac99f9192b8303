#include "game/services/AudioManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"

using namespace engine;

namespace game {

namespace {

Ref<AudioManager>& Kept() {
    static Ref<AudioManager> kept;
    return kept;
}

}  // namespace

void AudioManager::Awake() {
    if (GameObject::FindGameObjectsWithTag(MUSIC_TAG).size() >= 2) {
        // The music kept from an earlier scene plays on; this copy must not start a second loop.
        if (AudioSource* source = GetComponent<AudioSource>()) source->SetEnabled(false);
        Object::Destroy(gameObject());
    } else if (!Kept()) {
        Kept() = this;
    }
    SceneManager::DontDestroyOnLoad(gameObject());
}

AudioManager* AudioManager::Current() {
    AudioManager* kept = Kept().Get();
    return kept && kept->gameObject()->activeInHierarchy() ? kept : nullptr;
}

}  // namespace game
