/*
 * Checks that the shaper leaves text in logical order and changes just what its two switches ask
 * for: dropping Arabic vowel marks and replacing Western digits. A table of strings runs through
 * one parameterized test, compared by code point so that a failure does not depend on how a
 * terminal draws right-to-left text. Separate tests cover the mark rule and broken input.
 */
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
    std::u32string expected;  // logical order: the text layer shapes and reorders
};

// GoogleTest finds this by argument-dependent lookup and prints the label in place of the raw
// bytes of the struct.
void PrintTo(const ShapeCase& c, std::ostream* out) { *out << c.label; }

class ArabicShaperTest : public ::testing::TestWithParam<ShapeCase> {};

}  // namespace

TEST_P(ArabicShaperTest, KeepsLogicalOrderAndAppliesTheChoices) {
    const ShapeCase& c = GetParam();
    EXPECT_EQ(Codepoints(ArabicShaper::Shape(c.input, c.showTashkeel, c.useHinduNumbers)), c.expected);
}

// The labels become part of the test names, so they must be unique and hold just letters, digits
// or underscores. Digits map one to one: 305 becomes U+0663 U+0660 U+0665, still in reading order.
INSTANTIATE_TEST_SUITE_P(
    KnownStrings, ArabicShaperTest,
    ::testing::Values(
        ShapeCase{"ArabicUnchanged", "سلام", true, false, U"\u0633\u0644\u0627\u0645"},
        ShapeCase{"DiacriticKept", "بَب", true, false, U"\u0628\u064E\u0628"},
        ShapeCase{"DiacriticDropped", "بَب", false, false, U"\u0628\u0628"},
        ShapeCase{"TanweenDropped", "شكرًا", false, false, U"\u0634\u0643\u0631\u0627"},
        ShapeCase{"HebrewPointsAreNotTashkeel", "שָׁלוֹם", false, false, U"\u05E9\u05B8\u05C1\u05DC\u05D5\u05B9\u05DD"},
        ShapeCase{"HinduDigits", "نقطة 305", true, true, U"\u0646\u0642\u0637\u0629 \u0663\u0660\u0665"},
        ShapeCase{"WesternDigitsByDefault", "نقطة 305", true, false, U"\u0646\u0642\u0637\u0629 305"},
        ShapeCase{"LinesKept", "שלום\nעולם", true, false, U"\u05E9\u05DC\u05D5\u05DD\n\u05E2\u05D5\u05DC\u05DD"},
        ShapeCase{"LatinWithHinduDigits", "Level 12", true, true, U"Level \u0661\u0662"},
        ShapeCase{"Empty", "", true, true, U""}),
    [](const auto& info) { return std::string(info.param.label); });

// The refused characters include near misses: a letter, the stretching character U+0640, a Hebrew
// point and an extended Arabic digit.
TEST(ArabicShaperRules, TashkeelIsTheArabicMarksOnly) {
    for (char32_t c : {U'\u064B', U'\u064E', U'\u0650', U'\u0651', U'\u0652', U'\u0670', U'\u06ED'})
        EXPECT_TRUE(ArabicShaper::IsTashkeel(c)) << std::hex << static_cast<unsigned>(c);
    for (char32_t c : {U'\u0627', U'\u0640', U'\u05B8', U'a', U'\u06F1'})
        EXPECT_FALSE(ArabicShaper::IsTashkeel(c)) << std::hex << static_cast<unsigned>(c);
}

// The lone 0xD8 announces a two-byte sequence but is followed by another lead byte, and 0xFF never
// occurs in UTF-8. The valid letters between them must still give some output.
TEST(ArabicShaperRules, BrokenUtf8NeverStopsIt) {
    const std::string shaped = ArabicShaper::Shape(std::string("\xD8") + "سلام" + "\xFF", true, false);
    EXPECT_FALSE(shaped.empty());
}
