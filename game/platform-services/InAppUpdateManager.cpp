/*
 * Runs one store-update check per start as a chain of coroutines. Start creates the client;
 * CheckForUpdate awaits the store's answer and, for an available or already running update, awaits
 * StartUpdateFlow, which turns to StartFlexibleUpdate when the immediate start fails. The three
 * routines share the client in appUpdateManager, so it must exist before the first of them runs.
 */
#include "game/platform-services/InAppUpdateManager.h"

#include "engine/core/Log.h"
#include "sdk/AppUpdateManager.h"

using namespace engine;

namespace game {

InAppUpdateManager::InAppUpdateManager() = default;
// Defined here, where sdk::AppUpdateManager is complete: the header only forward-declares it, and
// unique_ptr needs the full type to delete it.
InAppUpdateManager::~InAppUpdateManager() = default;

void InAppUpdateManager::Start() {
    appUpdateManager = std::make_unique<sdk::AppUpdateManager>();
    StartCoroutine(CheckForUpdate());
    Log::Info("InAppUpdate: Script started, AppUpdateManager initialized.");
}

Routine InAppUpdateManager::CheckForUpdate() {
    Log::Info("InAppUpdate: Checking for update...");
    std::shared_ptr<sdk::AppUpdateInfoOperation> request = appUpdateManager->GetAppUpdateInfo();
    co_await request;
    // The result is read only past this test; a failed check is logged and not tried again.
    if (!request->IsSuccessful()) {
        Log::Warning("InAppUpdate: CheckForUpdate failed: " + sdk::ToString(request->Error()));
        co_return;
    }
    const sdk::AppUpdateInfo info = request->GetResult();
    Log::Info("InAppUpdate: Update check success. Availability = " + sdk::ToString(info.updateAvailability));
    if (info.updateAvailability == sdk::UpdateAvailability::UpdateAvailable) {
        Log::Info("InAppUpdate: Update available, starting immediate update...");
        co_await StartUpdateFlow(info, sdk::AppUpdateOptions::ImmediateAppUpdateOptions(false));
    } else if (info.updateAvailability == sdk::UpdateAvailability::DeveloperTriggeredUpdateInProgress) {
        // An update begun earlier and left unfinished is taken up through the same immediate flow
        // as a new one.
        Log::Info("InAppUpdate: Resuming developer-triggered update...");
        co_await StartUpdateFlow(info, sdk::AppUpdateOptions::ImmediateAppUpdateOptions(false));
    } else {
        Log::Info("InAppUpdate: No update available.");
    }
}

// Takes info and options by value, so the coroutine frame owns them across the awaits whatever
// happens to the caller's objects.
Routine InAppUpdateManager::StartUpdateFlow(sdk::AppUpdateInfo info, sdk::AppUpdateOptions options) {
    Log::Info("InAppUpdate: Launching update flow...");
    std::shared_ptr<sdk::AppUpdateRequest> request = appUpdateManager->StartUpdate(info, options);
    co_await request;
    if (request->Error() != sdk::AppUpdateErrorCode::NoError) {
        Log::Warning("InAppUpdate: StartUpdate failed: " + sdk::ToString(request->Error()));
        // Limits the fallback to one step: a failed immediate start leads to a flexible one with
        // the same info, and StartFlexibleUpdate has no fallback of its own.
        if (options.appUpdateType() == sdk::AppUpdateType::Immediate) {
            Log::Info("InAppUpdate: Trying flexible update as fallback...");
            co_await StartFlexibleUpdate(info, sdk::AppUpdateOptions::FlexibleAppUpdateOptions(false));
        }
        co_return;
    }
    Log::Info("InAppUpdate: Update flow started successfully.");
}

Routine InAppUpdateManager::StartFlexibleUpdate(sdk::AppUpdateInfo info, sdk::AppUpdateOptions options) {
    std::shared_ptr<sdk::AppUpdateRequest> request = appUpdateManager->StartUpdate(info, options);
    co_await request;
    if (request->Error() != sdk::AppUpdateErrorCode::NoError) {
        Log::Warning("InAppUpdate: Flexible update failed: " + sdk::ToString(request->Error()));
        co_return;
    }
    Log::Info("InAppUpdate: Flexible update started. User will be notified when download is complete.");
}

}  // namespace game
