#include <gtest/gtest.h>

#include "engine/script/ScriptParser.h"

using namespace engine;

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
    };
    for (const Case& c : cases) {
        const auto r = ScriptParser::Parse(c.text);
        EXPECT_FALSE(r.ok) << c.text;
        EXPECT_EQ(r.errorLine, c.line) << c.text;
        EXPECT_EQ(r.error, c.error);
        EXPECT_TRUE(r.script.commands.empty());
    }
}
