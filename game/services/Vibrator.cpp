/*
 * Checks the player's setting before starting a vibration but not before cancelling, so one
 * already running can be stopped after the setting is switched off.
 */
#include "game/services/Vibrator.h"

#include "game/persistence/PrefsKeys.h"
#include "game/persistence/SettingToggle.h"
#include "game/services/VibratorService.h"

namespace game {

void Vibrator::Vibrate(long long milliSecond) {
    if (!SettingToggle::IsOn(PrefsKeys::VIBRATION)) return;
    VibratorService::Get("Vibrator").Call("vibrate", {milliSecond});
}

void Vibrator::Cancel() { VibratorService::Get("Vibrator").Call("cancel"); }

}  // namespace game
