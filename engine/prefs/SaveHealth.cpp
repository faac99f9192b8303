/*
 * Logs only changes of state: fail, fail, success, success gives one warning, then one information
 * line.
 */
#include "engine/prefs/SaveHealth.h"

#include "engine/core/Log.h"

namespace engine {

void SaveHealth::Failed(const std::string& what, const std::string& file, const std::string& reason,
                        const std::string& consequence) {
    if (isFailing) return;
    isFailing = true;
    Log::Warning(tag + ": " + what + " cannot be saved to " + file + " (" + reason + "); " + consequence);
}

void SaveHealth::Succeeded(const std::string& file) {
    // A save that lands with no failure before it stays silent.
    if (!isFailing) return;
    isFailing = false;
    Log::Info(tag + ": saving to " + file + " works again");
}

}  // namespace engine
