/*
 * Works out one language from an override or the platform's locale list, and keeps both in a
 * single shared state. Current consults the override first, then the cached result, and only then
 * the source. FromLocale turns a language code into a member through a table, with Chinese split
 * by script or region, and Parse reuses it for typed text.
 */
#include "engine/platform/DeviceLanguage.h"

#include <array>
#include <cctype>
#include <string>
#include <utility>

namespace engine {

namespace {

struct State {
    std::optional<SystemLanguage> override;
    DeviceLanguage::LocalesSource source;
    // Empty means not read yet, while a held Unknown means the list was read without a match, so
    // the source is not asked again.
    std::optional<SystemLanguage> fromPlatform;
};

// A function-local static is built on first use, so it is ready even for a caller that runs during
// static initialisation.
State& Shared() {
    static State state;
    return state;
}

std::string Lowered(std::string_view text) {
    std::string out(text);
    // std::tolower needs a value in the unsigned char range; passing a negative char would be
    // undefined behaviour.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

using L = SystemLanguage;
// Codes are lower case because FromLocale compares them with lowered text. Several codes may share
// a member, such as "iw" and "he" for Hebrew.
constexpr std::array<std::pair<std::string_view, L>, 49> LANGUAGES{{
    {"af", L::Afrikaans},     {"ar", L::Arabic},        {"eu", L::Basque},        {"be", L::Belarusian},
    {"bg", L::Bulgarian},     {"ca", L::Catalan},       {"cs", L::Czech},         {"da", L::Danish},
    {"nl", L::Dutch},         {"en", L::English},       {"et", L::Estonian},      {"fo", L::Faroese},
    {"fi", L::Finnish},       {"fr", L::French},        {"de", L::German},        {"el", L::Greek},
    {"he", L::Hebrew},        {"iw", L::Hebrew},        {"hu", L::Hungarian},     {"is", L::Icelandic},
    {"id", L::Indonesian},    {"in", L::Indonesian},    {"it", L::Italian},       {"ja", L::Japanese},
    {"ko", L::Korean},        {"lv", L::Latvian},       {"lt", L::Lithuanian},    {"nb", L::Norwegian},
    {"nn", L::Norwegian},     {"no", L::Norwegian},     {"pl", L::Polish},        {"pt", L::Portuguese},
    {"ro", L::Romanian},      {"mo", L::Romanian},      {"ru", L::Russian},       {"sh", L::SerboCroatian},
    {"sr", L::SerboCroatian}, {"hr", L::SerboCroatian}, {"bs", L::SerboCroatian}, {"sk", L::Slovak},
    {"sl", L::Slovenian},     {"es", L::Spanish},       {"sv", L::Swedish},       {"th", L::Thai},
    {"tr", L::Turkish},       {"uk", L::Ukrainian},     {"vi", L::Vietnamese},    {"hi", L::Hindi},
    {"zh", L::Chinese},
}};

// Chinese is told apart by script or region: Hans/CN/SG simplified, Hant/TW/HK/MO traditional.
SystemLanguage ChineseVariant(std::string_view region) {
    const std::string r = Lowered(region);
    if (r == "hans" || r == "cn" || r == "sg") return L::ChineseSimplified;
    if (r == "hant" || r == "tw" || r == "hk" || r == "mo") return L::ChineseTraditional;
    return L::Chinese;
}

}  // namespace

SystemLanguage DeviceLanguage::Current() {
    State& state = Shared();
    if (state.override) return *state.override;
    if (!state.fromPlatform) {
        SystemLanguage found = L::Unknown;
        if (state.source) {
            for (const PreferredLocale& locale : state.source()) {
                found = FromLocale(locale.language, locale.country);
                // Locales without a member are passed over, so the first supported one in the list
                // wins.
                if (found != L::Unknown) break;
            }
        }
        state.fromPlatform = found;
    }
    return *state.fromPlatform;
}

void DeviceLanguage::SetOverride(std::optional<SystemLanguage> language) { Shared().override = language; }

std::optional<SystemLanguage> DeviceLanguage::Override() { return Shared().override; }

void DeviceLanguage::SetLocalesSource(LocalesSource source) {
    Shared().source = std::move(source);
    // Clears the cached language but leaves the override, which still wins in Current.
    Shared().fromPlatform.reset();
}

SystemLanguage DeviceLanguage::FromLocale(std::string_view language, std::string_view country) {
    const std::string lang = Lowered(language);
    for (const auto& [code, member] : LANGUAGES) {
        if (code != lang) continue;
        return member == L::Chinese ? ChineseVariant(country) : member;
    }
    return L::Unknown;
}

std::optional<SystemLanguage> DeviceLanguage::Parse(std::string_view text) {
    if (std::optional<SystemLanguage> byName = SystemLanguageFromName(text)) return byName;
    const size_t cut = text.find_first_of("-_");
    const std::string_view language = text.substr(0, cut);
    if (language.size() < 2 || language.size() > 3) return std::nullopt;
    SystemLanguage member = FromLocale(language, {});
    if (member == L::Unknown) return std::nullopt;
    // FromLocale was given no country above, so the later subtags settle the Chinese variant.
    // Other languages ignore theirs: "pt-BR" gives Portuguese.
    if (member == L::Chinese && cut != std::string_view::npos) {
        // "zh-Hant-HK": the first subtag that names a variant decides.
        std::string_view rest = text.substr(cut + 1);
        while (!rest.empty() && member == L::Chinese) {
            const size_t next = rest.find_first_of("-_");
            // An unrecognised subtag yields Chinese, which keeps the loop going: "zh-Latn-TW"
            // passes over "Latn" and ends at "TW" as ChineseTraditional.
            member = ChineseVariant(rest.substr(0, next));
            rest = next == std::string_view::npos ? std::string_view{} : rest.substr(next + 1);
        }
    }
    return member;
}

}  // namespace engine
