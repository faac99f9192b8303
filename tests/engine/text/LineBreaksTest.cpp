/*
 * Runs a table of short texts in several scripts through the line breaker and compares where a new
 * line may start. Each text is decoded to codepoints, Find() fills one flag per codepoint, and the
 * indices of the set flags are held against the expected list.
 */
#include "engine/text/LineBreaks.h"

#include "engine/text/Utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::LineBreaks;

struct BreakCase {
    const char* name;
    const char* utf8;
    std::vector<std::size_t> breaks;  // codepoint indices a line may start at
};

// GoogleTest calls this to print a parameter, so a failure shows the case's name.
void PrintTo(const BreakCase& c, std::ostream* os) { *os << c.name; }

class LineBreaksTest : public ::testing::TestWithParam<BreakCase> {};

TEST_P(LineBreaksTest, FindsWhereALineMayStart) {
    // Shared by the cases, so Find() has to work when called again with another text.
    static LineBreaks breaker;
    std::vector<char32_t> text;
    engine::Utf8::Decode(GetParam().utf8, text);
    std::vector<std::uint8_t> before;
    breaker.Find(text, before);
    // One flag per codepoint, not per byte; otherwise the indices would not match the table.
    ASSERT_EQ(before.size(), text.size());
    std::vector<std::size_t> found;
    for (std::size_t i = 0; i < before.size(); ++i)
        if (before[i]) found.push_back(i);
    EXPECT_EQ(found, GetParam().breaks);
}

// Index 0 is not listed, though a line does start there. In "Tap  to play" both spaces stay on the
// old line, so the next may start at 5, the t of "to".
INSTANTIATE_TEST_SUITE_P(Rules, LineBreaksTest,
                         ::testing::Values(BreakCase{"AfterSpaces", "Tap  to play", {5, 8}},
                                           BreakCase{"AfterAHyphenButNotInANumber", "well-known 2-3", {5, 11}},
                                           BreakCase{"NotBeforeClosingPunctuation", "Go !", {}},
                                           BreakCase{"OpeningPunctuationStaysWithWhatFollows", "a (b)", {2}},
                                           BreakCase{"BetweenChineseCharacters", "中文字。好", {1, 2, 4}},
                                           // The prolonged sound mark stays with the kana before it.
                                           BreakCase{"JapaneseKana", "ゲームオーバー", {2, 3, 5}},
                                           BreakCase{"KoreanBreaksAtSpacesOnly", "게임 오버", {3}},
                                           BreakCase{"ThaiByDictionary", "ภาษาไทยง่ายนิดเดียว", {4, 7, 11}},
                                           BreakCase{"NeverBeforeACombiningMark", "e\xCC\x81 x", {3}},
                                           BreakCase{"HindiAtSpaces", "खेलने के लिए", {6, 9}},
                                           BreakCase{"AfterANewline", "a\nb", {2}}),
                         [](const ::testing::TestParamInfo<BreakCase>& info) { return std::string(info.param.name); });

}  // namespace
