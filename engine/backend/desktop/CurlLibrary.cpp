/*
 * Loads libcurl with dlopen, resolves its functions into pointers and hands one started library to
 * all callers. Shared does the work under a mutex: it returns the remembered outcome, or finds the
 * chosen file among those opened before, or opens and starts it. SetSharedFile changes the file
 * and forgets the outcome, so the next Shared call looks again.
 */
#include "engine/backend/desktop/CurlLibrary.h"

#include <curl/curl.h>
#include <dlfcn.h>

#include <mutex>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

// The entry points are called through int and void* in place of libcurl's enums and handles.
static_assert(sizeof(CURLcode) == sizeof(int) && sizeof(CURLoption) == sizeof(int) && sizeof(CURLINFO) == sizeof(int));

namespace {

// `tried` with a null `library` means that the attempt for `file` failed; a non-null `library`
// points at an object owned by `opened`.
struct SharedState {
    std::mutex mutex;
    std::string file = CurlLibrary::DEFAULT_FILE;
    bool tried = false;
    const CurlLibrary* library = nullptr;
    // Never freed: a request may still be inside a library when another file is chosen, and
    // workers can outlive every other static at exit.
    std::vector<std::pair<std::string, std::unique_ptr<CurlLibrary>>> opened;
};

SharedState& State() {
    static SharedState* state = new SharedState;
    return *state;
}

// Fn is deduced from the member passed in, so the symbol takes exactly the type declared in the
// class.
template <typename Fn>
bool Resolve(void* handle, const char* name, Fn& out, const std::string& file) {
    out = reinterpret_cast<Fn>(dlsym(handle, name));
    if (!out) Log::Warning("WebRequest: " + file + " has no " + name + "; requests fail as if offline");
    return out != nullptr;
}

}  // namespace

std::unique_ptr<CurlLibrary> CurlLibrary::Open(const std::string& file) {
    // RTLD_NOW makes unresolved functions fail here and not at a later call; RTLD_LOCAL keeps the
    // library's symbols out of the lookups of others.
    void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        // dlerror clears its message when read, so it is called once and the result kept.
        const char* why = dlerror();
        Log::Warning("WebRequest: " + file + " cannot be loaded (" + (why ? why : "unknown error") +
                     "); requests fail as if offline");
        return nullptr;
    }
    // The constructor is private, out of reach of make_unique.
    std::unique_ptr<CurlLibrary> lib(new CurlLibrary);
    // The chain stops at the first missing symbol, which keeps it to one warning per file.
    const bool complete = Resolve(handle, "curl_global_init", lib->globalInit, file) &&
                          Resolve(handle, "curl_easy_init", lib->easyInit, file) &&
                          Resolve(handle, "curl_easy_setopt", lib->easySetopt, file) &&
                          Resolve(handle, "curl_easy_perform", lib->easyPerform, file) &&
                          Resolve(handle, "curl_easy_getinfo", lib->easyGetinfo, file) &&
                          Resolve(handle, "curl_easy_strerror", lib->easyStrerror, file) &&
                          Resolve(handle, "curl_easy_cleanup", lib->easyCleanup, file) &&
                          Resolve(handle, "curl_slist_append", lib->slistAppend, file) &&
                          Resolve(handle, "curl_slist_free_all", lib->slistFreeAll, file);
    if (!complete) return nullptr;
    return lib;
}

const CurlLibrary* CurlLibrary::Shared() {
    SharedState& s = State();
    // Held through loading and starting: of two workers making the first request together, one
    // loads and the other waits for the same result.
    std::lock_guard lock(s.mutex);
    if (s.tried) return s.library;
    // Set before the attempt, so a failure is remembered too and later calls return nullptr
    // without loading or logging again.
    s.tried = true;
    for (const auto& [file, started] : s.opened) {
        // Going from file A to B and back to A finds the first A here, with no second globalInit.
        if (file == s.file) return s.library = started.get();
    }
    std::unique_ptr<CurlLibrary> lib = Open(s.file);
    if (!lib) return nullptr;
    if (const int code = lib->globalInit(CURL_GLOBAL_DEFAULT); code != CURLE_OK) {
        Log::Warning("WebRequest: " + s.file + " failed to start (" + lib->easyStrerror(code) +
                     "); requests fail as if offline");
        return nullptr;
    }
    s.library = lib.get();
    // Moving the unique_ptr leaves the object where it is, so the pointer taken above stays good,
    // also when the vector grows.
    s.opened.emplace_back(s.file, std::move(lib));
    return s.library;
}

void CurlLibrary::SetSharedFile(const std::string& file) {
    SharedState& s = State();
    std::lock_guard lock(s.mutex);
    const std::string wanted = file.empty() ? DEFAULT_FILE : file;
    // Naming the current file again keeps its outcome, so this does not retry a failed load.
    if (wanted == s.file) return;
    s.file = wanted;
    s.tried = false;
    s.library = nullptr;
}

}  // namespace engine
