#pragma once

#include <cstdint>
#include <string>

namespace engine {

// Names an object living on the bridge's host side (an activity, a system service).
// Id 0 is the null object.
struct JavaHandle {
    std::string className;
    std::int64_t id = 0;

    bool IsNull() const { return id == 0; }
    bool operator==(const JavaHandle&) const = default;
};

}  // namespace engine
