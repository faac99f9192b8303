/*
 * Carries out one HTTP exchange as a blocking libcurl transfer on the calling thread. Send takes
 * the shared library, sets up a fresh easy handle and performs it. During easyPerform libcurl
 * calls back into CollectBody with each piece of the body and into KeepGoing to learn whether to
 * stop. Both get their data as void pointers into Send's own locals and arguments, which therefore
 * have to live until the transfer returns.
 */
#include "engine/backend/desktop/CurlHttpTransport.h"

#include <curl/curl.h>

#include <algorithm>

#include "engine/backend/desktop/CurlLibrary.h"

namespace engine {

namespace {

struct Collected {
    std::string* body;
    std::size_t maxBytes;
};

// The limit is inclusive: with maxBytes 10 and 8 bytes held, 2 more are kept and 3 end the
// transfer.
std::size_t CollectBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* out = static_cast<Collected*>(user);
    const std::size_t n = size * count;
    // Returning less than given makes libcurl end the transfer with a write error.
    if (out->body->size() + n > out->maxBytes) return 0;
    out->body->append(data, n);
    return n;
}

// A non-zero result makes libcurl abort the transfer, so a stop request takes effect at the next
// progress call.
int KeepGoing(void* stopping, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<const std::atomic<bool>*>(stopping)->load() ? 1 : 0;
}

}  // namespace

const HttpTransport& HttpTransport::Platform() {
    static const CurlHttpTransport transport;
    return transport;
}

HttpTransport::Answer CurlHttpTransport::Send(const Exchange& exchange, const std::atomic<bool>& stopping) const {
    Answer out;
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
    Collected collected{&out.body, exchange.maxBodyBytes};
    // libcurl reads a timeout of 0 as no limit, so anything below a millisecond is raised to 1:
    // 2.5 s gives 2500, 0.0004 s gives 1.
    const long timeoutMs = std::max(1L, static_cast<long>(exchange.timeoutSec * 1000.0f));
    lib->easySetopt(curl, CURLOPT_URL, exchange.url.c_str());
    // A URL of another scheme, such as file:, fails instead of being opened.
    lib->easySetopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // Keeps libcurl from using signals for its timeouts, which does not suit a process with
    // several threads.
    lib->easySetopt(curl, CURLOPT_NOSIGNAL, 1L);
    lib->easySetopt(curl, CURLOPT_TIMEOUT_MS, timeoutMs);
    lib->easySetopt(curl, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
    lib->easySetopt(curl, CURLOPT_WRITEFUNCTION, CollectBody);
    lib->easySetopt(curl, CURLOPT_WRITEDATA, &collected);
    lib->easySetopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
    // libcurl calls the progress function only when NOPROGRESS is 0.
    lib->easySetopt(curl, CURLOPT_NOPROGRESS, 0L);
    lib->easySetopt(curl, CURLOPT_XFERINFOFUNCTION, KeepGoing);
    lib->easySetopt(curl, CURLOPT_XFERINFODATA, const_cast<std::atomic<bool>*>(&stopping));
    lib->easySetopt(curl, CURLOPT_USERAGENT, exchange.userAgent.c_str());
    void* headers = nullptr;
    if (exchange.post) {
        lib->easySetopt(curl, CURLOPT_POST, 1L);
        // libcurl keeps this pointer without copying the body; the explicit size lets the body
        // contain zero bytes.
        lib->easySetopt(curl, CURLOPT_POSTFIELDS, exchange.body.data());
        lib->easySetopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(exchange.body.size()));
        headers = lib->slistAppend(headers, ("Content-Type: " + exchange.contentType).c_str());
        lib->easySetopt(curl, CURLOPT_HTTPHEADER, headers);
    }

    const int code = lib->easyPerform(curl);
    if (code != CURLE_OK) {
        // The buffer stays empty when libcurl has no detail to give; the general text for the code
        // stands in.
        out.error = errorBuffer[0] ? errorBuffer : lib->easyStrerror(code);
        // Drops the part that arrived before the failure.
        out.body.clear();
    } else {
        // Any HTTP status counts as answered, 404 and 500 included; only a failed transfer does
        // not.
        out.answered = true;
        lib->easyGetinfo(curl, CURLINFO_RESPONSE_CODE, &out.status);
    }
    // The handle refers to the list without owning it, so it is freed only after the transfer.
    if (headers) lib->slistFreeAll(headers);
    lib->easyCleanup(curl);
    return out;
}

}  // namespace engine
