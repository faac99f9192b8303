/*
 * Drives the analytics manager frame by frame and reads back what it put into the outbox, the log
 * and the SDK. Creating the manager leads to a dependency check; only when that succeeds does it
 * send App_Started and accept events, and earlier ones are dropped. The country comes from a
 * separate HTTP lookup, played here by a local server, and is "Unknown" when that fails. The usual
 * path is to create a manager, run frames until it is ready, act, and compare records by position,
 * with App_Started first. The logging component takes level and coins from the preferences and
 * passes them to the manager.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <chrono>
#include <regex>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/platform-services/FirebaseManager.h"
#include "game/platform-services/SendEventLog.h"
#include "game/platform-services/ServicesFixture.h"

using namespace engine;
using game::FirebaseManager;
using nlohmann::json;
using webtest::LocalHttpServer;

namespace {

class FirebaseManagerTest : public servicetest::ServicesFixture {
protected:
    FirebaseManager* CreateManager() { return GameObject::Create("FirebaseManager")->AddComponent<FirebaseManager>(); }
    // Creates the manager and runs frames until its dependency check has been handled.
    FirebaseManager* CreateReadyManager() {
        FirebaseManager* manager = CreateManager();
        EXPECT_TRUE(FramesUntil([&] { return manager->IsFirebaseInitialized(); }));
        return manager;
    }
    static json Parameters(const sdk::AnalyticsOutbox::Record& record) { return json::parse(record.parametersJson); }
};

TEST_F(FirebaseManagerTest, AppStartedThenGameDataWithItsSixParametersInOrder) {
    Frames(10);  // the session starts when the manager is created, not at start-up
    // Each instant is narrowed to float before the subtraction, because the session is later
    // compared for exact equality and another order of rounding could differ. No frame runs
    // between this line and the manager's creation.
    const float createdAt = static_cast<float>(Time::realtimeSinceStartup());
    FirebaseManager* manager = CreateReadyManager();
    Frames(50);
    const float expectedSession = static_cast<float>(Time::realtimeSinceStartup()) - createdAt;
    manager->LogUserGameData(12, 340);

    const std::vector<sdk::AnalyticsOutbox::Record> events = Outbox();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].name, "App_Started");
    EXPECT_EQ(json::parse(events[0].parametersJson), json::array());
    EXPECT_EQ(events[1].name, "log_user_game_data");

    const std::string deviceId = Application::deviceUniqueIdentifier();
    EXPECT_EQ(manager->UserId(), deviceId);
    EXPECT_EQ(events[0].userId, deviceId);
    EXPECT_EQ(sdk::AnalyticsClient::userId(), deviceId);

    const json p = Parameters(events[1]);
    ASSERT_EQ(p.size(), 6u);
    // Parameters form an array, so their order is checked along with name and type. The session is
    // a double, while level and coins are integers.
    const char* names[] = {"user_id", "country", "user_level", "session_time", "last_access", "coins"};
    const char* types[] = {"string", "string", "int", "double", "string", "int"};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(p[i]["name"], names[i]);
        EXPECT_EQ(p[i]["type"], types[i]) << names[i];
    }
    EXPECT_EQ(p[0]["value"], deviceId);
    EXPECT_EQ(p[1]["value"], "Unknown");
    EXPECT_EQ(p[2]["value"], 12);
    EXPECT_EQ(p[5]["value"], 340);
    EXPECT_TRUE(
        std::regex_match(p[4]["value"].get<std::string>(), std::regex(R"(\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2})")))
        << p[4]["value"];
    EXPECT_EQ(json::parse(events[1].userPropertiesJson), json({{"country", "Unknown"}}));

    // Session time is the single-precision difference of real time since the manager was made.
    const double session = p[3]["value"].get<double>();
    EXPECT_EQ(session, static_cast<double>(expectedSession));
    EXPECT_GT(session, 0.9);
    const std::vector<std::string> info = Lines(LogLevel::Info, "[FirebaseAnalytics]");
    ASSERT_EQ(info.size(), 2u);
    EXPECT_EQ(info[0], "[FirebaseAnalytics] Event: App_Started");
    // to_chars gives the shortest text that reads back as the same float, the form expected in the
    // log line.
    char digits[32];
    const auto end = std::to_chars(digits, digits + sizeof digits, expectedSession).ptr;
    EXPECT_EQ(info[1], "[FirebaseAnalytics] log_user_game_data sent. Session: " + std::string(digits, end) + "s");
}

TEST_F(FirebaseManagerTest, LastAccessIsUtcWithZeroPaddedFields) {
    using namespace std::chrono;
    struct Case {
        long long secondsSinceEpoch;
        const char* text;
    };
    const Case cases[] = {
        {0, "1970-01-01T00:00:00"},
        {951793445, "2000-02-29T03:04:05"},
        {1735689599, "2024-12-31T23:59:59"},
    };
    for (const Case& c : cases) {
        // The extra 999 milliseconds must be cut, not rounded: rounding would turn the last case
        // into 2025-01-01T00:00:00.
        const system_clock::time_point t{seconds(c.secondsSinceEpoch) + milliseconds(999)};
        EXPECT_EQ(FirebaseManager::FormatLastAccess(t), c.text);
    }
}

TEST_F(FirebaseManagerTest, EventsBeforeTheCheckCompletesAreDropped) {
    // Held before the manager exists, so that its check cannot finish during the frames below.
    sdk::AnalyticsClient::HoldDependencyChecks(true);
    PlayerPrefs::SetInt("lastLevel", 4);
    PlayerPrefs::SetInt("SaveCoin", 9);
    FirebaseManager* manager = CreateManager();
    Frames(3);
    GameObject::Create("Results")->AddComponent<game::SendEventLog>();
    manager->LogEvent("early");
    Frames(3);
    EXPECT_TRUE(Outbox().empty());
    EXPECT_TRUE(Lines(LogLevel::Info, "[FirebaseAnalytics]").empty());
    EXPECT_TRUE(capture.Contains("Values are:Level= 4 coin= 9"));

    sdk::AnalyticsClient::HoldDependencyChecks(false);
    ASSERT_TRUE(FramesUntil([&] { return manager->IsFirebaseInitialized(); }));
    const auto events = Outbox();
    // Dropped events are not queued: once the check passes, only App_Started arrives.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].name, "App_Started");
}

TEST_F(FirebaseManagerTest, AFailedCheckLeavesTheManagerSilentForTheRun) {
    settings.dependencyStatus = sdk::DependencyStatus::UnavailableMissing;
    ApplySettings();
    FirebaseManager* manager = CreateManager();
    // The manager does not become ready after a failed check, so the error line is what ends the
    // wait.
    ASSERT_TRUE(FramesUntil([&] { return !Lines(LogLevel::Error).empty(); }));
    EXPECT_EQ(Lines(LogLevel::Error), std::vector<std::string>{"Could not resolve all Firebase dependencies: "
                                                               "UnavailableMissing"});
    Frames(5);
    manager->LogEvent("later");
    manager->LogUserGameData(1, 2);
    GameObject::Create("Results")->AddComponent<game::SendEventLog>();
    Frames(2);
    EXPECT_FALSE(manager->IsFirebaseInitialized());
    // The device id is not taken over after a failed check, and crash collection is off too.
    EXPECT_EQ(manager->UserId(), "Unknown");
    EXPECT_TRUE(Outbox().empty());
    EXPECT_FALSE(sdk::CrashReporter::IsCrashCollectionEnabled());
    EXPECT_TRUE(Lines(LogLevel::Info, "[FirebaseAnalytics]").empty());
}

struct CountryCase {
    const char* label;
    int status;  // 0: no server; -1: a server that never answers
    const char* body;
    const char* country;
    // True when the lookup must end in a warning and leave the country "Unknown".
    bool warns;
};

TEST_F(FirebaseManagerTest, CountryLookup) {
    // White space around the answer is trimmed, while empty or garbled text fails even with status
    // 200.
    const CountryCase cases[] = {
        {"answer with newline", 200, "DE\n", "DE", false},
        {"answer with spaces", 200, "  FR \r\n", "FR", false},
        {"not found", 404, "nope", "Unknown", true},
        {"no server", 0, "", "Unknown", true},
        {"never answers", -1, "", "Unknown", true},
        {"garbage answer", 200, "<html>\x01\xfe portal</html>", "Unknown", true},
        {"empty answer", 200, "", "Unknown", true},
    };
    for (const CountryCase& c : cases) {
        SCOPED_TRACE(c.label);
        std::unique_ptr<LocalHttpServer> server;
        // A free port without a server makes the connection fail; the silent server instead makes
        // the 0.3 second timeout run out.
        std::string host = "http://127.0.0.1:" + std::to_string(LocalHttpServer::FreePort());
        if (c.status != 0) {
            server = std::make_unique<LocalHttpServer>(
                c.status, c.body, c.status < 0 ? LocalHttpServer::Mode::Silent : LocalHttpServer::Mode::Answer);
            host = server->Url();
        }
        settings.countryLookupEnabled = true;
        settings.countryHost = host;
        settings.countryTimeoutSec = 0.3f;
        ApplySettings();
        // Otherwise the lines of the previous round would end the wait below at once.
        capture.Clear();
        FirebaseManager* manager = CreateReadyManager();
        // Being ready does not mean that the lookup is done, so the wait ends on either of its
        // outcomes.
        ASSERT_TRUE(FramesUntil([&] {
            return !Lines(LogLevel::Warning).empty() || !Lines(LogLevel::Info, "User country detected").empty();
        }));
        EXPECT_EQ(manager->UserCountry(), c.country);
        if (c.warns) {
            const auto warnings = Lines(LogLevel::Warning);
            ASSERT_EQ(warnings.size(), 1u);
            // rfind from position 0 tests for a prefix; the size check after it requires a reason
            // behind the prefix.
            EXPECT_EQ(warnings[0].rfind("Failed to get user country: ", 0), 0u) << warnings[0];
            EXPECT_GT(warnings[0].size(), std::string("Failed to get user country: ").size());
        } else {
            EXPECT_EQ(Lines(LogLevel::Info, "User country detected"),
                      std::vector<std::string>{std::string("User country detected: ") + c.country});
            ASSERT_EQ(server->Requests().size(), 1u);
            EXPECT_EQ(server->Requests()[0].rfind("GET /country ", 0), 0u);
        }
        manager->LogUserGameData(3, 4);
        const auto events = Outbox();
        ASSERT_FALSE(events.empty());
        // The last record is the game data just logged; the country appears in it both as a
        // parameter and as a user property.
        EXPECT_EQ(Parameters(events.back())[1]["value"], c.country);
        EXPECT_EQ(json::parse(events.back().userPropertiesJson)["country"], c.country);

        // The manager must be gone before the next round, since a second one destroys itself while
        // the first lives. The shared outbox is closed before its files are deleted, and the
        // SQLite side files go with it so that no events carry over.
        Object::Destroy(manager->gameObject());
        Frames(1);
        sdk::AnalyticsOutbox::CloseShared();
        std::filesystem::remove(dataDir + "/analytics.db");
        std::filesystem::remove(dataDir + "/analytics.db-wal");
        std::filesystem::remove(dataDir + "/analytics.db-shm");
    }
}

TEST_F(FirebaseManagerTest, CountryLookupCanBeSwitchedOff) {
    CreateReadyManager();
    Frames(3);
    EXPECT_TRUE(capture.Contains("User country lookup is switched off in the service settings"));
    EXPECT_TRUE(Lines(LogLevel::Warning).empty());
}

TEST_F(FirebaseManagerTest, ASecondManagerDestroysItsOwnObjectAndAppStartedIsSentOnce) {
    FirebaseManager* first = CreateReadyManager();
    EXPECT_EQ(first->gameObject()->scene(), runtime.PersistentScene());
    // A Ref can be asked whether its object is gone; a plain pointer could not be used after the
    // destruction.
    Ref<GameObject> second(GameObject::Create("FirebaseManager"));
    second->AddComponent<FirebaseManager>();
    Frames(3);
    // Waits for a check still running, so that a second App_Started would have arrived before the
    // count.
    sdk::AnalyticsClient::WaitForDependencyChecks();
    Frames(3);
    EXPECT_TRUE(second.IsGone());
    EXPECT_EQ(FirebaseManager::Instance(), first);
    const auto events = Outbox();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].name, "App_Started");
}

TEST_F(FirebaseManagerTest, SendEventLogSendsTheSavedLevelAndCoins) {
    CreateReadyManager();
    PlayerPrefs::SetInt("lastLevel", 12);
    PlayerPrefs::SetInt("SaveCoin", 340);
    GameObject* results = GameObject::Create("WinPanel");
    results->AddComponent<game::SendEventLog>();
    results->SetActive(false);
    results->SetActive(true);  // each activation sends once
    const std::vector<std::string> values = Lines(LogLevel::Info, "Values are:");
    EXPECT_EQ(values, std::vector<std::string>(2, "Values are:Level= 12 coin= 340"));
    const auto events = Outbox();
    // App_Started comes first, then one event from adding the component and one from switching the
    // object back on.
    ASSERT_EQ(events.size(), 3u);
    const json p = Parameters(events[2]);
    EXPECT_EQ(p[2]["value"], 12);
    EXPECT_EQ(p[2]["type"], "int");
    EXPECT_EQ(p[5]["value"], 340);
    EXPECT_EQ(p[5]["type"], "int");
}

TEST_F(FirebaseManagerTest, SendEventLogWithoutAManagerOnlyLogs) {
    GameObject::Create("WinPanel")->AddComponent<game::SendEventLog>();
    EXPECT_TRUE(capture.Contains("Values are:Level= 0 coin= 0"));
    EXPECT_TRUE(Outbox().empty());
}

}  // namespace
