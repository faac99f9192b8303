#pragma once

#include <string>
#include <variant>

#include "engine/platform/JavaHandle.h"

namespace engine {

// An argument or result crossing the bridge; monostate is "void" or "null".
using JavaValue = std::variant<std::monostate, bool, int, long long, float, double, std::string, JavaHandle>;

}  // namespace engine
