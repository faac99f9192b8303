#pragma once

#include <memory>
#include <string>

namespace engine {

// libcurl, opened at run time on the first request (on a worker thread), so the dozens of
// libraries it brings (TLS, Kerberos, LDAP, SSH...) are not loaded while the game starts.
// The members are libcurl's own entry points; the codes and options libcurl declares as
// enums travel as int, handles and lists as void*. Only CurlHttpTransport.cpp calls them.
class CurlLibrary {
public:
    static constexpr const char* DEFAULT_FILE = "libcurl.so.4";

    // The library the requests use, opened and started (curl_global_init) on the first call;
    // nullptr when it cannot be loaded, logged once per file. Any thread; the result stays
    // valid for the whole process.
    static const CurlLibrary* Shared();
    // Which file Shared() opens from now on (DEFAULT_FILE unless changed); "" means DEFAULT_FILE.
    // A library opened before stays loaded for the requests still using it.
    static void SetSharedFile(const std::string& file);

    // Opens `file` and resolves every entry point; nullptr (and one warning) when the file or
    // a symbol is missing. Does not start the library.
    static std::unique_ptr<CurlLibrary> Open(const std::string& file);

    // The library itself stays loaded: libcurl's TLS libraries do not all survive unloading.
    ~CurlLibrary() = default;
    CurlLibrary(const CurlLibrary&) = delete;
    CurlLibrary& operator=(const CurlLibrary&) = delete;

    int (*globalInit)(long flags) = nullptr;
    void* (*easyInit)() = nullptr;
    int (*easySetopt)(void* easy, int option, ...) = nullptr;
    int (*easyPerform)(void* easy) = nullptr;
    int (*easyGetinfo)(void* easy, int info, ...) = nullptr;
    const char* (*easyStrerror)(int code) = nullptr;
    void (*easyCleanup)(void* easy) = nullptr;
    void* (*slistAppend)(void* list, const char* text) = nullptr;
    void (*slistFreeAll)(void* list) = nullptr;

private:
    CurlLibrary() = default;
};

}  // namespace engine
