/*
 * Keeps the package's state in one function-local object that the static methods read and change.
 * The first InitializationOperation call runs Load, which fills the locale list, the English table
 * and one table slot for each locale, and completes the operation before returning. A lookup then
 * turns a Locale pointer into its position in the list, reads the table at that position and falls
 * back to English, then to the key. UseLocales and Reset undo the initialization, so the next
 * InitializationOperation call loads again.
 */
#include "sdk/localization/LocalizationSettings.h"

#include <cctype>
#include <optional>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "sdk/localization/StringTable.h"

using engine::Log;

namespace sdk {

namespace {

constexpr const char* LOCALES_FILE = LocalizationSettings::LOCALES_FILE;
constexpr const char* ENGLISH_FILE = LocalizationSettings::ENGLISH_FILE;

struct State {
    std::optional<std::vector<Locale>> configured;
    // AvailableLocales and SelectedLocale hand out references and pointers into this vector, so
    // clearing or refilling it invalidates the Locale pointers callers still hold.
    std::vector<Locale> locales;
    std::vector<std::optional<StringTable>> tables;  // parallel to locales; none = English
    StringTable english;
    int selected = -1;
    std::shared_ptr<engine::AsyncOperation> operation;
    engine::Event<const Locale*> changed;
    std::set<std::string> warnedKeys;
};

State& Shared() {
    static State state;
    return state;
}

std::string Lowered(const std::string& text) {
    std::string out = text;
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::vector<Locale> EnglishOnly() { return {Locale("en", "English")}; }

// Accepts the file whole or not at all: one bad entry throws, the entries read so far are
// discarded and the list becomes English alone. The result is therefore never empty.
std::vector<Locale> ReadLocaleList() {
    const engine::FileRead file = engine::Assets::Read(LOCALES_FILE);
    if (!file) {
        Log::Error(std::string("Localization: cannot read ") + LOCALES_FILE + ": " + file.Error() + "; English only");
        return EnglishOnly();
    }
    const std::string text = file.Text();
    std::vector<Locale> locales;
    try {
        const nlohmann::json root = nlohmann::json::parse(text);
        const nlohmann::json& list = root.at("locales");
        if (!list.is_array() || list.empty()) throw std::runtime_error("\"locales\" must be a non-empty array");
        std::set<std::string> seen;
        for (size_t i = 0; i < list.size(); ++i) {
            const nlohmann::json& entry = list[i];
            const std::string where = "locales[" + std::to_string(i) + "]";
            if (!entry.is_object() || !entry.contains("code") || !entry["code"].is_string() ||
                entry["code"].get<std::string>().empty())
                throw std::runtime_error(where + ".code must be a non-empty text");
            if (!entry.contains("name") || !entry["name"].is_string())
                throw std::runtime_error(where + ".name must be a text");
            const std::string code = entry["code"].get<std::string>();
            // Compared in lower case because Load builds the table's file name from the lowered
            // code: "pt-BR" after "pt-br" would name the same file.
            if (!seen.insert(Lowered(code)).second) throw std::runtime_error(where + ".code repeats \"" + code + "\"");
            locales.emplace_back(code, entry["name"].get<std::string>());
        }
    } catch (const nlohmann::json::parse_error& e) {
        // The byte offset only: the parser's own message quotes the bad bytes, raw.
        Log::Error(std::string("Localization: ") + LOCALES_FILE + ": not valid JSON (syntax error at byte " +
                   std::to_string(e.byte) + "); English only");
        return EnglishOnly();
    } catch (const std::exception& e) {
        Log::Error(std::string("Localization: ") + LOCALES_FILE + ": " + e.what() + "; English only");
        return EnglishOnly();
    }
    return locales;
}

// English is read before the other tables because each of them is compared with it. Each locale
// adds exactly one slot, even when its table fails to load, which keeps tables parallel to
// locales.
void Load(State& s) {
    const bool fromFile = !s.configured;
    s.locales = fromFile ? ReadLocaleList() : *s.configured;
    // An unreadable en.json leaves an empty table; MissingKeys then has nothing to look for and no
    // missing-key warnings appear.
    s.english = StringTable::Load(ENGLISH_FILE).value_or(StringTable{});
    s.tables.clear();
    s.tables.reserve(s.locales.size());
    for (const Locale& locale : s.locales) {
        const std::string code = Lowered(locale.code());
        if (code == "en") {
            s.tables.emplace_back(std::nullopt);
            continue;
        }
        const std::string file = "Localization/" + code + ".json";
        // Only a list set through UseLocales makes an absent file quiet; a locale from
        // Locales.json without its file is logged as an error.
        std::optional<StringTable> table = StringTable::Load(file, !fromFile);
        if (table) {
            for (const std::string& key : table->MissingKeys(s.english))
                Log::Warning("Localization: " + file + " has no \"" + key + "\"; English used");
        }
        s.tables.push_back(std::move(table));
    }
}

// Compares addresses, not codes: a copy of an available locale is not found and gives -1.
int IndexOf(const State& s, const Locale* locale) {
    for (size_t i = 0; i < s.locales.size(); ++i)
        if (&s.locales[i] == locale) return static_cast<int>(i);
    return -1;
}

}  // namespace

std::shared_ptr<engine::AsyncOperation> LocalizationSettings::InitializationOperation() {
    State& s = Shared();
    if (!s.operation) {
        // Stored before loading and completed after it. Later calls return this same operation
        // without reading the files again.
        s.operation = std::make_shared<engine::AsyncOperation>();
        Load(s);
        s.operation->Complete();
    }
    return s.operation;
}

bool LocalizationSettings::IsInitialized() {
    const State& s = Shared();
    return s.operation && s.operation->isDone();
}

const std::vector<Locale>& LocalizationSettings::AvailableLocales() {
    static const std::vector<Locale> none;
    return IsInitialized() ? Shared().locales : none;
}

const Locale* LocalizationSettings::SelectedLocale() {
    const State& s = Shared();
    if (!IsInitialized() || s.selected < 0 || s.selected >= static_cast<int>(s.locales.size())) return nullptr;
    return &s.locales[static_cast<size_t>(s.selected)];
}

// Null clears the selection. Before initialization the list is empty, so a non-null locale is
// refused with the warning.
void LocalizationSettings::SetSelectedLocale(const Locale* locale) {
    State& s = Shared();
    const int index = locale ? IndexOf(s, locale) : -1;
    if (locale && index < 0) {
        Log::Warning("Localization: '" + locale->code() + "' is not one of the available locales; selection unchanged");
        return;
    }
    if (index == s.selected) return;
    // Set before the event is raised, so a listener that asks for a text already gets the new
    // language.
    s.selected = index;
    s.changed.Raise(SelectedLocale());
}

engine::Event<const Locale*>& LocalizationSettings::SelectedLocaleChanged() { return Shared().changed; }

std::string LocalizationSettings::GetLocalizedString(const std::string& key) {
    return GetLocalizedString(key, SelectedLocale());
}

// A null locale, or one outside the list, gives index -1 and goes straight to the English table.
std::string LocalizationSettings::GetLocalizedString(const std::string& key, const Locale* locale) {
    State& s = Shared();
    const int index = locale ? IndexOf(s, locale) : -1;
    if (index >= 0) {
        if (const std::optional<StringTable>& table = s.tables[static_cast<size_t>(index)])
            if (const std::string* text = table->Find(key)) return *text;
    }
    if (const std::string* text = s.english.Find(key)) return *text;
    if (s.warnedKeys.insert(key).second) Log::Warning("Localization: no text for \"" + key + "\" in any table");
    return key;
}

// Listeners, the English table and the warned keys stay; the selection goes back to none without
// raising the event.
void LocalizationSettings::UseLocales(std::vector<Locale> locales) {
    State& s = Shared();
    s.configured = std::move(locales);
    s.operation.reset();
    s.locales.clear();
    s.tables.clear();
    s.selected = -1;
}

void LocalizationSettings::Reset() {
    State& s = Shared();
    s.configured.reset();
    s.operation.reset();
    s.locales.clear();
    s.tables.clear();
    s.english = StringTable{};
    s.selected = -1;
    s.changed.Clear();
    s.warnedKeys.clear();
}

}  // namespace sdk
