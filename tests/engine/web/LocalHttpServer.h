/*
 * Gives web tests a real HTTP peer on the loopback address and a way to run frames until an
 * asynchronous result arrives. The constructor binds the socket and learns its port before
 * starting a worker thread, which takes one connection at a time, stores the raw request, then
 * answers or keeps the socket open. Tests read the stored requests under a mutex, and the
 * destructor joins the worker before closing any socket it uses.
 */
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Runtime.h"

namespace webtest {

// A tiny HTTP server on 127.0.0.1 for tests: answers every request with one status and body,
// or (silent) takes the connection and never answers. Records what it was sent.
class LocalHttpServer {
public:
    enum class Mode { Answer, Silent };

    LocalHttpServer(int status, std::string body, Mode mode = Mode::Answer)
        : status(status), body(std::move(body)), mode(mode) {
        listener = socket(AF_INET, SOCK_STREAM, 0);
        const int yes = 1;
        setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system pick a free one, so servers do not compete for a fixed number;
        // getsockname then reads the choice back.
        address.sin_port = 0;
        bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
        listen(listener, 8);
        socklen_t length = sizeof address;
        getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
        boundPort = ntohs(address.sin_port);
        // Started last, in the body and not the initialiser list, because Serve uses the listener
        // and also members declared after the thread.
        worker = std::thread([this] { Serve(); });
    }
    ~LocalHttpServer() {
        stopping = true;
        // The held sockets have no lock, so they may be touched here only once the worker has
        // ended. An idle worker notices the flag within about 20 ms.
        worker.join();
        for (int fd : held) close(fd);
        close(listener);
    }
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    int port() const { return boundPort; }
    std::string Url(const std::string& path = "") const {
        return "http://127.0.0.1:" + std::to_string(boundPort) + path;
    }
    // Returns a copy, so the caller can inspect it while the worker goes on appending.
    std::vector<std::string> Requests() {
        std::lock_guard lock(mutex);
        return received;
    }

    // A port with nothing listening on it.
    static int FreePort() {
        const int fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t length = sizeof address;
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
        // The socket never listened, and after this close the number is no longer reserved, so use
        // it promptly.
        close(fd);
        return ntohs(address.sin_port);
    }

private:
    void Serve() {
        while (!stopping) {
            pollfd p{listener, POLLIN, 0};
            // The short timeout brings the loop back to the stop flag; a bare accept could block
            // forever and hang the join.
            if (poll(&p, 1, 20) <= 0) continue;
            const int client = accept(listener, nullptr, nullptr);
            if (client < 0) continue;
            std::string request = ReadRequest(client);
            {
                // Recorded before the answer goes out, so a test that has its response will also
                // find its request.
                std::lock_guard lock(mutex);
                received.push_back(request);
            }
            if (mode == Mode::Silent) {
                // Closing the socket would end the request at once; holding it open makes the
                // client run into its own timeout.
                held.push_back(client);
                continue;
            }
            const std::string answer = "HTTP/1.1 " + std::to_string(status) +
                                       " Test\r\nContent-Length: " + std::to_string(body.size()) +
                                       "\r\nConnection: close\r\n\r\n" + body;
            // With MSG_NOSIGNAL a client that has already gone causes an error return instead of a
            // SIGPIPE that would end the test process.
            send(client, answer.data(), answer.size(), MSG_NOSIGNAL);
            close(client);
        }
    }
    // Collects bytes until the head and its declared body are in. On two seconds of quiet, a
    // closed connection or an error it returns whatever has arrived, possibly nothing.
    static std::string ReadRequest(int client) {
        std::string data;
        char buffer[4096];
        std::size_t expected = std::string::npos;
        for (;;) {
            pollfd p{client, POLLIN, 0};
            if (poll(&p, 1, 2000) <= 0) break;
            const ssize_t n = recv(client, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            data.append(buffer, static_cast<std::size_t>(n));
            const std::size_t headEnd = data.find("\r\n\r\n");
            if (headEnd == std::string::npos) continue;
            if (expected == std::string::npos) {
                std::size_t contentLength = 0;
                const std::size_t at = data.find("Content-Length: ");
                // 16 is the length of the searched text. The position check keeps the same words
                // inside a body from being read as a header.
                if (at != std::string::npos && at < headEnd) contentLength = std::stoul(data.substr(at + 16));
                // With the blank line at offset 100 and a 7 byte body, 100 + 4 + 7 = 111 bytes are
                // awaited.
                expected = headEnd + 4 + contentLength;
            }
            if (data.size() >= expected) break;
        }
        return data;
    }

    int status;
    std::string body;
    Mode mode;
    int listener = -1;
    int boundPort = 0;
    std::atomic<bool> stopping{false};
    std::thread worker;
    std::vector<int> held;
    std::mutex mutex;
    std::vector<std::string> received;
};

// Runs frames (sleeping a little between them: the work is on other threads) until `done`
// holds or ten seconds have passed.
inline bool FramesUntil(engine::Runtime& runtime, const std::function<bool()>& done, double dtSec = 0.02) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The condition is tested before the first frame, so one that already holds runs no frame.
    while (!done()) {
        if (std::chrono::steady_clock::now() > limit) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        runtime.Frame(dtSec);
    }
    return true;
}

}  // namespace webtest
