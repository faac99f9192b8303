#pragma once

#include <string>

namespace sdk {

// What the consent SDK reports when an update, a load or a show fails.
struct FormError {
    int errorCode = 0;
    std::string message;
};

}  // namespace sdk
