/*
 * Answers update checks and update starts with outcomes read from the service settings. Both calls
 * return a pending operation straight away, and FinishNextFrame completes it later from the
 * main-thread queue, so no answer arrives inside the call itself. The start counters are shared by
 * all manager instances.
 */
#include "sdk/AppUpdateManager.h"

#include "engine/web/MainThreadQueue.h"
#include "sdk/ServiceSettings.h"

namespace sdk {

namespace {
int immediate = 0;
int flexible = 0;

// The queue holds only a weak pointer: if the caller drops the operation before its turn, nothing
// is finished. Code and result are captured by value when the call is made.
template <typename Operation, typename Result>
void FinishNextFrame(const std::shared_ptr<Operation>& op, AppUpdateErrorCode code, Result result) {
    engine::MainThreadQueue::Attach();
    std::weak_ptr<Operation> weak = op;
    engine::MainThreadQueue::Post([weak, code, result] {
        if (auto o = weak.lock()) o->Finish(code, result);
    });
}
}  // namespace

std::shared_ptr<AppUpdateInfoOperation> AppUpdateManager::GetAppUpdateInfo() {
    const ServiceSettings& settings = ServiceSettings::Current();
    auto op = std::make_shared<AppUpdateInfoOperation>();
    AppUpdateInfo info;
    // On a failed check the info keeps its defaults, Unknown and version code 0.
    if (settings.updateCheckError == AppUpdateErrorCode::NoError) {
        info.updateAvailability = settings.updateAvailability;
        if (info.updateAvailability == UpdateAvailability::UpdateAvailable ||
            info.updateAvailability == UpdateAvailability::DeveloperTriggeredUpdateInProgress)
            info.availableVersionCode = 2;
    }
    FinishNextFrame(op, settings.updateCheckError, info);
    return op;
}

std::shared_ptr<AppUpdateRequest> AppUpdateManager::StartUpdate(const AppUpdateInfo& info,
                                                                const AppUpdateOptions& options) {
    const ServiceSettings& settings = ServiceSettings::Current();
    const bool isImmediate = options.appUpdateType() == AppUpdateType::Immediate;
    // Counted before the availability check below, so refused starts count too.
    ++(isImmediate ? immediate : flexible);
    // The configured outcome holds only for an offered update: a default info, still Unknown, ends
    // in ErrorUpdateUnavailable even when the settings say NoError.
    AppUpdateErrorCode code = isImmediate ? settings.immediateUpdateError : settings.flexibleUpdateError;
    // The store refuses to start an update it has not offered.
    if (info.updateAvailability != UpdateAvailability::UpdateAvailable &&
        info.updateAvailability != UpdateAvailability::DeveloperTriggeredUpdateInProgress)
        code = AppUpdateErrorCode::ErrorUpdateUnavailable;
    auto op = std::make_shared<AppUpdateRequest>();
    FinishNextFrame(op, code, std::monostate{});
    return op;
}

int AppUpdateManager::immediateStarts() { return immediate; }
int AppUpdateManager::flexibleStarts() { return flexible; }
void AppUpdateManager::ResetCounts() {
    immediate = 0;
    flexible = 0;
}

}  // namespace sdk
