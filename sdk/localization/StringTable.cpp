/*
 * Turns a JSON file into a map of key to text plus the list of keys in file order, and fills
 * placeholders in texts. Load reads the file and passes its text to Parse, which gives up the
 * whole table on the first bad entry, so the caller falls back to English for the locale as a
 * whole. MissingKeys compares a parsed table with a reference, while Format needs no table.
 */
#include "sdk/localization/StringTable.h"

#include <nlohmann/json.hpp>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"

using engine::Log;

namespace sdk {

std::optional<StringTable> StringTable::Load(const std::string& assetPath, bool quietIfAbsent) {
    const engine::FileRead file = engine::Assets::Read(assetPath);
    if (!file) {
        if (!quietIfAbsent || !file.Missing())
            Log::Error("Localization: cannot read " + assetPath + ": " + file.Error() + "; English used");
        return std::nullopt;
    }
    return Parse(file.Text(), assetPath);
}

std::optional<StringTable> StringTable::Parse(std::string_view json, const std::string& fileName) {
    // ordered_json keeps the keys in file order, where plain nlohmann::json would sort them;
    // MissingKeys reports in that order.
    nlohmann::ordered_json root;
    try {
        root = nlohmann::ordered_json::parse(json);
    } catch (const nlohmann::json::parse_error& e) {
        // The byte offset only: the parser's own message quotes the bad bytes, raw.
        Log::Error("Localization: " + fileName + " is not valid JSON (syntax error at byte " + std::to_string(e.byte) +
                   "); English used");
        return std::nullopt;
    } catch (const nlohmann::json::exception& e) {
        Log::Error("Localization: " + fileName + " is not valid JSON (" + e.what() + "); English used");
        return std::nullopt;
    }
    if (!root.is_object()) {
        Log::Error("Localization: " + fileName + " must hold an object of key to text; English used");
        return std::nullopt;
    }
    StringTable table;
    for (const auto& [key, value] : root.items()) {
        // Tested before the "meta." prefix, so a "meta.review" that is not a string also refuses
        // the table.
        if (!value.is_string()) {
            // Quoted as JSON, so a control character in the key cannot break the log line.
            const std::string shown =
                nlohmann::json(key).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
            Log::Error("Localization: " + fileName + ": " + shown + " is not a text; English used");
            return std::nullopt;
        }
        if (key.empty()) {
            Log::Error("Localization: " + fileName + " has an empty key; English used");
            return std::nullopt;
        }
        if (key.starts_with("meta.")) {
            if (key != "meta.review") {
                const std::string shown =
                    nlohmann::json(key).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
                Log::Error("Localization: " + fileName + ": " + shown + " is not a field of a table; English used");
                return std::nullopt;
            }
            table.reviewState = value.get<std::string>();
            // The field stays out of entries and order, so Find and MissingKeys do not see it.
            continue;
        }
        table.entries[key] = value.get<std::string>();
        table.order.push_back(key);
    }
    return table;
}

// The pointer leads into the map, so it lasts only as long as the table's entry does.
const std::string* StringTable::Find(const std::string& key) const {
    const auto it = entries.find(key);
    return it == entries.end() ? nullptr : &it->second;
}

std::vector<std::string> StringTable::MissingKeys(const StringTable& reference) const {
    std::vector<std::string> missing;
    for (const std::string& key : reference.order)
        if (!entries.contains(key)) missing.push_back(key);
    return missing;
}

// Makes one pass from left to right and does not scan inserted arguments again, so an argument
// "{1}" appears as written. For "Level {0}" with "7", the brace is at 6, "7" is appended, i moves
// to 8 and the loop's step takes it to 9, the end.
std::string StringTable::Format(std::string_view pattern, const std::vector<std::string>& arguments) {
    std::string out;
    out.reserve(pattern.size());
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '{' && i + 2 < pattern.size() && pattern[i + 2] == '}' && pattern[i + 1] >= '0' &&
            pattern[i + 1] <= '9') {
            const auto index = static_cast<size_t>(pattern[i + 1] - '0');
            if (index < arguments.size()) {
                out += arguments[index];
                i += 2;
                continue;
            }
        }
        // "{3}" with only two arguments, and "{10}", both end up here and are copied character by
        // character.
        out.push_back(pattern[i]);
    }
    return out;
}

}  // namespace sdk
