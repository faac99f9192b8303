/*
 * Runs one analytics upload against each of four broken collectors and checks that a failure costs
 * a single warning, loses no event and never blocks the frame loop. The test points the settings
 * at a local address, logs an event, which starts the upload, and runs frames until the uploader
 * is idle. It then reads the log capture and the outbox. GarbageServer plays the two collectors
 * that accept a connection and hang up.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "engine/web/LocalHttpServer.h"
#include "sdk/SdkFixture.h"

using namespace engine;

// The analytics upload against a collector that is not there, never answers, or answers bytes
// that are not HTTP: one warning, the events kept for later, and frames running all along.
namespace {

// Accepts connections and answers each with `reply` (not HTTP), then hangs up.
class GarbageServer {
public:
    // The address has port 0, so the kernel picks a free port and getsockname reads it back for
    // Url(). The socket listens before the thread starts, so a client can connect as soon as the
    // constructor returns.
    explicit GarbageServer(std::string reply) : reply(std::move(reply)) {
        listener = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
        listen(listener, 8);
        socklen_t length = sizeof address;
        getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
        port = ntohs(address.sin_port);
        worker = std::thread([this] {
            while (!stopping) {
                pollfd p{listener, POLLIN, 0};
                // The 20 ms limit lets the loop look at `stopping` again when nobody connects; a
                // blocking accept would leave the destructor stuck in join.
                if (poll(&p, 1, 20) <= 0) continue;
                const int client = accept(listener, nullptr, nullptr);
                if (client < 0) continue;
                char buffer[4096];
                pollfd c{client, POLLIN, 0};
                // The request is read before the reply, because closing a TCP socket with unread
                // input can reset the connection and lose the reply.
                if (poll(&c, 1, 500) > 0) (void)recv(client, buffer, sizeof buffer, 0);
                // MSG_NOSIGNAL turns a client that has already gone into an error return instead
                // of a SIGPIPE that would end the test program. With an empty reply nothing is
                // sent and the client sees just the close.
                send(client, this->reply.data(), this->reply.size(), MSG_NOSIGNAL);
                close(client);
            }
        });
    }
    // The thread must end before the listener closes, since it still polls and accepts on that
    // descriptor.
    ~GarbageServer() {
        stopping = true;
        worker.join();
        close(listener);
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port) + "/collect"; }

private:
    std::string reply;
    int listener = -1;
    int port = 0;
    std::atomic<bool> stopping{false};
    std::thread worker;
};

class AnalyticsUploadFaultTest : public sdktest::SdkFixture {};

TEST_F(AnalyticsUploadFaultTest, AFailedCollectorCostsOneWarningAndNoFrames) {
    enum class Kind { NoServer, Silent, Garbage, Empty };
    const struct {
        const char* label;
        Kind kind;
    } cases[] = {
        {"no server", Kind::NoServer},
        {"never answers", Kind::Silent},
        {"bytes that are not HTTP", Kind::Garbage},
        {"hangs up without a word", Kind::Empty},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Reset closes the shared outbox but leaves the data folder, so events from earlier cases
        // are still there. The capture is cleared afterwards to count this case's lines alone.
        Reset();
        capture.Clear();
        std::unique_ptr<webtest::LocalHttpServer> silent;
        std::unique_ptr<GarbageServer> garbage;
        std::string url = "http://127.0.0.1:" + std::to_string(webtest::LocalHttpServer::FreePort()) + "/collect";
        if (c.kind == Kind::Silent) {
            silent = std::make_unique<webtest::LocalHttpServer>(200, "", webtest::LocalHttpServer::Mode::Silent);
            url = silent->Url("/collect");
        } else if (c.kind != Kind::NoServer) {
            // The length is given so that the string takes exactly the 4 escaped bytes, the 8 of "
            // garbage" and the 4 line-end bytes: 16.
            const std::string noise("\x16\x03\x01\xff garbage\r\n\r\n", 16);
            garbage = std::make_unique<GarbageServer>(c.kind == Kind::Garbage ? noise : "");
            url = garbage->Url();
        }
        // Changing a copy of the current settings keeps the fixture's switched-off country lookup.
        // The address must be in place before LogEvent, which starts the upload at once.
        sdk::ServiceSettings settings = sdk::ServiceSettings::Current();
        settings.collectorUrl = url;
        sdk::ServiceSettings::Set(settings);

        sdk::AnalyticsClient::LogEvent("kept");
        ASSERT_TRUE(sdk::AnalyticsUploader::Shared().busy());
        // The request runs on a worker: frames go on while it waits for its timeout.
        int framesWhileBusy = 0;
        // The extra five seconds make a stuck upload fail the test instead of hanging it.
        const auto limit =
            std::chrono::steady_clock::now() + std::chrono::duration<double>(sdk::AnalyticsUploader::TIMEOUT_SEC + 5.0);
        while (sdk::AnalyticsUploader::Shared().busy() && std::chrono::steady_clock::now() < limit) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            runtime.Frame(0.02);
            ++framesWhileBusy;
        }
        ASSERT_FALSE(sdk::AnalyticsUploader::Shared().busy()) << "no end past the timeout";
        // Just the silent collector is sure to hold the request open; the others may fail within a
        // few frames.
        if (c.kind == Kind::Silent) {
            EXPECT_GT(framesWhileBusy, 10);
        }
        const auto warnings = capture.Texts(LogLevel::Warning);
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_EQ(warnings[0].rfind("Analytics: upload to " + url + " failed: ", 0), 0u) << warnings[0];
        // The outbox keeps this case's event with those of the cases before it, none sent.
        const auto records = sdk::AnalyticsOutbox::Shared().All();
        // The pointer difference is the case's index: the third case has index 2 and expects 3
        // records.
        EXPECT_EQ(records.size(), static_cast<size_t>(&c - cases) + 1);
        for (const auto& r : records) EXPECT_FALSE(r.uploaded);
    }
}

}  // namespace
