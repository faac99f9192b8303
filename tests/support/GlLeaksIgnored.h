#pragma once

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#define RINGFALL_GL_LEAKS_IGNORED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/lsan_interface.h>
#define RINGFALL_GL_LEAKS_IGNORED 1
#endif
#endif

namespace testsupport {

// The GL driver keeps small allocations of its own for the life of the process: leak
// detection ignores what is allocated while a GL test runs (everything else stays checked).
class GlLeaksIgnored {
public:
    GlLeaksIgnored() {
#ifdef RINGFALL_GL_LEAKS_IGNORED
        __lsan_disable();
#endif
    }
    ~GlLeaksIgnored() {
#ifdef RINGFALL_GL_LEAKS_IGNORED
        __lsan_enable();
#endif
    }
};

}  // namespace testsupport
