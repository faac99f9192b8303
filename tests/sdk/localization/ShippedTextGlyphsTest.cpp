#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <vector>

#include "engine/text/FontLibrary.h"
#include "engine/text/GlyphAtlas.h"
#include "engine/text/TextLayout.h"
#include "engine/text/Utf8.h"
#include "sdk/localization/LocalizationSettings.h"
#include "sdk/localization/StringTable.h"

namespace {

std::string Listed(const std::set<char32_t>& codepoints) {
    std::string list;
    for (char32_t c : codepoints) {
        char name[16];
        std::snprintf(name, sizeof name, " U+%04X", static_cast<unsigned>(c));
        list += name;
    }
    return list;
}

}  // namespace

// Every character a table can show, and every locale's own name in the language list, has a
// glyph in the fonts the game ships, regular and bold, with no help from the system's fonts:
// a table that uses a character no shipped font has fails here until the fonts are cut again
// (tools/fonts/subset-fonts.py).
TEST(ShippedTextGlyphsTest, EveryShownCharacterHasAGlyphInAShippedFont) {
    engine::FontLibrary fonts(engine::FontSources::ShippedOnly);
    ASSERT_TRUE(fonts.HasFonts()) << "no shipped fonts under Fonts/";
    engine::GlyphAtlas atlas(fonts, 256);
    engine::TextLayout layout(fonts, atlas);
    sdk::LocalizationSettings::Reset();
    sdk::LocalizationSettings::InitializationOperation();
    const std::vector<sdk::Locale>& locales = sdk::LocalizationSettings::AvailableLocales();
    ASSERT_GE(locales.size(), 24u);
    std::vector<char32_t> decoded;
    for (const sdk::Locale& locale : locales) {
        const std::optional<sdk::StringTable> table = sdk::StringTable::Load("Localization/" + locale.code() + ".json");
        ASSERT_TRUE(table) << locale.code();
        std::vector<std::string> texts{locale.displayName()};
        for (const std::string& key : table->keys()) texts.push_back(*table->Find(key));
        for (engine::FontStyle style : {engine::FontStyle::Regular, engine::FontStyle::Bold}) {
            std::set<char32_t> missing;
            engine::TextStyle textStyle;
            textStyle.fontStyle = style;
            for (const std::string& text : texts) {
                // Shaping may ask for glyphs the text does not name (Thai sara am is drawn in two halves).
                EXPECT_EQ(layout.Measure(text, 0, 0, textStyle).missingGlyphs, 0) << locale.code() << ": " << text;
                engine::Utf8::Decode(text, decoded);
                for (char32_t c : decoded)
                    if (!engine::TextLayout::IsZeroWidthFormat(c) && c != U'\n' && !fonts.Resolve(c, style).found)
                        missing.insert(c);
            }
            EXPECT_TRUE(missing.empty()) << locale.code() << (style == engine::FontStyle::Bold ? " bold" : "")
                                         << " lacks glyphs for" << Listed(missing);
        }
    }
    sdk::LocalizationSettings::Reset();
}
