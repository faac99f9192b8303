#pragma once

#include <vector>

#include "engine/platform/PreferredLocale.h"

namespace engine {

// The user's preferred locales as SDL reports them, most preferred first (empty when SDL
// cannot tell). Needs no window: on Linux SDL reads LANG, then the list in LANGUAGE.
class SdlPreferredLocales {
public:
    static std::vector<PreferredLocale> Read();
};

}  // namespace engine
