#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// No test may turn a failure into a skip. gtest reports every test of a suite whose suite-wide
// set-up failed (the static suite set-up, or a global environment) as "[  SKIPPED ]", and CTest's skip
// pattern on that text wins over the failing exit status: DamagedDataTest was once reported
// skipped in a cross build where the game could not start. So set-ups run in each test's own
// SetUp, where a failure fails the test; genuine skips (GTEST_SKIP in a test body) stay.
namespace {

namespace fs = std::filesystem;

TEST(SuiteSetUpFailureTest, NoTestSetsUpAWholeSuiteOrEnvironment) {
    const fs::path tests = fs::path(RINGFALL_ASSETS_DIR).parent_path() / "tests";
    ASSERT_TRUE(fs::is_directory(tests)) << tests;
    // Spelled in pieces so that this file does not find itself.
    const std::vector<std::string> forbidden = {std::string("SetUp") + "TestSuite", std::string("SetUp") + "TestCase",
                                                std::string("AddGlobal") + "TestEnvironment"};
    int files = 0;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(tests)) {
        const std::string ext = e.path().extension().string();
        if (!e.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
        ++files;
        std::ifstream in(e.path());
        const std::string text{std::istreambuf_iterator<char>(in), {}};
        for (const std::string& word : forbidden)
            EXPECT_EQ(text.find(word), std::string::npos)
                << e.path() << " uses " << word << ": a failure there is reported as a skip";
    }
    EXPECT_GT(files, 50);
}

}  // namespace
