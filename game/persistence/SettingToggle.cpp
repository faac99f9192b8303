/*
 * Reads one toggle; any stored number but 0 means off.
 */
#include "game/persistence/SettingToggle.h"

#include "engine/prefs/PlayerPrefs.h"

namespace game {

bool SettingToggle::IsOn(const char* key) { return engine::PlayerPrefs::GetInt(key, 0) == 0; }

}  // namespace game
