#pragma once

#include <memory>
#include <string>

#include "engine/core/AsyncOperation.h"

namespace engine {

// One HTTP or HTTPS request on a worker thread, with a time limit. The result is handed to
// the main thread (phase 1 of a later frame), where `completed` is raised and a routine that
// waits on the request resumes. Only http and https addresses are sent; bodies are capped.
class WebRequest : public AsyncOperation {
public:
    enum class Result { InProgress, Success, ConnectionError, ProtocolError };

    static constexpr float DEFAULT_TIMEOUT_SEC = 5.0f;
    static constexpr std::size_t MAX_BODY_BYTES = 1 << 20;

    // Starts a GET at once. Main thread.
    static std::shared_ptr<WebRequest> Get(const std::string& url, float timeoutSec = DEFAULT_TIMEOUT_SEC);
    // Starts a POST of `body` at once. Main thread.
    static std::shared_ptr<WebRequest> Post(const std::string& url, std::string body, const std::string& contentType,
                                            float timeoutSec = DEFAULT_TIMEOUT_SEC);

    const std::string& url() const { return address; }
    Result result() const { return outcome; }
    bool succeeded() const { return outcome == Result::Success; }
    // The HTTP status, 0 when no answer came.
    long responseCode() const { return status; }
    // The answer's body as text.
    const std::string& text() const { return body; }
    // Why it failed, empty on success.
    const std::string& error() const { return errorText; }

    // Number of requests whose worker has not finished yet (any thread).
    static int InFlightCount();

    // What the worker sends and what it got back.
    struct Job;
    struct Outcome;

private:
    static std::shared_ptr<WebRequest> Start(Job job);
    void Finish(const Outcome& outcome);

    std::string address;
    Result outcome = Result::InProgress;
    long status = 0;
    std::string body;
    std::string errorText;
};

}  // namespace engine
