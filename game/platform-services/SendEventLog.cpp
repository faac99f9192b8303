#include "game/platform-services/SendEventLog.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/persistence/CoinBalance.h"
#include "game/platform-services/FirebaseManager.h"

using namespace engine;

namespace game {

void SendEventLog::OnEnable() {
    const int level = PlayerPrefs::GetInt(LEVEL_PREFS_NAME, 0);
    const int coins = CoinBalance::Get();
    Log::Info("Values are:Level= " + std::to_string(level) + " coin= " + std::to_string(coins));
    // Without a manager (a scene started on its own) there is nobody to send to.
    if (FirebaseManager* manager = FirebaseManager::Instance()) manager->LogUserGameData(level, coins);
}

}  // namespace game
