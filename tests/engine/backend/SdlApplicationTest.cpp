/*
 * Checks where Application::DefaultDataPath puts the data folder, and that it exists after the
 * call, by pointing HOME and XDG_DATA_HOME into a temporary directory named after the process.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/core/Application.h"
#include "support/EnvGuard.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// The data folder comes from SDL's preference path, which on the desktop is the XDG one.
TEST(SdlApplicationTest, TheDataFolderIsThePreferencePathOfTheXdgRules) {
    const fs::path root = fs::path(::testing::TempDir()) / ("ringfall-pref-path-" + std::to_string(::getpid()));
    fs::remove_all(root);
    const std::string home = (root / "home").string();
    const std::string xdg = (root / "xdg").string();
    struct Case {
        const char* label;
        const char* xdgValue;  // null: unset
        std::string expected;
    };
    const Case CASES[] = {
        {"XDG_DATA_HOME set", xdg.c_str(), xdg + "/ringfall"},
        {"XDG_DATA_HOME unset", nullptr, home + "/.local/share/ringfall"},
        {"XDG_DATA_HOME empty, taken as unset", "", home + "/.local/share/ringfall"},
    };
    testsupport::EnvGuard homeGuard("HOME", home.c_str());
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.label);
        // The guard is given a string, so the unset case sets an empty one first and then removes
        // the variable.
        testsupport::EnvGuard xdgGuard("XDG_DATA_HOME", c.xdgValue ? c.xdgValue : "");
        if (!c.xdgValue) unsetenv("XDG_DATA_HOME");
        EXPECT_EQ(Application::DefaultDataPath(), c.expected);
        EXPECT_TRUE(fs::is_directory(c.expected));
        // The last two cases expect the same folder. Without this the third would find the one
        // made by the second, and the directory check would prove nothing.
        fs::remove_all(root);
    }
}

}  // namespace
