#pragma once

#include <string>

#include "sdk/ServiceNames.h"

namespace sdk {

// What the service stand-ins do in this run: where analytics may be sent, the country host,
// the consent test device, and the outcomes the store and consent stand-ins report. Read
// from Resources/ServiceSettings.json, then service-settings.json in the data folder, then
// the file given with --services; each later file overrides the fields it names. A bad field
// gives one error line naming the file and the field and keeps the earlier value.
class ServiceSettings {
public:
    // Analytics: nothing is uploaded while the collector address is empty.
    std::string collectorUrl;
    DependencyStatus dependencyStatus = DependencyStatus::Available;

    // Country lookup: one GET of host + "/country".
    bool countryLookupEnabled = true;
    std::string countryHost = "https://ipinfo.io";
    float countryTimeoutSec = 5.0f;

    // Consent SDK.
    std::string consentTestDeviceId = "5E1A7C03B94D2F68A0C1E7D3B85F4926";
    ConsentStatus consentStatus = ConsentStatus::Required;
    ConsentStatus consentStatusAfterDismiss = ConsentStatus::Obtained;
    bool consentFormAvailable = true;
    std::string consentUpdateError;  // empty: no error
    std::string consentLoadError;
    std::string consentShowError;

    // In-app update.
    AppUpdateErrorCode updateCheckError = AppUpdateErrorCode::NoError;
    UpdateAvailability updateAvailability = UpdateAvailability::UpdateNotAvailable;
    AppUpdateErrorCode immediateUpdateError = AppUpdateErrorCode::NoError;
    AppUpdateErrorCode flexibleUpdateError = AppUpdateErrorCode::NoError;

    // In-app review.
    ReviewErrorCode reviewRequestError = ReviewErrorCode::NoError;
    ReviewErrorCode reviewLaunchError = ReviewErrorCode::NoError;

    static constexpr const char* ASSET_PATH = "Resources/ServiceSettings.json";
    static constexpr const char* DATA_FILE_NAME = "service-settings.json";

    // The settings of this run, read from the files on first use.
    static const ServiceSettings& Current();
    // Replaces them (tests, scripted runs).
    static void Set(const ServiceSettings& settings);
    // Reads the files again.
    static void Reload();
    // A settings file given on the command line, read after the others.
    static void SetOverrideFile(std::string path);

    // `base` with the fields of `jsonText` applied; `fileName` names the source in error lines.
    static ServiceSettings Apply(const ServiceSettings& base, const std::string& jsonText, const std::string& fileName);
    // True for an empty address (off), an https address, or http on this machine (tests).
    static bool IsAllowedCollector(const std::string& url);
};

}  // namespace sdk
