/*
 * Plays timed input scripts on the real game and checks what the input did. Play runs a script to
 * its end in an emptied folder, and the tests then read the log for "[E]" lines and the JSON dumps
 * the script asked for. Object looks up a scene object in a dump by name. The waits in the scripts
 * matter, because they decide whether a click meets the splash, the fade or the running game.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "support/GameProcess.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// The real game on a script, each run in a fresh data folder of its own.
testsupport::GameRun Play(const std::string& script, const std::string& name) {
    const fs::path dir = fs::temp_directory_path() / ("ringfall-input-" + std::to_string(::getpid())) / name;
    fs::remove_all(dir);
    return testsupport::RunGame("pref-int SelectedLocaleIndex 0\n" + script, dir, "--seed 5");
}

// Gives the first object of that name, or null. The pointer leads into the dump, so the dump must
// outlive it.
const Json* Object(const Json& dump, const std::string& name) {
    for (const Json& object : dump["objects"])
        if (object["name"] == name) return &object;
    return nullptr;
}

TEST(ScriptedInputRunTest, OneCloseClosesThePrivacyPanelWheneverItComes) {
    // The Game scene loads behind the loader's fade from 5 s to 6 s.
    for (const char* at : {"2", "4.6", "5.2", "5.5", "5.9", "7"}) {
        // The times fall before, during and after the fade. A click at 2 s is dumped at about 3.5
        // s, still ahead of the Game scene, while one at 5.2 s is dumped after the fade has ended.
        SCOPED_TRACE(at);
        const testsupport::GameRun run =
            Play(std::string("wait ") + at + "\nclick ConsentCloseButton\nwait 1.5\ndump scene\nquit\n", "consent");
        ASSERT_EQ(run.status, 0) << run.out;
        EXPECT_EQ(run.out.find("[E]"), std::string::npos) << run.out;
        ASSERT_EQ(run.dumps.size(), 1u) << run.out;
        const Json* canvas = Object(run.dumps[0], "ConsentCanvas");
        ASSERT_NE(canvas, nullptr);
        EXPECT_EQ((*canvas)["activeSelf"], false);
    }
}

TEST(ScriptedInputRunTest, AClickThatDoesNotReachItsButtonIsAnErrorNamingWhatTookIt) {
    // At 5.8 s the fade over the freshly loaded Game scene still takes every touch.
    const testsupport::GameRun run = Play(R"(wait 4.6
click ConsentCloseButton
wait 1.1
click TapToPlayButton
wait 1
click TapToPlayButton
wait 0.5
quit
)",
                                          "swallowed");
    // A script line that fails is logged and the script goes on, so the exit status stays 0 and
    // the log has to be searched.
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.out.find("[E] script line 5: click TapToPlayButton did not reach the button: the touch went to "
                           "'FadePanel'"),
              std::string::npos)
        << run.out;
    EXPECT_EQ(run.out.find("script line 7"), std::string::npos) << "the second click, after the fade, lands";
}

TEST(ScriptedInputRunTest, KeysAndLanguagesReachTheGame) {
    const testsupport::GameRun run = Play(R"(wait 4.6
click ConsentCloseButton
wait 2
key escape
frames 2
dump scene
language fr
language xx
frames 2
dump prefs
quit
)",
                                          "keys");
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.out.find("[E] script line 9: no language with the code 'xx'"), std::string::npos) << run.out;
    ASSERT_EQ(run.dumps.size(), 2u) << run.out;
    const Json* dialog = Object(run.dumps[0], "ExitDialog");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ((*dialog)["activeSelf"], true) << "Escape opens the exit dialog";
    // Play stored 0, "fr" makes it 1, and the unknown "xx" that follows must leave it there.
    EXPECT_EQ(run.dumps[1]["prefs"]["SelectedLocaleIndex"], 1);
}

TEST(ScriptedInputRunTest, AResetLeavesOneLoaderAndOnePrivacyPanel) {
    // The wait of 7 s after the confirmed reset outlasts the whole start-up, so a second loader or
    // panel would be in the first dump.
    const testsupport::GameRun run = Play(R"(wait 4.6
click ConsentCloseButton
wait 2
click SettingsButton
wait 0.2
click MoreSettingsButton
wait 0.2
click ResetButton
wait 0.2
click ResetConfirmButton
wait 7
dump scene
click ConsentCloseButton
wait 0.5
dump scene
quit
)",
                                          "reset");
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(run.out.find("[E]"), std::string::npos) << run.out;
    ASSERT_EQ(run.dumps.size(), 2u) << run.out;
    int loaders = 0, panels = 0;
    for (const Json& object : run.dumps[0]["objects"]) {
        // Each comparison adds 0 or 1. The whole path must be equal, so objects with a longer path
        // that merely contains the name are not counted.
        loaders += object["path"] == "SceneLoader";
        panels += object["path"] == "ConsentPanel";
    }
    EXPECT_EQ(loaders, 1);
    EXPECT_EQ(panels, 1);
    EXPECT_EQ(run.dumps[0]["scenes"][0], "Game") << "the new loader went on into the game";
    const Json* canvas = Object(run.dumps[1], "ConsentCanvas");
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ((*canvas)["activeSelf"], false) << "one Close closes the panel asked again after the reset";
}

}  // namespace
