#pragma once

#include <string>

namespace engine {

// One of the user's preferred locales as the platform lists them: an ISO 639 language
// ("pt") and, when the platform gives one, an ISO 3166 country ("BR").
struct PreferredLocale {
    std::string language;
    std::string country;
};

}  // namespace engine
