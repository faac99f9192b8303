#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/text/FontLibrary.h"
#include "engine/text/TextLayout.h"
#include "engine/text/Utf8.h"
#include "sdk/localization/ArabicShaper.h"
#include "sdk/localization/StringTable.h"

// Every letter a player can be shown, in the form it is drawn (right-to-left tables shaped),
// has a glyph in the system fonts: no empty boxes in Arabic, Persian, Urdu, Hebrew or Chinese.
TEST(ShippedTextGlyphsTest, EveryShownCharacterHasAGlyph) {
    engine::FontLibrary fonts;
    if (!fonts.HasFonts()) GTEST_SKIP() << "no system fonts";
    for (const char* code : {"ar", "fa", "ur", "he", "zh-cn", "ru", "tr", "nb-no", "fr", "de", "es", "pt-br", "it"}) {
        const std::optional<sdk::StringTable> table = sdk::StringTable::Load(std::string("Localization/") + code + ".json");
        ASSERT_TRUE(table) << code;
        const bool rtl = std::string(code) == "ar" || std::string(code) == "fa" || std::string(code) == "ur" ||
                         std::string(code) == "he";
        std::set<char32_t> missing;
        std::vector<char32_t> decoded;
        for (const std::string& key : table->keys()) {
            const std::string& text = *table->Find(key);
            engine::Utf8::Decode(rtl ? sdk::ArabicShaper::Shape(text, true, true) : text, decoded);
            for (char32_t c : decoded)
                if (!engine::TextLayout::IsZeroWidthFormat(c) && c != U'\n' && !fonts.Resolve(c).found) missing.insert(c);
        }
        std::string list;
        for (char32_t c : missing) list += " U+" + std::to_string(static_cast<unsigned>(c));
        EXPECT_TRUE(missing.empty()) << code << " lacks glyphs for" << list;
    }
}
