/*
 * Keeps a registry of named, typed settings in memory, backed by text in the preferences store.
 * The first use fills it with defaults and then replaces those whose stored text parses. The value
 * registered for a name fixes its type: a write must hold the same variant alternative before it
 * reaches the registry and then the store.
 */
#include "game/persistence/GameSettingsPrefs.h"

#include <charconv>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"

namespace game {

namespace {

constexpr const char* UNKNOWN_KEY_ERROR = "[GameSettings]: Unknown setting key!";

// Kept apart from the map inside Settings(), so that ResetForTests can force a reload by clearing
// it.
bool loaded = false;

template <typename Number>
std::optional<GameSettingsPrefs::Value> ParseNumber(const std::string& text) {
    Number number{};
    const char* end = text.data() + text.size();
    // from_chars ignores the locale, so a decimal comma setting cannot change what is read.
    const auto [ptr, ec] = std::from_chars(text.data(), end, number);
    // The whole text has to be consumed: for an int, "12px" stops at 'p' and is refused, as is
    // "0.5" at the point. A number outside the type's range sets ec.
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return GameSettingsPrefs::Value(number);
}

std::optional<GameSettingsPrefs::Value> ReadText(const std::string& name, const GameSettingsPrefs::Value& sample) {
    const std::optional<std::string> text = engine::PlayerPrefs::FindString(GameSettingsPrefs::PREFS_PREFIX + name);
    if (!text || text->empty()) return std::nullopt;
    // Text that does not parse (the game never writes any) leaves the default in place.
    return GameSettingsPrefs::FromText(*text, sample);
}

}  // namespace

std::map<std::string, GameSettingsPrefs::Value>& GameSettingsPrefs::Settings() {
    static std::map<std::string, Value> settings;
    if (!loaded) {
        loaded = true;
        settings.clear();
        // These defaults also fix each setting's type; ReadText parses the stored text to match.
        settings.emplace("music", Value(1.0f));
        settings.emplace("sound", Value(1.0f));
        // A snapshot of the names, so entries can be replaced while walking them.
        std::vector<std::string> names;
        for (const auto& entry : settings) names.push_back(entry.first);
        for (const std::string& name : names) {
            std::optional<Value> stored = ReadText(name, settings.at(name));
            if (stored) settings.at(name) = std::move(*stored);
        }
    }
    return settings;
}

const GameSettingsPrefs::Value* GameSettingsPrefs::Find(const std::string& name) {
    auto& settings = Settings();
    const auto it = settings.find(name);
    if (it == settings.end()) {
        engine::Log::Error(UNKNOWN_KEY_ERROR);
        return nullptr;
    }
    return &it->second;
}

// Reads the store rather than the registry, and the type comes from the sample, not from the
// registered value.
std::optional<GameSettingsPrefs::Value> GameSettingsPrefs::ReadStored(const std::string& name, const Value& sample) {
    if (!Settings().contains(name)) {
        engine::Log::Error(UNKNOWN_KEY_ERROR);
        return std::nullopt;
    }
    return ReadText(name, sample);
}

void GameSettingsPrefs::Store(const std::string& name, const Value& value) {
    auto& settings = Settings();
    const auto it = settings.find(name);
    if (it == settings.end()) {
        engine::Log::Error(UNKNOWN_KEY_ERROR);
        return;
    }
    // The variant index stands for the type, so Set<int>("music", 1) is refused: int has index 0,
    // the registered float index 1.
    if (it->second.index() != value.index()) {
        LogWrongType(name);
        return;
    }
    it->second = value;
    engine::PlayerPrefs::SetString(PREFS_PREFIX + name, ToText(value));
}

void GameSettingsPrefs::LogWrongType(const std::string& name) {
    engine::Log::Error("[GameSettings]: Wrong type for setting key " + name);
}

std::string GameSettingsPrefs::ToText(const Value& value) {
    if (const std::string* text = std::get_if<std::string>(&value)) return *text;
    // Enough for the longest fixed-notation float (the smallest denormal needs 45 decimals).
    char buffer[64];
    std::to_chars_result result{};
    if (const float* f = std::get_if<float>(&value)) {
        // Fixed, not scientific: plain decimal text, and still the shortest that reads back exactly.
        result = std::to_chars(buffer, buffer + sizeof buffer, *f, std::chars_format::fixed);
    } else {
        result = std::to_chars(buffer, buffer + sizeof buffer, std::get<int>(value));
    }
    if (result.ec != std::errc()) return {};
    return std::string(buffer, result.ptr);
}

// The result holds the same alternative as the sample, which the typed Get relies on when it calls
// std::get<T>.
std::optional<GameSettingsPrefs::Value> GameSettingsPrefs::FromText(const std::string& text, const Value& sample) {
    if (std::holds_alternative<std::string>(sample)) return Value(text);
    if (std::holds_alternative<float>(sample)) return ParseNumber<float>(text);
    return ParseNumber<int>(text);
}

// Entries stay in the map until the next Settings() call clears and refills them.
void GameSettingsPrefs::ResetForTests() { loaded = false; }

}  // namespace game
