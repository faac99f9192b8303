/*
 * Builds a locale and derives its culture from the code once, at construction.
 */
#include "sdk/localization/Locale.h"

namespace sdk {

// Members are initialised in declaration order, so identifierCode must stay declared before
// cultureInfo, which reads it.
Locale::Locale(std::string code, std::string displayName)
    : identifierCode(std::move(code)),
      name(std::move(displayName)),
      cultureInfo(CultureInfo::ForCode(identifierCode)) {}

}  // namespace sdk
