/*
 * Exercises web requests against a local server: status handling, failures, refused addresses,
 * posted bodies and the hand-over to the main thread. A worker carries out the transfer, but the
 * result becomes visible only when a frame runs, so tests either pump frames until the request is
 * done or wait for the in-flight count to reach zero and then run exactly one.
 */
#include <gtest/gtest.h>

#include <thread>

#include "engine/core/Runtime.h"
#include "engine/web/LocalHttpServer.h"
#include "engine/web/MainThreadQueue.h"
#include "engine/web/WebRequest.h"

using namespace engine;
using webtest::LocalHttpServer;

namespace {

class WebRequestTest : public ::testing::Test {
protected:
    // Drops deliveries still queued, so a test that stopped early cannot pass them on to the next
    // one.
    void TearDown() override { MainThreadQueue::Clear(); }
    Runtime runtime;
};

struct AnswerCase {
    const char* label;
    int status;
    const char* body;
    WebRequest::Result result;
    const char* text;
    const char* error;
};

TEST_F(WebRequestTest, AnswersOfAServer) {
    const AnswerCase cases[] = {
        {"ok with newline", 200, "DE\n", WebRequest::Result::Success, "DE\n", ""},
        {"not found", 404, "missing", WebRequest::Result::ProtocolError, "missing", "HTTP error 404"},
        {"server error", 503, "", WebRequest::Result::ProtocolError, "", "HTTP error 503"},
    };
    for (const AnswerCase& c : cases) {
        SCOPED_TRACE(c.label);
        // A new server for each case starts with an empty record, so the count of one below also
        // rules out repeated sends.
        LocalHttpServer server(c.status, c.body);
        auto request = WebRequest::Get(server.Url("/country"), 2.0f);
        ASSERT_TRUE(webtest::FramesUntil(runtime, [&] { return request->isDone(); }));
        EXPECT_EQ(request->result(), c.result);
        EXPECT_EQ(request->responseCode(), c.status);
        EXPECT_EQ(request->text(), c.text);
        EXPECT_EQ(request->error(), c.error);
        ASSERT_EQ(server.Requests().size(), 1u);
        EXPECT_EQ(server.Requests()[0].rfind("GET /country HTTP/1.1\r\n", 0), 0u);
    }
}

TEST_F(WebRequestTest, NoServerAndSilentServerFailWithAnErrorText) {
    {
        // Nothing listens on this port, so no status line ever arrives and the response code stays
        // 0.
        auto request = WebRequest::Get("http://127.0.0.1:" + std::to_string(LocalHttpServer::FreePort()) + "/country");
        ASSERT_TRUE(webtest::FramesUntil(runtime, [&] { return request->isDone(); }));
        EXPECT_EQ(request->result(), WebRequest::Result::ConnectionError);
        EXPECT_EQ(request->responseCode(), 0);
        EXPECT_FALSE(request->error().empty());
    }
    {
        LocalHttpServer silent(200, "", LocalHttpServer::Mode::Silent);
        // The 0.3 s limit is far below the ten seconds FramesUntil allows, so the request's own
        // timeout ends the wait.
        auto request = WebRequest::Get(silent.Url("/country"), 0.3f);
        ASSERT_TRUE(webtest::FramesUntil(runtime, [&] { return request->isDone(); }));
        EXPECT_EQ(request->result(), WebRequest::Result::ConnectionError);
        // The first letter is left out so that both "Timed out" and "timed out" match.
        EXPECT_NE(request->error().find("imed out"), std::string::npos) << request->error();
    }
}

TEST_F(WebRequestTest, CompletionWaitsForTheMainThreadFrame) {
    LocalHttpServer server(200, "FR");
    auto request = WebRequest::Get(server.Url("/country"));
    // A default id matches no running thread, so the comparison below also fails if the callback
    // never ran.
    std::thread::id raisedOn;
    request->completed.Add([&](AsyncOperation*) { raisedOn = std::this_thread::get_id(); });
    // The worker finishes on its own, but nothing is delivered until a frame runs.
    while (WebRequest::InFlightCount() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_FALSE(request->isDone());
    EXPECT_EQ(request->result(), WebRequest::Result::InProgress);
    // The transfer is over by now, so this single frame has to deliver the result and raise the
    // callback.
    runtime.Frame(0.02);
    EXPECT_TRUE(request->isDone());
    EXPECT_EQ(raisedOn, std::this_thread::get_id());
    EXPECT_EQ(request->text(), "FR");
}

TEST_F(WebRequestTest, OnlyWebAddressesAreSent) {
    // The first two have other schemes. The third is http but has a space in its path, and is
    // refused with the same text.
    for (const char* url : {"file:///etc/passwd", "ftp://127.0.0.1/x", "http://127.0.0.1/a b"}) {
        SCOPED_TRACE(url);
        auto request = WebRequest::Get(url);
        ASSERT_TRUE(webtest::FramesUntil(runtime, [&] { return request->isDone(); }));
        EXPECT_EQ(request->result(), WebRequest::Result::ConnectionError);
        EXPECT_EQ(request->error(), "only http and https addresses are sent");
    }
}

TEST_F(WebRequestTest, PostSendsItsBody) {
    LocalHttpServer server(204, "");
    auto request = WebRequest::Post(server.Url("/collect"), "{\"a\":1}", "application/json");
    ASSERT_TRUE(webtest::FramesUntil(runtime, [&] { return request->isDone(); }));
    EXPECT_TRUE(request->succeeded());
    ASSERT_EQ(server.Requests().size(), 1u);
    const std::string sent = server.Requests()[0];
    EXPECT_EQ(sent.rfind("POST /collect HTTP/1.1\r\n", 0), 0u);
    EXPECT_NE(sent.find("Content-Type: application/json\r\n"), std::string::npos);
    // The body is 7 characters long, so this compares the very end of the request and shows that
    // nothing follows the body.
    EXPECT_EQ(sent.substr(sent.size() - 7), "{\"a\":1}");
}

TEST_F(WebRequestTest, ARequestDroppedByItsOwnerIsDiscarded) {
    LocalHttpServer server(200, "x");
    // The returned handle is discarded at the end of this statement, leaving the request without
    // an owner here while the transfer runs.
    WebRequest::Get(server.Url("/country"));
    while (WebRequest::InFlightCount() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    runtime.Frame(0.02);  // the delivery finds no request and does nothing
    // Zero shows that the delivery was taken off the queue rather than left waiting for a request
    // that is gone.
    EXPECT_EQ(MainThreadQueue::PendingCount(), 0);
}

}  // namespace
