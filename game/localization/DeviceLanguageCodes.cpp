#include "game/localization/DeviceLanguageCodes.h"

#include <array>
#include <utility>

namespace game {

namespace {

// Some names (bengali, farsi, filipino, serbian, swahili, tamil, urdu, zulu) are not device
// languages the engine reports; their rows wait for a platform that does.
constexpr std::array<std::pair<std::string_view, std::string_view>, 34> LANGUAGE_CODES{{
    {"arabic", "ar"},        {"bengali", "bn-bd"}, {"chinese", "zh-cn"},   {"czech", "cs"},
    {"danish", "da"},        {"dutch", "nl"},      {"farsi", "fa"},        {"filipino", "tl"},
    {"french", "fr"},        {"german", "de"},     {"greek", "el"},        {"hebrew", "he"},
    {"hindi", "hi-in"},      {"hungarian", "hu"},  {"indonesian", "id"},   {"italian", "it"},
    {"japanese", "ja"},      {"korean", "ko"},     {"norwegian", "nb-no"}, {"polish", "pl"},
    {"portuguese", "pt-br"}, {"romanian", "ro"},   {"russian", "ru"},      {"serbian", "sr-latn-rs"},
    {"spanish", "es"},       {"swahili", "sw"},    {"swedish", "sv"},      {"tamil", "ta"},
    {"thai", "th"},          {"turkish", "tr"},    {"ukrainian", "uk"},    {"urdu", "ur"},
    {"vietnamese", "vi"},    {"zulu", "zu"},
}};

}  // namespace

std::optional<std::string_view> DeviceLanguageCodes::Find(std::string_view languageName) {
    for (const auto& [name, code] : LANGUAGE_CODES)
        if (name == languageName) return code;
    return std::nullopt;
}

std::string_view DeviceLanguageCodes::LanguagePart(std::string_view code) { return code.substr(0, code.find('-')); }

}  // namespace game
