#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The device language as the engine reports it. The game uses a member's English name
// in lower case ("chinesesimplified"), so the names below are part of the contract.
enum class SystemLanguage {
    Afrikaans,
    Arabic,
    Basque,
    Belarusian,
    Bulgarian,
    Catalan,
    Chinese,
    Czech,
    Danish,
    Dutch,
    English,
    Estonian,
    Faroese,
    Finnish,
    French,
    German,
    Greek,
    Hebrew,
    Hungarian,
    Icelandic,
    Indonesian,
    Italian,
    Japanese,
    Korean,
    Latvian,
    Lithuanian,
    Norwegian,
    Polish,
    Portuguese,
    Romanian,
    Russian,
    SerboCroatian,
    Slovak,
    Slovenian,
    Spanish,
    Swedish,
    Thai,
    Turkish,
    Ukrainian,
    Vietnamese,
    ChineseSimplified,
    ChineseTraditional,
    Hindi,
    Unknown
};

// The member's English name as written above ("ChineseSimplified").
std::string_view SystemLanguageName(SystemLanguage language);
// The name in lower case ("chinesesimplified"), as the localization rules compare it.
std::string SystemLanguageLowerName(SystemLanguage language);
// A member by its name in any letter case; nothing for a name the enumeration lacks.
std::optional<SystemLanguage> SystemLanguageFromName(std::string_view name);

}  // namespace engine
