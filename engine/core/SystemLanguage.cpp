/*
 * Converts between language values and their English names through one table indexed by the enum
 * value. Both directions read that table, so a lower-case name converts back to the member it came
 * from.
 */
#include "engine/core/SystemLanguage.h"

#include <array>
#include <cctype>

namespace engine {

namespace {

// The order must match the enumeration member for member, and Unknown must stay last because it
// doubles as the fallback.
constexpr std::array<std::string_view, 44> NAMES{
    "Afrikaans",  "Arabic",   "Basque",  "Belarusian",    "Bulgarian",  "Catalan",           "Chinese",
    "Czech",      "Danish",   "Dutch",   "English",       "Estonian",   "Faroese",           "Finnish",
    "French",     "German",   "Greek",   "Hebrew",        "Hungarian",  "Icelandic",         "Indonesian",
    "Italian",    "Japanese", "Korean",  "Latvian",       "Lithuanian", "Norwegian",         "Polish",
    "Portuguese", "Romanian", "Russian", "SerboCroatian", "Slovak",     "Slovenian",         "Spanish",
    "Swedish",    "Thai",     "Turkish", "Ukrainian",     "Vietnamese", "ChineseSimplified", "ChineseTraditional",
    "Hindi",      "Unknown"};

// Catches a missing or extra entry at compile time, but not two entries swapped.
static_assert(NAMES.size() == static_cast<size_t>(SystemLanguage::Unknown) + 1);

// std::tolower is undefined for negative values other than EOF, hence the unsigned cast.
char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

}  // namespace

std::string_view SystemLanguageName(SystemLanguage language) {
    const auto index = static_cast<size_t>(language);
    // A negative value wraps to a huge index and so also gets the fallback.
    return index < NAMES.size() ? NAMES[index] : NAMES.back();
}

std::string SystemLanguageLowerName(SystemLanguage language) {
    std::string name(SystemLanguageName(language));
    for (char& c : name) c = Lower(c);
    return name;
}

std::optional<SystemLanguage> SystemLanguageFromName(std::string_view name) {
    for (size_t i = 0; i < NAMES.size(); ++i) {
        const std::string_view candidate = NAMES[i];
        // Equal lengths keep k inside both strings below.
        if (candidate.size() != name.size()) continue;
        bool same = true;
        for (size_t k = 0; k < name.size() && same; ++k) same = Lower(candidate[k]) == Lower(name[k]);
        if (same) return static_cast<SystemLanguage>(i);
    }
    return std::nullopt;
}

}  // namespace engine
