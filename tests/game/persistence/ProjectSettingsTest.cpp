/*
 * Checks lookups in a text resource with one name~value pair per line, and two small helpers for
 * colours and vectors. The fixture points the asset root at a temporary folder, a test writes the
 * resource there, and the old root returns afterwards. A lookup converts the value to the
 * requested type and gives the caller's default when the name or value is missing or the
 * conversion fails.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Assets.h"
#include "game/persistence/CoreExtensions.h"
#include "game/persistence/ProjectSettings.h"

using namespace game;

namespace {

class ProjectSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        previousRoot = engine::Assets::Root();
        root = std::filesystem::temp_directory_path() / ("ringfall-settings-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root / "Resources");
        engine::Assets::SetRoot(root.string());
    }
    void TearDown() override {
        engine::Assets::SetRoot(previousRoot);
        std::filesystem::remove_all(root);
    }
    void Write(const std::string& text) {
        // Binary mode keeps the line ends as given on each platform, which the "\r\n" case depends
        // on.
        std::ofstream(root / "Resources" / "ProjectSettings.txt", std::ios::binary) << text;
    }
    std::filesystem::path root;
    std::string previousRoot;
};

}  // namespace

TEST_F(ProjectSettingsTest, LinesAnswerByExactNameFirstMatchWins) {
    // The value ends at a second tilde, so Count gives 5, and the later Count~7 is not reached.
    // TRUE is accepted in capitals although names are matched by case.
    Write("Empty~\nCount~5~ignored\ncount~9\nCount~7\nBare\nBare~3\nFlag~TRUE\nCr~abc\r\nRatio~0.25\nWord~x5\n\n");
    EXPECT_EQ(ProjectSettings::GetValue<int>("Empty", -1), -1) << "a name and a tilde only";
    EXPECT_EQ(ProjectSettings::GetValue<int>("Count", -1), 5);
    EXPECT_EQ(ProjectSettings::GetValue<int>("COUNT", -1), -1) << "names are case-sensitive";
    EXPECT_EQ(ProjectSettings::GetValue<int>("Bare", -1), -1) << "the first line named Bare has no tilde";
    EXPECT_TRUE(ProjectSettings::GetValue<bool>("Flag", false));
    EXPECT_EQ(ProjectSettings::GetValue<std::string>("Cr", ""), "abc\r") << "the carriage return stays in the value";
    EXPECT_FLOAT_EQ(ProjectSettings::GetValue<float>("Ratio", 0.0f), 0.25f);
    EXPECT_EQ(ProjectSettings::GetValue<int>("Word", 42), 42) << "a value that is not an integer gives the default";
    EXPECT_EQ(ProjectSettings::GetValue<int>("Missing", 8), 8);
}

TEST_F(ProjectSettingsTest, NoResourceGivesTheDefault) {
    EXPECT_EQ(ProjectSettings::GetValue<std::string>("Anything", "fallback"), "fallback");
}

TEST(CoreExtensionsTest, SetAlphaKeepsTheHue) {
    const engine::Color c{0.2f, 0.4f, 0.6f, 0.5f};
    // Alpha is given from 0 to 255 and stored from 0 to 1; it replaces the old 0.5 and is not
    // multiplied by it.
    const engine::Color clear = CoreExtensions::SetAlpha(c, 0);
    const engine::Color opaque = CoreExtensions::SetAlpha(c, 255);
    EXPECT_EQ(clear, (engine::Color{0.2f, 0.4f, 0.6f, 0.0f}));
    EXPECT_EQ(opaque, (engine::Color{0.2f, 0.4f, 0.6f, 1.0f}));
    std::vector<int> none;
    // The type must be named here, because it cannot be deduced from nullptr.
    EXPECT_TRUE(CoreExtensions::IsNullOrEmpty<int>(nullptr));
    EXPECT_TRUE(CoreExtensions::IsNullOrEmpty(&none));
}
