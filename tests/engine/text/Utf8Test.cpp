/*
 * Checks UTF-8 decoding and encoding against fixed byte strings. The parameterized test takes a
 * DecodeCase, decodes its bytes and compares the whole codepoint vector, so both the values and
 * the number of replacement marks count. The round-trip test then encodes with Append and feeds
 * the result back through Decode, which ties the two directions together.
 */
#include "engine/text/Utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::Utf8;

struct DecodeCase {
    const char* name;
    // Built from a plain literal, so a case cannot hold a zero byte: the string would end there.
    std::string bytes;
    std::vector<char32_t> expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in a failure instead
// of a dump of the struct.
void PrintTo(const DecodeCase& c, std::ostream* os) { *os << c.name; }

constexpr char32_t BAD = Utf8::REPLACEMENT;

class Utf8Decode : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(Utf8Decode, GivesExpectedCodepoints) {
    const DecodeCase& c = GetParam();
    // Decode from a buffer of exactly the input's size, so a read past the end shows under ASan.
    std::vector<char> exact(c.bytes.begin(), c.bytes.end());
    // The leftover 'x' proves that Decode replaces the contents of its output. If it appended,
    // even the Empty case would fail.
    std::vector<char32_t> out = {U'x'};
    Utf8::Decode(std::string_view(exact.data(), exact.size()), out);
    EXPECT_EQ(out, c.expected);
}

// A broken sequence gives one BAD for its longest valid beginning: E4 B8 cut short is one mark. In
// ED A0 80 the A0 may not follow ED, so the three bytes give three marks. Literals are split where
// a hex digit follows an escape, because "\x80b" would read as one longer escape.
INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8Decode,
    ::testing::Values(DecodeCase{"Empty", "", {}}, DecodeCase{"Ascii", "Ab1", {U'A', U'b', U'1'}},
                      DecodeCase{"TwoByte", "\xD0\x96", {U'\u0416'}},
                      DecodeCase{"ThreeByte", "\xE4\xB8\xAD", {U'\u4E2D'}},
                      DecodeCase{"FourByte", "\xF0\x9F\x98\x80", {U'\U0001F600'}},
                      DecodeCase{"ArabicPresentationAndBom", "\xEF\xBB\x9F\xEF\xBB\xBF", {U'\uFEDF', U'\uFEFF'}},
                      DecodeCase{"LoneContinuation",
                                 "a\x80"
                                 "b",
                                 {U'a', BAD, U'b'}},
                      DecodeCase{"TwoContinuations", "\x80\xBF", {BAD, BAD}},
                      DecodeCase{"OverlongTwoByte", "\xC0\xAF", {BAD, BAD}},
                      DecodeCase{"OverlongThreeByte", "\xE0\x80\xAF", {BAD, BAD, BAD}},
                      DecodeCase{"OverlongFourByte", "\xF0\x8F\xBF\xBF", {BAD, BAD, BAD, BAD}},
                      DecodeCase{"Surrogate", "\xED\xA0\x80", {BAD, BAD, BAD}},
                      DecodeCase{"PastMaxCodepoint", "\xF4\x90\x80\x80", {BAD, BAD, BAD, BAD}},
                      DecodeCase{"InvalidLeadF5", "\xF5\x80", {BAD, BAD}},
                      DecodeCase{"InvalidLeadFF",
                                 "\xFF"
                                 "a",
                                 {BAD, U'a'}},
                      DecodeCase{"TruncatedTwoByteAtEnd", "a\xD0", {U'a', BAD}},
                      DecodeCase{"TruncatedThreeByteAtEnd", "\xE4\xB8", {BAD}},
                      DecodeCase{"TruncatedFourByteAtEnd", "\xF0\x9F\x98", {BAD}},
                      DecodeCase{"TruncatedThenAscii",
                                 "\xE4\xB8"
                                 "a",
                                 {BAD, U'a'}},
                      DecodeCase{"TruncatedThenNewLead", "\xE4\xD0\x96", {BAD, U'\u0416'}},
                      DecodeCase{"MaxCodepoint", "\xF4\x8F\xBF\xBF", {U'\U0010FFFF'}}),
    [](const ::testing::TestParamInfo<DecodeCase>& info) { return std::string(info.param.name); });

TEST(Utf8, AppendRoundTripsThroughDecode) {
    // The encoded lengths are 1, 2, 2, 3, 3 and 4 bytes, so each UTF-8 length is covered.
    const std::vector<char32_t> codepoints = {U'A', U'\u00E9', U'\u05D0', U'\uFEDF', U'\u4E2D', U'\U0001F600'};
    std::string text;
    for (char32_t cp : codepoints) Utf8::Append(cp, text);
    std::vector<char32_t> decoded;
    Utf8::Decode(text, decoded);
    EXPECT_EQ(decoded, codepoints);

    // A surrogate has no UTF-8 form, so Append writes U+FFFD, whose bytes are EF BF BD.
    std::string surrogate;
    Utf8::Append(0xD800, surrogate);
    EXPECT_EQ(surrogate, "\xEF\xBF\xBD");
}

}  // namespace
