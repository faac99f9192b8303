/*
 * Passes both calls straight to the shared vibrator object; the name given only labels its
 * warning.
 */
#include "game/services/Vibration.h"

#include "game/services/VibratorService.h"

namespace game {

void Vibration::Vibrate(long long milliseconds) { VibratorService::Get("Vibration").Call("vibrate", {milliseconds}); }

void Vibration::Cancel() { VibratorService::Get("Vibration").Call("cancel"); }

}  // namespace game
