/*
 * Checks that opening libcurl at run time gives either a full set of functions or null with one
 * warning, and that web requests turn a failed load into an ordinary connection error. The shared
 * library file name is process-wide, so the fixture sets it again after each test.
 */
#include <gtest/gtest.h>

#include "engine/backend/desktop/CurlLibrary.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/web/LocalHttpServer.h"
#include "engine/web/MainThreadQueue.h"
#include "engine/web/WebRequest.h"

using namespace engine;
using webtest::LocalHttpServer;

namespace {

constexpr const char* MISSING_FILE = "libringfall-no-such-curl.so.4";

TEST(CurlLibraryTest, OpensTheInstalledLibraryAndRefusesAMissingOne) {
    const std::unique_ptr<CurlLibrary> lib = CurlLibrary::Open(CurlLibrary::DEFAULT_FILE);
    ASSERT_NE(lib, nullptr);
    EXPECT_TRUE(lib->globalInit && lib->easyInit && lib->easySetopt && lib->easyPerform && lib->easyGetinfo &&
                lib->easyStrerror && lib->easyCleanup && lib->slistAppend && lib->slistFreeAll);

    // Capture starts after the successful open, so the one warning counted below belongs to the
    // missing file.
    LogCapture log;
    EXPECT_EQ(CurlLibrary::Open(MISSING_FILE), nullptr);
    ASSERT_EQ(log.Texts(LogLevel::Warning).size(), 1u);
    const std::string line = log.Texts(LogLevel::Warning)[0];
    // A reverse search from position 0 can match only at the start, making this a prefix check.
    // The reason inside the parentheses is not compared.
    EXPECT_EQ(line.rfind(std::string("WebRequest: ") + MISSING_FILE + " cannot be loaded (", 0), 0u) << line;
    EXPECT_NE(line.find("); requests fail as if offline"), std::string::npos) << line;
}

class CurlMissingTest : public ::testing::Test {
protected:
    // Runs even when an ASSERT leaves the test early, so the missing file name does not reach
    // later tests.
    void TearDown() override {
        CurlLibrary::SetSharedFile("");
        MainThreadQueue::Clear();
    }
    Runtime runtime;
};

TEST_F(CurlMissingTest, RequestsFailAsOfflineWithOneLogLineAndWorkAgainOnceItIsThere) {
    LocalHttpServer server(200, "DE");
    LogCapture log;
    CurlLibrary::SetSharedFile(MISSING_FILE);
    // One GET and one POST fail here, so the single warning expected after the loop shows that
    // logging is not per request.
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        auto request = i == 0 ? WebRequest::Get(server.Url("/country"), 2.0f)
                              : WebRequest::Post(server.Url("/collect"), "{}", "application/json", 2.0f);
        ASSERT_TRUE(webtest::FramesUntil(runtime, [&] { return request->isDone(); }));
        EXPECT_EQ(request->result(), WebRequest::Result::ConnectionError);
        EXPECT_EQ(request->responseCode(), 0);
        EXPECT_EQ(request->error(), "libcurl is not available");
        EXPECT_TRUE(request->text().empty());
    }
    // The server was up throughout, so an empty list shows the requests failed before anything was
    // sent.
    EXPECT_TRUE(server.Requests().empty());
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);

    CurlLibrary::SetSharedFile("");
    auto request = WebRequest::Get(server.Url("/country"), 2.0f);
    ASSERT_TRUE(webtest::FramesUntil(runtime, [&] { return request->isDone(); }));
    EXPECT_TRUE(request->succeeded()) << request->error();
    EXPECT_EQ(request->text(), "DE");
}

}  // namespace
