/*
 * Follows analytics events into the outbox file and from there to a collector when one is set.
 * CloseShared drops the open outbox so that the next use opens the file again, which lets a test
 * read what was really stored or replace the file in between. Storage trouble is provoked with a
 * damaged file or a file size limit, and uploads are answered by a local server. Uploaded events
 * stay in the outbox and are marked.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <regex>

#include <nlohmann/json.hpp>

#include "engine/web/LocalHttpServer.h"
#include "sdk/SdkFixture.h"
#include "support/FileSizeLimit.h"

using namespace engine;
using nlohmann::json;

namespace {

class AnalyticsOutboxTest : public sdktest::SdkFixture {};

TEST_F(AnalyticsOutboxTest, EventsKeepOrderTypesUserAndPropertiesOfTheirMoment) {
    sdk::AnalyticsClient::SetUserId("u1");
    sdk::AnalyticsClient::LogEvent("first");
    sdk::AnalyticsClient::SetUserProperty("country", "DE");
    // 9007199254740993 is 2^53 + 1, which a double cannot hold, so it would come back changed if
    // integers passed through one. The names run b, a, c to show that parameters keep their order
    // and are not sorted.
    sdk::AnalyticsClient::LogEvent(
        "second", {{"b_text", "x"}, {"a_int", static_cast<std::int64_t>(9007199254740993LL)}, {"c_double", 0.25}});
    sdk::AnalyticsOutbox::CloseShared();  // reopening reads what was committed

    const auto events = sdk::AnalyticsOutbox::Shared().All();
    ASSERT_EQ(events.size(), 2u);
    // The country was set between the two events, so the first must not carry it.
    EXPECT_EQ(json::parse(events[0].userPropertiesJson), json::object());
    EXPECT_EQ(json::parse(events[1].userPropertiesJson), json({{"country", "DE"}}));
    EXPECT_EQ(events[1].userId, "u1");
    const json line = json::parse(sdk::AnalyticsOutbox::ToJsonLine(events[1]));
    EXPECT_EQ(line["name"], "second");
    EXPECT_EQ(line["parameters"], json::parse(R"([{"name":"b_text","type":"string","value":"x"},
        {"name":"a_int","type":"int","value":9007199254740993},{"name":"c_double","type":"double","value":0.25}])"));
    EXPECT_TRUE(std::regex_match(events[1].time, std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)")));
}

// Each damaged outbox is kept under a name of its own with its sidecars (a WAL may hold
// events), and the line says where it went.
TEST_F(AnalyticsOutboxTest, ADamagedFileIsSetAsideUnderANewNameWithItsSidecarsAndANewOneUsed) {
    const std::string file = dataDir + "/analytics.db";
    std::vector<std::string> asideNames;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // Closing comes first so that the outbox no longer holds the file being overwritten, and
        // so that the LogEvent below opens it afresh and meets the damage.
        sdk::AnalyticsOutbox::CloseShared();
        std::ofstream(file, std::ios::binary | std::ios::trunc) << std::string(4096, 'x');
        std::ofstream(file + "-wal", std::ios::binary | std::ios::trunc) << "wal " << round;
        engine::LogCapture log;
        sdk::AnalyticsClient::LogEvent("after_damage");
        ASSERT_EQ(log.Count(LogLevel::Error), 1);
        const std::string line = log.Texts(LogLevel::Error)[0];
        // The optional second number in the pattern allows for two files set aside under the same
        // first number. The match points into line, which therefore has to outlive it.
        const std::smatch found = [&] {
            std::smatch m;
            std::regex_search(line, m, std::regex(R"(moved aside to (\S+analytics\.db\.damaged-\d+(-\d+)?);)"));
            return m;
        }();
        ASSERT_FALSE(found.empty()) << line;
        const std::string aside = found[1];
        EXPECT_TRUE(std::filesystem::exists(aside));
        std::ifstream wal(aside + "-wal");
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(wal), {}), "wal " + std::to_string(round));
        asideNames.push_back(aside);
        // The replacement outbox holds just the event logged after the damage.
        ASSERT_EQ(sdk::AnalyticsOutbox::Shared().All().size(), 1u);
    }
    EXPECT_NE(asideNames[0], asideNames[1]);
}

// A full disk keeps the outbox: one warning naming the reason, the events held in memory,
// and all of them stored in order by the first event after space returns.
TEST_F(AnalyticsOutboxTest, AFullDiskHoldsEventsInMemoryUntilTheyCanBeStored) {
    sdk::AnalyticsClient::LogEvent("before");
    sdk::AnalyticsOutbox::CloseShared();
    engine::LogCapture log;
    int logged = 0;
    {
        // The limit is 16,384 bytes, while 60 events with fillers of 2000 bytes come to at least
        // 120,000, so the loop should fail well before its end.
        testsupport::FileSizeLimit limit(16 * 1024);
        bool failed = false;
        // The append that fails is counted in logged too, because the increment runs before the
        // condition is tested again. That event is held in memory and expected in the store later.
        for (; logged < 60 && !failed; ++logged)
            failed = !sdk::AnalyticsOutbox::Shared().Append("full_" + std::to_string(logged),
                                                            {{"filler", std::string(2000, 'f')}}, "u", {});
        ASSERT_TRUE(failed) << "the outbox never reached the limit";
        // These are small, without a filler, yet they too report false while the limit holds and
        // queue behind the event that failed first.
        for (int i = 0; i < 3; ++i, ++logged)
            EXPECT_FALSE(sdk::AnalyticsOutbox::Shared().Append("full_" + std::to_string(logged), {}, "u", {}));
        EXPECT_EQ(log.Count(LogLevel::Error), 0);
        const std::vector<std::string> warnings = log.Texts(LogLevel::Warning);
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find("cannot be saved"), std::string::npos) << warnings[0];
        EXPECT_NE(warnings[0].find("the file size limit is reached"), std::string::npos) << warnings[0];
        limit.Lift();
        EXPECT_TRUE(sdk::AnalyticsOutbox::Shared().Append("after", {}, "u", {}));
    }
    const auto events = sdk::AnalyticsOutbox::Shared().All();
    // The two extra events are "before" and "after", so full_0 sits at index 1.
    ASSERT_EQ(events.size(), static_cast<size_t>(logged + 2));
    EXPECT_EQ(events.front().name, "before");
    for (int i = 0; i < logged; ++i) EXPECT_EQ(events[static_cast<size_t>(i) + 1].name, "full_" + std::to_string(i));
    EXPECT_EQ(events.back().name, "after");
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(AnalyticsOutboxTest, NothingIsSentWithoutACollector) {
    webtest::LocalHttpServer server(200, "");
    sdk::AnalyticsClient::LogEvent("local_only");
    // A few frames give the uploader a chance to start, so an idle uploader and an empty request
    // list mean something.
    for (int i = 0; i < 5; ++i) runtime.Frame(0.02);
    EXPECT_FALSE(sdk::AnalyticsUploader::Shared().busy());
    EXPECT_TRUE(server.Requests().empty());
}

TEST_F(AnalyticsOutboxTest, ACollectorGetsJsonBatchesAndTheEventsAreMarked) {
    webtest::LocalHttpServer server(200, "");
    sdk::ServiceSettings settings = sdk::ServiceSettings::Current();
    settings.collectorUrl = server.Url("/collect");
    sdk::ServiceSettings::Set(settings);
    sdk::AnalyticsClient::LogEvent("one");
    sdk::AnalyticsClient::LogEvent("two");  // waits for the batch in flight
    ASSERT_TRUE(webtest::FramesUntil(runtime, [] {
        for (const auto& r : sdk::AnalyticsOutbox::Shared().All())
            if (!r.uploaded) return false;
        return true;
    }));
    const auto requests = server.Requests();
    // Two requests, not one: the first batch was already on its way when "two" was logged.
    ASSERT_EQ(requests.size(), 2u);
    // The recorded request is raw HTTP text, so the JSON body begins right after the four
    // characters that end the headers.
    const json first = json::parse(requests[0].substr(requests[0].find("\r\n\r\n") + 4));
    EXPECT_EQ(first["app"], "Ringfall");
    ASSERT_EQ(first["events"].size(), 1u);
    EXPECT_EQ(first["events"][0]["name"], "one");
    const json second = json::parse(requests[1].substr(requests[1].find("\r\n\r\n") + 4));
    ASSERT_EQ(second["events"].size(), 1u);
    EXPECT_EQ(second["events"][0]["name"], "two");
}

TEST_F(AnalyticsOutboxTest, AFailedUploadWarnsOnceAndKeepsTheEvents) {
    webtest::LocalHttpServer server(500, "");
    sdk::ServiceSettings settings = sdk::ServiceSettings::Current();
    settings.collectorUrl = server.Url("/collect");
    sdk::ServiceSettings::Set(settings);
    for (int i = 0; i < 2; ++i) {
        sdk::AnalyticsClient::LogEvent("kept");
        // Waiting until the uploader is idle lets the first upload fail before the second event is
        // logged, so the single warning below stands for repeated failures.
        ASSERT_TRUE(webtest::FramesUntil(runtime, [] { return !sdk::AnalyticsUploader::Shared().busy(); }));
    }
    EXPECT_EQ(capture.Texts(LogLevel::Warning),
              std::vector<std::string>{"Analytics: upload to " + server.Url("/collect") + " failed: HTTP error 500"});
    for (const auto& r : sdk::AnalyticsOutbox::Shared().All()) EXPECT_FALSE(r.uploaded);
}

}  // namespace
