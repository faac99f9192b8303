#include "engine/web/WebRequest.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "engine/core/Application.h"
#include "engine/web/CurlLibrary.h"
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
        stopping = true;
        std::unique_lock lock(mutex);
        idle.wait_for(lock, std::chrono::seconds(2), [this] { return active == 0; });
    }
};

Workers& TheWorkers() {
    static Workers workers;
    return workers;
}

std::size_t CollectBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* out = static_cast<std::string*>(user);
    const std::size_t n = size * count;
    // Returning less than given makes libcurl end the transfer with a write error.
    if (out->size() + n > WebRequest::MAX_BODY_BYTES) return 0;
    out->append(data, n);
    return n;
}

int KeepGoing(void*, curl_off_t, curl_off_t, curl_off_t, curl_off_t) { return TheWorkers().stopping ? 1 : 0; }

bool IsWebAddress(const std::string& url) {
    auto startsWith = [&](const char* prefix) { return url.rfind(prefix, 0) == 0; };
    if (!startsWith("https://") && !startsWith("http://")) return false;
    for (unsigned char c : url)
        if (c < 0x21 || c == 0x7f) return false;
    return true;
}

WebRequest::Outcome Perform(const WebRequest::Job& job, const std::string& userAgent) {
    WebRequest::Outcome out;
    // Loaded here, on the worker, so the game's start never waits for libcurl.
    const CurlLibrary* lib = CurlLibrary::Shared();
    if (!lib) {
        out.error = "libcurl is not available";
        return out;
    }
    void* curl = lib->easyInit();
    if (!curl) {
        out.error = "could not start a transfer";
        return out;
    }
    char errorBuffer[CURL_ERROR_SIZE] = {0};
    const long timeoutMs = std::max(1L, static_cast<long>(job.timeoutSec * 1000.0f));
    lib->easySetopt(curl, CURLOPT_URL, job.url.c_str());
    lib->easySetopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    lib->easySetopt(curl, CURLOPT_NOSIGNAL, 1L);
    lib->easySetopt(curl, CURLOPT_TIMEOUT_MS, timeoutMs);
    lib->easySetopt(curl, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
    lib->easySetopt(curl, CURLOPT_WRITEFUNCTION, CollectBody);
    lib->easySetopt(curl, CURLOPT_WRITEDATA, &out.body);
    lib->easySetopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
    lib->easySetopt(curl, CURLOPT_NOPROGRESS, 0L);
    lib->easySetopt(curl, CURLOPT_XFERINFOFUNCTION, KeepGoing);
    lib->easySetopt(curl, CURLOPT_USERAGENT, userAgent.c_str());
    void* headers = nullptr;
    if (job.post) {
        lib->easySetopt(curl, CURLOPT_POST, 1L);
        lib->easySetopt(curl, CURLOPT_POSTFIELDS, job.body.data());
        lib->easySetopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(job.body.size()));
        headers = lib->slistAppend(headers, ("Content-Type: " + job.contentType).c_str());
        lib->easySetopt(curl, CURLOPT_HTTPHEADER, headers);
    }

    const int code = lib->easyPerform(curl);
    if (code != CURLE_OK) {
        out.result = WebRequest::Result::ConnectionError;
        out.error = errorBuffer[0] ? errorBuffer : lib->easyStrerror(code);
        out.body.clear();
    } else {
        lib->easyGetinfo(curl, CURLINFO_RESPONSE_CODE, &out.status);
        if (out.status >= 200 && out.status < 300) {
            out.result = WebRequest::Result::Success;
        } else {
            out.result = WebRequest::Result::ProtocolError;
            out.error = "HTTP error " + std::to_string(out.status);
        }
    }
    if (headers) lib->slistFreeAll(headers);
    lib->easyCleanup(curl);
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
    std::weak_ptr<WebRequest> weak = request;
    if (!IsWebAddress(job.url)) {
        Outcome refused;
        refused.error = "only http and https addresses are sent";
        MainThreadQueue::Post([weak, refused] {
            if (auto r = weak.lock()) r->Finish(refused);
        });
        return request;
    }

    Workers& workers = TheWorkers();
    {
        std::lock_guard lock(workers.mutex);
        ++workers.active;
    }
    const std::string userAgent = "Ringfall/" + Application::version();
    std::thread([job = std::move(job), weak, userAgent] {
        Outcome out = Perform(job, userAgent);
        MainThreadQueue::Post([weak, out = std::move(out)] {
            if (auto r = weak.lock()) r->Finish(out);
        });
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
    Complete();
}

}  // namespace engine
