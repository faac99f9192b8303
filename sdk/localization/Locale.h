#pragma once

#include <optional>
#include <string>

#include "sdk/localization/CultureInfo.h"

namespace sdk {

// One locale of the package: its identifier code exactly as configured ("nb-no", "pt-br"),
// the name it is listed under, and its culture when the code names a two-letter language.
class Locale {
public:
    Locale(std::string code, std::string displayName);

    const std::string& code() const { return identifierCode; }
    const std::string& displayName() const { return name; }
    // Null when the package has no culture for the code.
    const CultureInfo* culture() const { return cultureInfo ? &*cultureInfo : nullptr; }

private:
    std::string identifierCode;
    std::string name;
    std::optional<CultureInfo> cultureInfo;
};

}  // namespace sdk
