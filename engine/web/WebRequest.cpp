/*
 * Runs each request on a detached thread and brings its outcome back through MainThreadQueue.
 * Start checks the address, counts the worker and launches it; the worker calls Perform, which
 * does the blocking exchange and sorts the answer into a Result, then posts a closure that calls
 * Finish on the main thread. The request's own fields are thus written only on the main thread,
 * while the worker keeps its own copy of the job. The shared worker count is guarded by a mutex.
 */
#include "engine/web/WebRequest.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "engine/core/Application.h"
#include "engine/web/HttpTransport.h"
#include "engine/web/MainThreadQueue.h"

namespace engine {

struct WebRequest::Job {
    std::string url;
    bool post = false;
    std::string body;
    std::string contentType;
    float timeoutSec = DEFAULT_TIMEOUT_SEC;
};

struct WebRequest::Outcome {
    // Failure is the default, so a refused address needs only its error text filled in.
    Result result = Result::ConnectionError;
    long status = 0;
    std::string body;
    std::string error;
};

namespace {

// Workers still running when the process ends are asked to stop, and the end waits a little
// for them, so that none is inside libcurl while the process tears it down.
struct Workers {
    std::mutex mutex;
    std::condition_variable idle;
    int active = 0;
    std::atomic<bool> stopping{false};

    ~Workers() {
        // Raised before waiting, so that running exchanges can see it and give up. The wait ends
        // as soon as the count reaches zero, or after two seconds with workers still running.
        stopping = true;
        std::unique_lock lock(mutex);
        idle.wait_for(lock, std::chrono::seconds(2), [this] { return active == 0; });
    }
};

Workers& TheWorkers() {
    static Workers workers;
    return workers;
}

bool IsWebAddress(const std::string& url) {
    auto startsWith = [&](const char* prefix) { return url.rfind(prefix, 0) == 0; };
    if (!startsWith("https://") && !startsWith("http://")) return false;
    for (unsigned char c : url)
        if (c < 0x21 || c == 0x7f) return false;
    return true;
}

WebRequest::Outcome Perform(const WebRequest::Job& job, const std::string& userAgent) {
    HttpTransport::Exchange exchange;
    exchange.url = job.url;
    exchange.post = job.post;
    exchange.body = job.body;
    exchange.contentType = job.contentType;
    exchange.timeoutSec = job.timeoutSec;
    exchange.userAgent = userAgent;
    exchange.maxBodyBytes = WebRequest::MAX_BODY_BYTES;
    HttpTransport::Answer answer = HttpTransport::Platform().Send(exchange, TheWorkers().stopping);

    WebRequest::Outcome out;
    out.error = std::move(answer.error);
    if (!answer.answered) {
        out.result = WebRequest::Result::ConnectionError;
        return out;
    }
    out.status = answer.status;
    out.body = std::move(answer.body);
    // A 204 is a success; a 404 becomes a ProtocolError with the text "HTTP error 404", and keeps
    // its status and body for the caller.
    if (out.status >= 200 && out.status < 300) {
        out.result = WebRequest::Result::Success;
    } else {
        out.result = WebRequest::Result::ProtocolError;
        out.error = "HTTP error " + std::to_string(out.status);
    }
    return out;
}

}  // namespace

std::shared_ptr<WebRequest> WebRequest::Get(const std::string& url, float timeoutSec) {
    Job job;
    job.url = url;
    job.timeoutSec = timeoutSec;
    return Start(std::move(job));
}

std::shared_ptr<WebRequest> WebRequest::Post(const std::string& url, std::string body, const std::string& contentType,
                                             float timeoutSec) {
    Job job;
    job.url = url;
    job.post = true;
    job.body = std::move(body);
    job.contentType = contentType;
    job.timeoutSec = timeoutSec;
    return Start(std::move(job));
}

int WebRequest::InFlightCount() {
    Workers& workers = TheWorkers();
    std::lock_guard lock(workers.mutex);
    return workers.active;
}

std::shared_ptr<WebRequest> WebRequest::Start(Job job) {
    MainThreadQueue::Attach();

    auto request = std::make_shared<WebRequest>();
    request->address = job.url;
    // The worker holds no ownership: if the caller drops the request before the answer arrives,
    // the lock fails and the outcome is discarded.
    std::weak_ptr<WebRequest> weak = request;
    if (!IsWebAddress(job.url)) {
        Outcome refused;
        refused.error = "only http and https addresses are sent";
        // Posted rather than finished at once, so the caller has the request in hand before it
        // completes, just as with one that was sent.
        MainThreadQueue::Post([weak, refused] {
            if (auto r = weak.lock()) r->Finish(refused);
        });
        return request;
    }

    Workers& workers = TheWorkers();
    {
        std::lock_guard lock(workers.mutex);
        // Counted before the thread starts, so the request is in flight from the moment Start
        // returns.
        ++workers.active;
    }
    const std::string userAgent = "Ringfall/" + Application::version();
    std::thread([job = std::move(job), weak, userAgent] {
        Outcome out = Perform(job, userAgent);
        MainThreadQueue::Post([weak, out = std::move(out)] {
            if (auto r = weak.lock()) r->Finish(out);
        });
        // The count falls only after the outcome is posted, so a count of zero means every
        // worker's outcome has reached the queue.
        Workers& w = TheWorkers();
        {
            std::lock_guard lock(w.mutex);
            --w.active;
        }
        w.idle.notify_all();
    }).detach();
    return request;
}

void WebRequest::Finish(const Outcome& result) {
    outcome = result.result;
    status = result.status;
    body = result.body;
    errorText = result.error;
    // Comes last, since whoever is woken by completion reads the fields set above.
    Complete();
}

}  // namespace engine
