#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "sdk/AppUpdateInfo.h"
#include "sdk/AppUpdateOptions.h"

namespace sdk {
class AppUpdateManager;
}

namespace game {

// Asks the store once, when it starts, whether a newer version exists; if so starts an
// immediate update, and a flexible one when the immediate one cannot start.
class InAppUpdateManager : public engine::Behaviour {
public:
    InAppUpdateManager();
    ~InAppUpdateManager() override;
    InAppUpdateManager(const InAppUpdateManager&) = delete;
    InAppUpdateManager& operator=(const InAppUpdateManager&) = delete;

    // Creates the update client and starts the check.
    void Start() override;

private:
    engine::Routine CheckForUpdate();
    engine::Routine StartUpdateFlow(sdk::AppUpdateInfo info, sdk::AppUpdateOptions options);
    engine::Routine StartFlexibleUpdate(sdk::AppUpdateInfo info, sdk::AppUpdateOptions options);

    std::unique_ptr<sdk::AppUpdateManager> appUpdateManager;
};

}  // namespace game
