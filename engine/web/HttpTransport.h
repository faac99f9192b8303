#pragma once

#include <atomic>
#include <cstddef>
#include <string>

namespace engine {

// How a WebRequest reaches the network: one blocking exchange, run on the request's worker
// thread. The desktop sends it with libcurl (engine/backend/desktop/CurlHttpTransport); on
// Android the platform's HTTP client does, through the Java bridge (docs/android.md).
class HttpTransport {
public:
    struct Exchange {
        std::string url;  // http or https only; WebRequest has checked it
        bool post = false;
        std::string body;
        std::string contentType;
        float timeoutSec = 5.0f;
        std::string userAgent;
        std::size_t maxBodyBytes = 0;  // a longer answer fails the exchange
    };
    struct Answer {
        bool answered = false;  // false: no HTTP answer (no connection, time out, too long)
        long status = 0;
        std::string body;
        std::string error;  // why there is no answer
    };

    virtual ~HttpTransport() = default;
    // `stopping` turning true (the process is ending) asks the exchange to give up soon.
    virtual Answer Send(const Exchange& exchange, const std::atomic<bool>& stopping) const = 0;

    // This platform's transport; lives for the whole process.
    static const HttpTransport& Platform();
};

}  // namespace engine
