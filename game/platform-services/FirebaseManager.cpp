/*
 * Starts the analytics client and the crash reporter after an asynchronous dependency check and
 * sends events through them. Control goes from Awake to a check that completes on a worker thread,
 * back through the main-thread queue to OnDependencyCheckCompleted, and from there to the first
 * event and the country lookup. The flag firebaseInitialized gates both sending methods, so calls
 * made before the check succeeds are dropped, not queued. Other code reaches the manager through a
 * file-level handle that Awake fills and OnDestroy clears.
 */
#include "game/platform-services/FirebaseManager.h"

#include <cctype>
#include <charconv>
#include <ctime>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/web/MainThreadQueue.h"
#include "engine/web/WebRequest.h"
#include "sdk/AnalyticsApp.h"
#include "sdk/AnalyticsClient.h"
#include "sdk/CrashReporter.h"
#include "sdk/ServiceSettings.h"

using namespace engine;

namespace game {

namespace {

Ref<FirebaseManager> liveManager;

// Cuts white space from both ends: for " US\r\n" first is 1 and the last kept index is 2, so 2 - 1
// + 1 = 2 characters remain. Text of nothing but white space must return early, because substr
// throws when it is given npos as its start.
std::string Trimmed(const std::string& text) {
    const char* space = " \t\r\n\v\f";
    const std::size_t first = text.find_first_not_of(space);
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(space) - first + 1);
}

// to_chars gives the shortest text that reads back as the same float, so 12.5 becomes "12.5" where
// to_string would give "12.500000".
std::string Decimal(float value) {
    char text[32];
    const auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    return ec == std::errc() ? std::string(text, end) : std::to_string(value);
}

}  // namespace

FirebaseManager* FirebaseManager::Instance() { return liveManager.Get(); }

void FirebaseManager::Awake() {
    // A duplicate leaves before it takes the handle, marks its object to persist or starts a
    // second dependency check.
    if (FirebaseManager* live = liveManager.Get(); live && live != this) {
        Object::Destroy(gameObject());
        return;
    }
    liveManager = Ref<FirebaseManager>(this);
    SceneManager::DontDestroyOnLoad(gameObject());
    sessionStartTime = static_cast<float>(Time::realtimeSinceStartup());

    // The check completes on a worker thread; the completion steps belong to the main thread.
    MainThreadQueue::Attach();
    // The callbacks carry a Ref instead of this, because the manager may be destroyed before the
    // check completes; the result is then dropped.
    Ref<FirebaseManager> self(this);
    sdk::AnalyticsClient::CheckAndFixDependenciesAsync([self](sdk::DependencyStatus status) {
        MainThreadQueue::Post([self, status] {
            if (FirebaseManager* manager = self.Get()) manager->OnDependencyCheckCompleted(status);
        });
    });
}

void FirebaseManager::OnDestroy() {
    // The comparison matters when a duplicate is destroyed: the first manager must stay reachable
    // through Instance.
    if (liveManager.Get() == this) liveManager.Reset();
}

void FirebaseManager::OnDependencyCheckCompleted(sdk::DependencyStatus status) {
    if (status != sdk::DependencyStatus::Available) {
        Log::Error("Could not resolve all Firebase dependencies: " + sdk::ToString(status));
        return;
    }
    // Set before the calls below, because LogEvent returns at once while this is false and
    // "App_Started" would be lost.
    firebaseInitialized = true;
    sdk::AnalyticsApp::DefaultInstance();
    sdk::CrashReporter::SetCrashCollectionEnabled(true);
    userId = Application::deviceUniqueIdentifier();
    sdk::CrashReporter::SetUserId(userId);
    sdk::AnalyticsClient::SetUserId(userId);
    LogEvent("App_Started");
    StartCoroutine(LookUpCountry());
}

// Leaves userCountry at "Unknown" when the lookup is off, fails or gets an unusable answer;
// game-data events sent before it finishes carry that value too.
Routine FirebaseManager::LookUpCountry() {
    const sdk::ServiceSettings& settings = sdk::ServiceSettings::Current();
    if (!settings.countryLookupEnabled) {
        Log::Info("User country lookup is switched off in the service settings");
        co_return;
    }
    std::shared_ptr<WebRequest> request =
        WebRequest::Get(settings.countryHost + COUNTRY_PATH, settings.countryTimeoutSec);
    co_await request;
    if (request->succeeded()) {
        const std::string answer = Trimmed(request->text());
        // The service answers a two-letter code; anything else (a portal page, bytes) is not a country.
        const bool isCode = answer.size() == 2 && std::isalpha(static_cast<unsigned char>(answer[0])) &&
                            std::isalpha(static_cast<unsigned char>(answer[1]));
        // "us" passes and is stored in lower case as received, while "U1" and "USA" are refused.
        if (!isCode) {
            Log::Warning("Failed to get user country: the answer is not a two-letter code (" +
                         std::to_string(request->text().size()) + " bytes)");
            co_return;
        }
        userCountry = answer;
        Log::Info("User country detected: " + userCountry);
    } else {
        Log::Warning("Failed to get user country: " + request->error());
    }
}

void FirebaseManager::LogEvent(const std::string& eventName) {
    if (!firebaseInitialized) return;
    sdk::AnalyticsClient::LogEvent(eventName);
    Log::Info("[FirebaseAnalytics] Event: " + eventName);
}

void FirebaseManager::LogUserGameData(int level, int coins) {
    if (!firebaseInitialized) return;
    // Seconds since this manager's Awake: with a start at 2.5 and a call at 62.5 the event reports
    // 60.
    const float elapsed = static_cast<float>(Time::realtimeSinceStartup()) - sessionStartTime;
    const std::string lastAccess = FormatLastAccess(std::chrono::system_clock::now());
    sdk::AnalyticsClient::SetUserProperty("country", userCountry);
    sdk::AnalyticsClient::LogEvent("log_user_game_data", {
                                                             {"user_id", userId},
                                                             {"country", userCountry},
                                                             {"user_level", static_cast<std::int64_t>(level)},
                                                             {"session_time", static_cast<double>(elapsed)},
                                                             {"last_access", lastAccess},
                                                             {"coins", static_cast<std::int64_t>(coins)},
                                                         });
    Log::Info("[FirebaseAnalytics] log_user_game_data sent. Session: " + Decimal(elapsed) + "s");
}

std::string FirebaseManager::FormatLastAccess(std::chrono::system_clock::time_point time) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
    std::tm utc{};
    // Fills the local struct, so no static buffer is shared with other callers as it is with
    // gmtime. The epoch formats as 1970-01-01T00:00:00, 19 characters plus the terminator, which
    // fits the 32-byte buffer.
    gmtime_r(&seconds, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
    return text;
}

}  // namespace game
