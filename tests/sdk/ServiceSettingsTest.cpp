/*
 * Checks how JSON text becomes service settings: Apply lays the fields it accepts over a starting
 * value and reports each bad one in the log. The tests read both the returned settings and the
 * captured lines, so a field must be right in value and in message. The shipped file is loaded
 * through Reload and Current, and the rule for collector addresses is also tested by itself.
 */
#include <gtest/gtest.h>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "sdk/ServiceSettings.h"

using namespace engine;
using sdk::ServiceSettings;

namespace {

TEST(ServiceSettingsTest, GoodFieldsApplyAndTheShippedFileIsValid) {
    LogCapture capture;
    const ServiceSettings s = ServiceSettings::Apply(ServiceSettings{}, R"({
        "analytics": {"collectorUrl": "https://collector.example/batch", "dependencyStatus": "UnavailableOther"},
        "countryLookup": {"enabled": false, "host": "https://country.example/", "timeoutSec": 2.5},
        "consent": {"testDeviceId": "00112233445566778899AABBCCDDEEFF", "status": "NotRequired", "loadError": "x"},
        "inAppUpdate": {"availability": "DeveloperTriggeredUpdateInProgress", "flexibleError": "ErrorAppNotOwned"},
        "review": {"launchError": "ErrorApiNotAvailable"}})",
                                                     "test.json");
    // Valid input must be silent at every log level, not merely free of errors.
    EXPECT_EQ(capture.Lines().size(), 0u);
    EXPECT_EQ(s.collectorUrl, "https://collector.example/batch");
    EXPECT_EQ(s.dependencyStatus, sdk::DependencyStatus::UnavailableOther);
    EXPECT_FALSE(s.countryLookupEnabled);
    EXPECT_EQ(s.countryHost, "https://country.example");
    EXPECT_FLOAT_EQ(s.countryTimeoutSec, 2.5f);
    EXPECT_EQ(s.consentTestDeviceId, "00112233445566778899AABBCCDDEEFF");
    EXPECT_EQ(s.consentStatus, sdk::ConsentStatus::NotRequired);
    EXPECT_EQ(s.consentLoadError, "x");
    EXPECT_EQ(s.updateAvailability, sdk::UpdateAvailability::DeveloperTriggeredUpdateInProgress);
    EXPECT_EQ(s.flexibleUpdateError, sdk::AppUpdateErrorCode::ErrorAppNotOwned);
    EXPECT_EQ(s.reviewLaunchError, sdk::ReviewErrorCode::ErrorApiNotAvailable);

    // From here the shipped file is read through the process-wide settings, while the same capture
    // goes on listening for errors.
    Assets::SetRoot(RINGFALL_ASSETS_DIR);
    ServiceSettings::Reload();
    EXPECT_EQ(capture.Count(LogLevel::Error), 0);
    EXPECT_TRUE(ServiceSettings::Current().collectorUrl.empty());  // nothing leaves the machine by default
    EXPECT_EQ(ServiceSettings::Current().countryHost, "https://ipinfo.io");
}

// Each case starts from defaults, so the value named after "keeping" in a message is the default
// one.
TEST(ServiceSettingsTest, ABadFieldIsOneErrorLineNamingFileAndFieldAndKeepsTheEarlierValue) {
    struct Case {
        const char* json;
        const char* error;
    };
    // A null `error` marks text that the JSON parser itself refuses, where just the start of the
    // message is fixed. The number 1e400 belongs there: it is well formed but too large for a
    // double, so it fails in parsing and never reaches the range check that catches 0.
    const Case cases[] = {
        {R"({"analytics": {"collectorUrl": "http://collector.example"}})",
         "ServiceSettings: s.json: field 'analytics.collectorUrl' must be empty (off) or an https address; keeping ''"},
        {R"({"countryLookup": {"timeoutSec": 0}})",
         "ServiceSettings: s.json: field 'countryLookup.timeoutSec' must be seconds above 0 and at most 60; keeping "
         "5.000000"},
        {R"({"countryLookup": {"host": "ftp://x"}})",
         "ServiceSettings: s.json: field 'countryLookup.host' must be an http or https address; keeping "
         "'https://ipinfo.io'"},
        {R"({"consent": {"testDeviceId": "5e1a7c03b94d2f68a0c1e7d3b85f4926"}})",
         "ServiceSettings: s.json: field 'consent.testDeviceId' must be 32 upper-case hexadecimal digits; keeping "
         "'5E1A7C03B94D2F68A0C1E7D3B85F4926'"},
        {R"({"consent": {"status": "Maybe"}})",
         "ServiceSettings: s.json: field 'consent.status' is not a name the service knows; keeping 'Required'"},
        {R"({"countryLookup": {"enabled": "yes"}})",
         "ServiceSettings: s.json: field 'countryLookup.enabled' must be true or false; keeping true"},
        {R"({"review": {"requestErorr": "ErrorUnknown"}})",
         "ServiceSettings: s.json: unknown field 'review.requestErorr' is ignored"},
        {R"({"review": 3})", "ServiceSettings: s.json: field 'review' must be an object"},
        {R"({"review": )", nullptr},
        {R"({"countryLookup": {"timeoutSec": 1e400}})", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // A new capture for each case keeps the count at exactly one line per bad field.
        LogCapture capture;
        const ServiceSettings s = ServiceSettings::Apply(ServiceSettings{}, c.json, "s.json");
        // This must stop the test on failure, because the checks below index the first error.
        ASSERT_EQ(capture.Count(LogLevel::Error), 1);
        if (c.error)
            EXPECT_EQ(capture.Texts(LogLevel::Error)[0], c.error);
        else
            EXPECT_EQ(capture.Texts(LogLevel::Error)[0].rfind("ServiceSettings: s.json: not valid JSON", 0), 0u);
        // One bad field must not disturb the others, so settings that the case did not mention are
        // compared as well.
        const ServiceSettings defaults;
        EXPECT_EQ(s.collectorUrl, defaults.collectorUrl);
        EXPECT_EQ(s.countryHost, defaults.countryHost);
        EXPECT_EQ(s.consentTestDeviceId, defaults.consentTestDeviceId);
        EXPECT_EQ(s.consentStatus, defaults.consentStatus);
        EXPECT_EQ(s.countryLookupEnabled, defaults.countryLookupEnabled);
    }
}

// Plain http is accepted for this machine alone, and an empty address means that uploading is off.
// The host has to match as a whole: "127.0.0.1.evil.example" begins like the loopback address but
// is another host. A space spoils even an https address.
TEST(ServiceSettingsTest, OnlyEncryptedOrLocalCollectors) {
    for (const char* ok : {"", "https://c.example/x", "http://127.0.0.1:8080/c", "http://localhost/c"})
        EXPECT_TRUE(ServiceSettings::IsAllowedCollector(ok)) << ok;
    for (const char* bad : {"http://c.example", "http://127.0.0.1.evil.example/", "file:///tmp/x", "https://a b"})
        EXPECT_FALSE(ServiceSettings::IsAllowedCollector(bad)) << bad;
}

}  // namespace
