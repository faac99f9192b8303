#include "game/ui/SoundIconChanger.h"

#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"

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
    PlayerPrefs::SetInt("Sound", 1);
}

void SoundIconChanger::soundOffButton() {
    Show(soundOn, true);
    Show(soundOff, false);
    PlayerPrefs::SetInt("Sound", 0);
}

void SoundIconChanger::showSound() {
    const int sound = PlayerPrefs::GetInt("Sound", 0);
    if (sound == 0) {
        Show(soundOn, true);
        Show(soundOff, false);
    } else if (sound == 1) {
        Show(soundOn, false);
        Show(soundOff, true);
    }
}

}  // namespace game
