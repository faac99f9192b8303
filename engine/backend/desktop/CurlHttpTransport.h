#pragma once

#include "engine/web/HttpTransport.h"

namespace engine {

// The desktop's transport: libcurl, opened at run time on the first exchange (CurlLibrary).
class CurlHttpTransport : public HttpTransport {
public:
    Answer Send(const Exchange& exchange, const std::atomic<bool>& stopping) const override;
};

}  // namespace engine
