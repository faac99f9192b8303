/*
 * Checks the parser that turns script text into a list of commands, and the formatter that turns
 * commands back into text. Parsing goes line by line but carries state along: whether the game is
 * in the background, and which fingers are down and where. A line can therefore be well formed and
 * still be refused because of the lines before it. One bad line rejects the script, so a caller
 * gets either the full list or an error with its line number.
 */
#include <gtest/gtest.h>

#include <iterator>

#include "engine/script/ScriptParser.h"

using namespace engine;

// The text has 15 lines, but the comment and the blank one give no command, which leaves 13. It
// also covers a carriage return before a newline and a last line without one.
TEST(ScriptParserTest, ReadsEveryCommandWithCommentsAndBlankLines) {
    const auto r = ScriptParser::Parse(
        "# a comment\n"
        "wait 0.5\n"
        "frames 3   # trailing comment\n"
        "\n"
        "press\r\n"
        "release\n"
        "tap 270 480\n"
        "click PauseButton\n"
        "pref-int lastLevel 4\n"
        "pref-float volume 0.5\n"
        "pref-str selectedLocaleCode  pt-BR  text \n"
        "dump scene\n"
        "dump prefs\n"
        "screenshot out.png\n"
        "quit");
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_EQ(r.script.commands.size(), 13u);
    EXPECT_EQ(r.script.commands[0].kind, ScriptCommandKind::Wait);
    EXPECT_DOUBLE_EQ(r.script.commands[0].number, 0.5);
    EXPECT_EQ(r.script.commands[1].line, 3);
    EXPECT_EQ(r.script.commands[4].kind, ScriptCommandKind::Tap);
    EXPECT_FLOAT_EQ(r.script.commands[4].y, 480.0f);
    EXPECT_EQ(r.script.commands[5].key, "PauseButton");
    // Spaces around the value are dropped, while the double space inside it is kept.
    EXPECT_EQ(r.script.commands[8].text, "pt-BR  text");
    EXPECT_EQ(r.script.commands[12].kind, ScriptCommandKind::Quit);
}

TEST(ScriptParserTest, ABadLineNamesItsNumberAndRejectsTheWholeScript) {
    struct Case {
        const char* text;
        int line;
        const char* error;
    };
    const Case cases[] = {
        {"jump", 1, "script line 1: unknown command 'jump'"},
        {"\x01\xff\x7fgo", 1, "script line 1: unknown command '\\x01\\xff\\x7fgo'"},
        {"abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyz", 1,
         "script line 1: unknown command 'abcdefghijklmnopqrstuvwxyzabcdefghijklmn...'"},
        {"press\nwait", 2, "script line 2: wait takes seconds (a number >= 0)"},
        {"wait -1", 1, "script line 1: wait takes seconds (a number >= 0)"},
        {"wait nan", 1, "script line 1: wait takes seconds (a number >= 0)"},
        {"frames 2.5", 1, "script line 1: frames takes a whole number >= 0"},
        {"\n\ntap 10", 3, "script line 3: tap takes X Y in screen pixels"},
        {"press now", 1, "script line 1: press takes no arguments"},
        {"pref-int k 99999999999", 1, "script line 1: pref-int takes a 32-bit integer"},
        {"dump everything", 1, "script line 1: dump takes 'scene' or 'prefs'"},
        {"click", 1, "script line 1: click takes one object name"},
        {"key", 1, "script line 1: key takes space, enter, escape or back"},
        {"key home", 1, "script line 1: key takes space, enter, escape or back"},
        {"language", 1, "script line 1: language takes one locale code"},
        {"language fr de", 1, "script line 1: language takes one locale code"},
        {"background now", 1, "script line 1: background takes no arguments"},
        {"background\nbackground", 2, "script line 2: background: the game is in the background already"},
        {"foreground", 1, "script line 1: foreground needs a background before it"},
        {"background\nforeground\nforeground", 3, "script line 3: foreground needs a background before it"},
        {"context-lost", 1, "script line 1: context-lost goes between background and foreground"},
        {"touch-down 1 10", 1, "script line 1: touch-down takes ID X Y (a whole number >= 0, screen pixels)"},
        {"touch-down -1 10 10", 1, "script line 1: touch-down takes ID X Y (a whole number >= 0, screen pixels)"},
        {"touch-up 1 10 10", 1, "script line 1: touch-up takes ID (a whole number >= 0)"},
        {"touch-down 1 5 5\ntouch-down 1 6 6", 2, "script line 2: touch-down: finger 1 is down already"},
        {"touch-move 2 5 5", 1, "script line 1: touch-move: finger 2 is not down"},
        {"touch-down 2 5 5\ntouch-up 2\ntouch-up 2", 3, "script line 3: touch-up: finger 2 is not down"},
    };
    for (const Case& c : cases) {
        const auto r = ScriptParser::Parse(c.text);
        EXPECT_FALSE(r.ok) << c.text;
        EXPECT_EQ(r.errorLine, c.line) << c.text;
        EXPECT_EQ(r.error, c.error);
        // In "press\nwait" the first line is good, yet it is dropped as well, so half a script
        // cannot be run by mistake.
        EXPECT_TRUE(r.script.commands.empty());
    }
}

// A touch-up line carries only the finger, so the parser fills in the last place it knew. Finger 0
// lifts at 110.5, 210, where its move ended; finger 7 never moved and lifts at 300, 400, where it
// went down. The two are tracked apart although their lines interleave. low-memory is accepted
// both in the background and after it.
TEST(ScriptParserTest, LifeCycleAndTouchCommandsReadWithTheFingerAndWhereItLifts) {
    const auto r = ScriptParser::Parse(
        "background\n"
        "context-lost\n"
        "low-memory\n"
        "foreground\n"
        "low-memory\n"
        "touch-down 0 100 200\n"
        "touch-down 7 300 400\n"
        "touch-move 0 110.5 210\n"
        "touch-up 0\n"
        "touch-up 7\n");
    ASSERT_TRUE(r.ok) << r.error;
    const struct {
        ScriptCommandKind kind;
        long long finger;
        float x, y;
    } expected[] = {
        {ScriptCommandKind::Background, 0, 0, 0},     {ScriptCommandKind::ContextLost, 0, 0, 0},
        {ScriptCommandKind::LowMemory, 0, 0, 0},      {ScriptCommandKind::Foreground, 0, 0, 0},
        {ScriptCommandKind::LowMemory, 0, 0, 0},      {ScriptCommandKind::TouchDown, 0, 100, 200},
        {ScriptCommandKind::TouchDown, 7, 300, 400},  {ScriptCommandKind::TouchMove, 0, 110.5f, 210},
        {ScriptCommandKind::TouchUp, 0, 110.5f, 210}, {ScriptCommandKind::TouchUp, 7, 300, 400},
    };
    // Stops the test on a wrong count, since the loop below indexes the commands by the size of
    // the expected table.
    ASSERT_EQ(r.script.commands.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        const ScriptCommand& c = r.script.commands[i];
        EXPECT_EQ(c.kind, expected[i].kind);
        EXPECT_EQ(c.finger, expected[i].finger);
        EXPECT_FLOAT_EQ(c.x, expected[i].x);
        EXPECT_FLOAT_EQ(c.y, expected[i].y);
    }
}

// Format must keep to the parser's own rules. A touch-up holds a position after parsing, but
// writing it out would make a line that the parser refuses. The commands also have to stay in
// order, or the background and finger checks would fail on the second read.
TEST(ScriptParserTest, FormatWritesLinesThatReadBackAsTheSameCommands) {
    const auto first = ScriptParser::Parse(
        "wait 0.1\nframes 7\npress\nrelease\ntap 270.33333 480.125\nclick PauseButton\n"
        "pref-int SaveCoin -2147483648\npref-float volume 0.3\npref-str code pt-BR  x\ndump scene\ndump prefs\n"
        "screenshot a.png\nkey enter\nlanguage ar\nbackground\ncontext-lost\nforeground\nlow-memory\n"
        "touch-down 3 10.5 20\ntouch-move 3 11 21.25\ntouch-up 3\nquit");
    ASSERT_TRUE(first.ok) << first.error;
    std::string text;
    for (const ScriptCommand& c : first.script.commands) text += ScriptParser::Format(c) + "\n";
    const auto second = ScriptParser::Parse(text);
    ASSERT_TRUE(second.ok) << second.error << "\n" << text;
    ASSERT_EQ(second.script.commands.size(), first.script.commands.size());
    for (size_t i = 0; i < first.script.commands.size(); ++i) {
        const ScriptCommand& a = first.script.commands[i];
        const ScriptCommand& b = second.script.commands[i];
        EXPECT_EQ(a.kind, b.kind) << text;
        // Numbers are compared exactly, not within a tolerance, so Format has to write enough
        // digits for values such as 0.1 and 270.33333 to come back unchanged.
        EXPECT_EQ(a.number, b.number) << ScriptParser::Format(a);
        EXPECT_EQ(a.x, b.x) << ScriptParser::Format(a);
        EXPECT_EQ(a.y, b.y) << ScriptParser::Format(a);
        EXPECT_EQ(a.finger, b.finger) << ScriptParser::Format(a);
        EXPECT_EQ(a.key, b.key) << ScriptParser::Format(a);
        EXPECT_EQ(a.text, b.text) << ScriptParser::Format(a);
    }
}
