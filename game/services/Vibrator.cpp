#include "game/services/Vibrator.h"

#include "engine/prefs/PlayerPrefs.h"
#include "game/services/VibratorService.h"

namespace game {

void Vibrator::Vibrate(long long milliSecond) {
    if (engine::PlayerPrefs::GetInt("Vibration", 0) != 0) return;
    VibratorService::Get("Vibrator").Call("vibrate", {milliSecond});
}

void Vibrator::Cancel() { VibratorService::Get("Vibrator").Call("cancel"); }

}  // namespace game
