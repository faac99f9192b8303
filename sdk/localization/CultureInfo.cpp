/*
 * Takes the part of a locale code before the first '-' or '_' and accepts it only as two letters,
 * lower-cased, so "PT_br" gives "pt".
 */
#include "sdk/localization/CultureInfo.h"

#include <cctype>

namespace sdk {

std::optional<CultureInfo> CultureInfo::ForCode(std::string_view code) {
    const std::string_view first = code.substr(0, code.find_first_of("-_"));
    if (first.size() != 2) return std::nullopt;
    CultureInfo info;
    for (char c : first) {
        if (!std::isalpha(static_cast<unsigned char>(c))) return std::nullopt;
        info.twoLetterISOLanguageName.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
    return info;
}

}  // namespace sdk
