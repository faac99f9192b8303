#include "sdk/localization/ArabicShaper.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/text/Utf8.h"

using sdk::ArabicShaper;

namespace {

std::u32string Codepoints(const std::string& utf8) {
    std::vector<char32_t> decoded;
    engine::Utf8::Decode(utf8, decoded);
    return {decoded.begin(), decoded.end()};
}

struct ShapeCase {
    const char* label;
    std::string input;
    bool showTashkeel;
    bool useHinduNumbers;
    std::u32string expected;  // in drawing order, left to right
};

void PrintTo(const ShapeCase& c, std::ostream* out) { *out << c.label; }

class ArabicShaperTest : public ::testing::TestWithParam<ShapeCase> {};

}  // namespace

TEST_P(ArabicShaperTest, GivesJoinedFormsInVisualOrder) {
    const ShapeCase& c = GetParam();
    EXPECT_EQ(Codepoints(ArabicShaper::Shape(c.input, c.showTashkeel, c.useHinduNumbers)), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    KnownStrings, ArabicShaperTest,
    ::testing::Values(
        // Meem isolated (after alef nothing joins), lam-alef ligature final, seen initial; the
        // ligature's U+FEFF placeholder is dropped.
        ShapeCase{"SalamWithLamAlef", "سلام", true, false, U"\uFEE1\uFEFC\uFEB3"},
        // Teh marbuta after reh stands alone: reh never joins the letter after it.
        ShapeCase{"ArabicWord", "كرة", true, false, U"\uFE93\uFEAE\uFEDB"},
        // Persian peh, farsi yeh and tcheh.
        ShapeCase{"PersianLetters", "پیچ", true, false, U"\uFB7B\uFBFF\uFB58"},
        // Urdu heh goal joined to yeh barree; tteh and noon ghunna.
        ShapeCase{"UrduLetters", "ہے", true, false, U"\uFBAF\uFBA8"},
        ShapeCase{"UrduTtehAndNoonGhunna", "ٹں", true, false, U"\uFB9F\uFB68"},
        // A fatha stays after its letter, so it is drawn over it; without tashkeel it goes.
        ShapeCase{"DiacriticKept", "بَب", true, false, U"\uFE90\uFE91\u064E"},
        ShapeCase{"DiacriticDropped", "بَب", false, false, U"\uFE90\uFE91"},
        ShapeCase{"TanweenDropped", "شكرًا", false, false, U"\uFE8D\uFEAE\uFEDC\uFEB7"},
        ShapeCase{"HebrewReversed", "שלום עולם", true, false, U"\u05DD\u05DC\u05D5\u05E2 \u05DD\u05D5\u05DC\u05E9"},
        ShapeCase{"NumberKeepsItsOrderInHebrew", "שלב 12", true, false, U"12 \u05D1\u05DC\u05E9"},
        ShapeCase{"BracketsMirrorInRightToLeft", "(שלום)", true, false, U"(\u05DD\u05D5\u05DC\u05E9)"},
        ShapeCase{"EachLineOnItsOwn", "שלום\nעולם", true, false, U"\u05DD\u05D5\u05DC\u05E9\n\u05DD\u05DC\u05D5\u05E2"},
        ShapeCase{"HinduDigitsInArabic", "نقطة 305", true, true, U"\u0663\u0660\u0665 \uFE94\uFEC4\uFED8\uFEE7"},
        ShapeCase{"WesternDigitsByDefault", "نقطة 305", true, false, U"305 \uFE94\uFEC4\uFED8\uFEE7"},
        ShapeCase{"LatinUnchanged", "Level 12", true, false, U"Level 12"},
        ShapeCase{"LatinWithHinduDigits", "Level 12", true, true, U"Level \u0661\u0662"},
        ShapeCase{"Empty", "", true, true, U""}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(ArabicShaperRules, TashkeelIsTheArabicMarksOnly) {
    for (char32_t c : {U'\u064B', U'\u064E', U'\u0650', U'\u0651', U'\u0652', U'\u0670', U'\u06ED'})
        EXPECT_TRUE(ArabicShaper::IsTashkeel(c)) << std::hex << static_cast<unsigned>(c);
    for (char32_t c : {U'\u0627', U'\u0640', U'\u05B8', U'a', U'\u06F1'})
        EXPECT_FALSE(ArabicShaper::IsTashkeel(c)) << std::hex << static_cast<unsigned>(c);
}

TEST(ArabicShaperRules, BrokenUtf8NeverStopsIt) {
    const std::string shaped = ArabicShaper::Shape(std::string("\xD8") + "سلام" + "\xFF", true, false);
    EXPECT_FALSE(shaped.empty());
}
