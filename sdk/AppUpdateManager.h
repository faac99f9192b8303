#pragma once

#include <memory>
#include <variant>

#include "sdk/AppUpdateInfo.h"
#include "sdk/AppUpdateOptions.h"
#include "sdk/StoreOperation.h"

namespace sdk {

using AppUpdateInfoOperation = StoreOperation<AppUpdateInfo, AppUpdateErrorCode>;
using AppUpdateRequest = StoreOperation<std::monostate, AppUpdateErrorCode>;

// Client of the store's in-app update service. The stand-in answers in the next frame with
// the outcomes of the service settings (inAppUpdate.checkError, .availability,
// .immediateError, .flexibleError).
class AppUpdateManager {
public:
    std::shared_ptr<AppUpdateInfoOperation> GetAppUpdateInfo();
    std::shared_ptr<AppUpdateRequest> StartUpdate(const AppUpdateInfo& info, const AppUpdateOptions& options);

    // Tests: update starts asked for, by type, over every client.
    static int immediateStarts();
    static int flexibleStarts();
    static void ResetCounts();
};

}  // namespace sdk
