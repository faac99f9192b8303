/*
 * Feeds arbitrary bytes to the string table parser and puts every parsed text, then the raw bytes
 * themselves, through placeholder filling. It aborts when a parsed table contradicts itself.
 */
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/FuzzLog.h"
#include "sdk/localization/StringTable.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::WatchLog();
    return 0;
}

// Parses the bytes as a string table and fills every text's placeholders, as a label would.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view json(reinterpret_cast<const char*>(data), size);
    // The last argument looks like a placeholder itself, so filled text can contain "{0}" again.
    const std::vector<std::string> arguments = {"7", "Level", "{0}"};
    if (const auto table = sdk::StringTable::Parse(json, "fuzz.json")) {
        // A table compared with itself can have no missing keys.
        if (table->keys().size() != table->size() || !table->MissingKeys(*table).empty()) std::abort();
        for (const std::string& key : table->keys()) {
            const std::string* text = table->Find(key);
            if (!text) std::abort();
            (void)sdk::StringTable::Format(*text, arguments);
        }
    }
    (void)sdk::StringTable::Format(json, arguments);
    return 0;
}
