#pragma once

#include <concepts>
#include <map>
#include <optional>
#include <string>
#include <variant>

#include "game/persistence/PrefsKeys.h"

namespace game {

// Typed settings (the volume multipliers) kept in the preferences store as text under
// PREFS_PREFIX + name. The registry loads once, on first use, and lives for the process.
class GameSettingsPrefs {
public:
    static constexpr const char* PREFS_PREFIX = PrefsKeys::SETTINGS_PREFIX;

    // The types a setting can be registered with.
    using Value = std::variant<int, float, std::string>;
    template <typename T>
    static constexpr bool IS_SETTING_TYPE =
        std::same_as<T, int> || std::same_as<T, float> || std::same_as<T, std::string>;

    // The current value; an unregistered name (or another type than registered) logs and gives T{}.
    template <typename T>
    requires IS_SETTING_TYPE<T>
    static T Get(const std::string& name) {
        const Value* value = Find(name);
        if (!value) return T{};
        if (const T* typed = std::get_if<T>(value)) return *typed;
        LogWrongType(name);
        return T{};
    }

    // The stored text of the setting converted to the type of sample; nothing when the name is
    // unregistered (logged), the text absent or empty, or it does not parse.
    template <typename T>
    requires IS_SETTING_TYPE<T>
    static std::optional<T> Get(const std::string& name, const T& sample) {
        std::optional<Value> value = ReadStored(name, Value(sample));
        if (!value) return std::nullopt;
        return std::get<T>(*value);
    }

    // Changes the value and writes its text form to the store (no Save). An unregistered
    // name, or another type than registered, logs and changes nothing.
    template <typename T>
    requires IS_SETTING_TYPE<T>
    static void Set(const std::string& name, const T& value) { Store(name, Value(value)); }

    // The text a value is stored as: floats as shortest round-trip plain decimals ("1", "0.5").
    static std::string ToText(const Value& value);
    // Parses text of the sample's type; nothing when the whole text is not a value of that type.
    static std::optional<Value> FromText(const std::string& text, const Value& sample);

    // Forgets the registry so the next use loads it again from the store.
    static void ResetForTests();

private:
    static std::map<std::string, Value>& Settings();
    static const Value* Find(const std::string& name);
    static std::optional<Value> ReadStored(const std::string& name, const Value& sample);
    static void Store(const std::string& name, const Value& value);
    static void LogWrongType(const std::string& name);
};

}  // namespace game
