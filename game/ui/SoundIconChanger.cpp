/*
 * Keeps the sound setting under one key, where 0 means on and 1 means off, and shows the one icon
 * that matches. A key never written reads as 0, so sound starts on.
 */
#include "game/ui/SoundIconChanger.h"

#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/persistence/PrefsKeys.h"

using namespace engine;

namespace game {

namespace {
void Show(const Ref<GameObject>& object, bool active) {
    if (GameObject* o = object.Get()) o->SetActive(active);
}
}  // namespace

void SoundIconChanger::soundOnButton() {
    Show(soundOn, false);
    Show(soundOff, true);
    // The icon pressed is the one shown while sound is on, hence 1, the value for off.
    PlayerPrefs::SetInt(PrefsKeys::SOUND, 1);
}

void SoundIconChanger::soundOffButton() {
    Show(soundOn, true);
    Show(soundOff, false);
    PlayerPrefs::SetInt(PrefsKeys::SOUND, 0);
}

void SoundIconChanger::showSound() {
    const int sound = PlayerPrefs::GetInt(PrefsKeys::SOUND, 0);
    if (sound == 0) {
        Show(soundOn, true);
        Show(soundOff, false);
    } else if (sound == 1) {
        Show(soundOn, false);
        Show(soundOff, true);
    }
}

}  // namespace game
