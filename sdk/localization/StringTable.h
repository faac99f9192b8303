#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace sdk {

// The texts of one locale, by key: a JSON object of key to text in
// assets/Localization/<code>.json. Texts may hold {0}, {1}, ... for values filled in at show time.
// Keys beginning with "meta." are fields of the table, not texts: "meta.review" says how far
// the translation has been checked ("awaiting native review" for one no native speaker has
// read yet); any other "meta." key is refused like a text that is not a string.
class StringTable {
public:
    // Reads and checks the file at `assetPath`. Nothing, with one error line naming the file
    // (and the key at fault), when it cannot be read or is not an object of texts; nothing
    // and no line when `quietIfAbsent` and the file does not exist.
    static std::optional<StringTable> Load(const std::string& assetPath, bool quietIfAbsent = false);
    static std::optional<StringTable> Parse(std::string_view json, const std::string& fileName);

    // Null when the key is not in the table.
    const std::string* Find(const std::string& key) const;
    size_t size() const { return entries.size(); }
    // Keys of `reference` this table lacks, in the reference's file order.
    std::vector<std::string> MissingKeys(const StringTable& reference) const;
    const std::vector<std::string>& keys() const { return order; }
    // The "meta.review" field; empty when the table has none (reviewed).
    const std::string& review() const { return reviewState; }

    // "{0}" .. "{9}" replaced by the arguments at those positions; other braces stay as written.
    static std::string Format(std::string_view pattern, const std::vector<std::string>& arguments);

private:
    std::unordered_map<std::string, std::string> entries;
    std::vector<std::string> order;
    std::string reviewState;
};

}  // namespace sdk
