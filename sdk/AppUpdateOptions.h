#pragma once

#include "sdk/ServiceNames.h"

namespace sdk {

// How an update should run: immediate (the store takes over the screen) or flexible
// (downloads in the background).
class AppUpdateOptions {
public:
    static AppUpdateOptions ImmediateAppUpdateOptions(bool allowAssetPackDeletion = false) {
        return AppUpdateOptions(AppUpdateType::Immediate, allowAssetPackDeletion);
    }
    static AppUpdateOptions FlexibleAppUpdateOptions(bool allowAssetPackDeletion = false) {
        return AppUpdateOptions(AppUpdateType::Flexible, allowAssetPackDeletion);
    }

    AppUpdateType appUpdateType() const { return type; }
    bool allowAssetPackDeletion() const { return allowDeletion; }

private:
    AppUpdateOptions(AppUpdateType updateType, bool allow) : type(updateType), allowDeletion(allow) {}
    AppUpdateType type;
    bool allowDeletion;
};

}  // namespace sdk
