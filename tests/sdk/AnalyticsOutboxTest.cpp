#include <gtest/gtest.h>

#include <fstream>
#include <regex>

#include <nlohmann/json.hpp>

#include "sdk/SdkFixture.h"
#include "engine/web/LocalHttpServer.h"

using namespace engine;
using nlohmann::json;

namespace {

class AnalyticsOutboxTest : public sdktest::SdkFixture {};

TEST_F(AnalyticsOutboxTest, EventsKeepOrderTypesUserAndPropertiesOfTheirMoment) {
    sdk::AnalyticsClient::SetUserId("u1");
    sdk::AnalyticsClient::LogEvent("first");
    sdk::AnalyticsClient::SetUserProperty("country", "DE");
    sdk::AnalyticsClient::LogEvent("second", {{"b_text", "x"},
                                              {"a_int", static_cast<std::int64_t>(9007199254740993LL)},
                                              {"c_double", 0.25}});
    sdk::AnalyticsOutbox::CloseShared();  // reopening reads what was committed

    const auto events = sdk::AnalyticsOutbox::Shared().All();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(json::parse(events[0].userPropertiesJson), json::object());
    EXPECT_EQ(json::parse(events[1].userPropertiesJson), json({{"country", "DE"}}));
    EXPECT_EQ(events[1].userId, "u1");
    const json line = json::parse(sdk::AnalyticsOutbox::ToJsonLine(events[1]));
    EXPECT_EQ(line["name"], "second");
    EXPECT_EQ(line["parameters"], json::parse(R"([{"name":"b_text","type":"string","value":"x"},
        {"name":"a_int","type":"int","value":9007199254740993},{"name":"c_double","type":"double","value":0.25}])"));
    EXPECT_TRUE(std::regex_match(events[1].time, std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)")));
}

TEST_F(AnalyticsOutboxTest, ADamagedFileIsSetAsideAndANewOneUsed) {
    {
        std::ofstream out(dataDir + "/analytics.db", std::ios::binary);
        out << std::string(4096, 'x');
    }
    sdk::AnalyticsClient::LogEvent("after_damage");
    ASSERT_EQ(capture.Count(LogLevel::Error), 1);
    EXPECT_NE(capture.Texts(LogLevel::Error)[0].find("moved aside"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(dataDir + "/analytics.db.damaged"));
    ASSERT_EQ(sdk::AnalyticsOutbox::Shared().All().size(), 1u);
}

TEST_F(AnalyticsOutboxTest, NothingIsSentWithoutACollector) {
    webtest::LocalHttpServer server(200, "");
    sdk::AnalyticsClient::LogEvent("local_only");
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
    ASSERT_EQ(requests.size(), 2u);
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
        ASSERT_TRUE(webtest::FramesUntil(runtime, [] { return !sdk::AnalyticsUploader::Shared().busy(); }));
    }
    EXPECT_EQ(capture.Texts(LogLevel::Warning),
              std::vector<std::string>{"Analytics: upload to " + server.Url("/collect") + " failed: HTTP error 500"});
    for (const auto& r : sdk::AnalyticsOutbox::Shared().All()) EXPECT_FALSE(r.uploaded);
}

}  // namespace
