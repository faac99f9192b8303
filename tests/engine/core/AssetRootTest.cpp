/*
 * Checks which assets folder AssetRoot picks for a given executable folder. The fixture owns a
 * scratch tree in the system's temporary folder, named after the process id so that test processes
 * running at once don't share it. One test builds a small layout on disk for each case and asks
 * for the folder found; the other compares the candidate paths as text.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/AssetRoot.h"

namespace fs = std::filesystem;
using engine::AssetRoot;

namespace {

class AssetRootTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("ringfall-assetroot-" + std::to_string(::getpid()));
        // A process id can come round again, so leftovers under the same name are cleared before
        // the test starts.
        fs::remove_all(root);
    }
    void TearDown() override { fs::remove_all(root); }
    fs::path root;
};

}  // namespace

TEST_F(AssetRootTest, FindsTheBuildTreeCopyBeforeTheInstalledTreeAndNothingElse) {
    struct Case {
        const char* name;
        const char* executableDir;         // relative to the scratch root, with SDL's trailing slash
        std::vector<const char*> folders;  // folders that exist
        const char* plainFile;             // a file, not a folder, where one is looked for
        const char* expected;              // relative to the scratch root; null: none
    };
    const Case cases[] = {
        {"build tree", "build/", {"build/share/ringfall"}, nullptr, "build/share/ringfall"},
        {"installed prefix", "usr/bin/", {"usr/share/ringfall"}, nullptr, "usr/share/ringfall"},
        {"build folder inside a prefix",
         "usr/bin/",
         {"usr/bin/share/ringfall", "usr/share/ringfall"},
         nullptr,
         "usr/bin/share/ringfall"},
        {"a test program one folder down", "build/tests/", {"build/share/ringfall"}, nullptr, "build/share/ringfall"},
        {"a plain file is no folder", "opt/bin/", {"opt/share"}, "opt/share/ringfall", nullptr},
        {"nothing beside it", "elsewhere/", {}, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        // Cases reuse paths such as usr/share/ringfall, so each starts from an empty tree and is
        // judged on its own folders alone.
        fs::remove_all(root);
        fs::create_directories(root / c.executableDir);
        for (const char* folder : c.folders) fs::create_directories(root / folder);
        // An ofstream makes no folders, which is why this case lists opt/share among its folders.
        // The temporary closes at the end of the statement, so the file is complete before Find
        // looks.
        if (c.plainFile) std::ofstream(root / c.plainFile) << "not a folder";
        const std::optional<std::string> found = AssetRoot::Find((root / c.executableDir).string());
        if (c.expected)
            EXPECT_EQ(found, (root / c.expected).string()) << c.name;
        else
            EXPECT_FALSE(found) << c.name << ": " << found.value_or("");
    }
    EXPECT_FALSE(AssetRoot::Find("")) << "no executable folder";
}

TEST_F(AssetRootTest, CandidatesAreTheTwoLayoutsWithOrWithoutATrailingSlash) {
    // The order matters: the folder inside the executable's own comes first, then the one beside
    // it.
    const std::vector<std::string> expected{"/opt/rf/bin/share/ringfall", "/opt/rf/share/ringfall"};
    EXPECT_EQ(AssetRoot::Candidates("/opt/rf/bin/"), expected);
    EXPECT_EQ(AssetRoot::Candidates("/opt/rf/bin"), expected);
}
