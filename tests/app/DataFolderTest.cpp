#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "support/GameProcess.h"

// The data folder as the game claims it: one game per folder, private to the user, and a
// store that keeps the player's progress when the folder cannot be written.
namespace {

namespace fs = std::filesystem;
using testsupport::GameRun;
using testsupport::RunCommand;
using testsupport::RunGame;

class DataFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("ringfall-folder-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root);
        // Readable by another user, for the read-only case run as one.
        fs::permissions(root, fs::perms::all & ~fs::perms::group_write & ~fs::perms::others_write);
        data = root / "data";
    }
    void TearDown() override {
        if (!mounted.empty()) umount2(mounted.c_str(), MNT_DETACH);
        std::error_code ec;
        fs::remove_all(root, ec);
    }

public:
    fs::path root;
    fs::path data;
    std::string mounted;
};

size_t CountLines(const std::string& out, const std::string& part) {
    size_t n = 0;
    size_t start = 0;
    for (size_t end; (end = out.find('\n', start)) != std::string::npos; start = end + 1)
        if (out.substr(start, end - start).find(part) != std::string::npos) ++n;
    return n;
}

TEST_F(DataFolderTest, AnEmptyDataFolderIsABadOption) {
    const GameRun run = RunCommand(std::string(RINGFALL_BINARY) + " --headless --data-dir '' --frames 1 2>&1");
    EXPECT_EQ(run.status, 2) << run.out;
    EXPECT_NE(run.out.find("--data-dir takes a folder"), std::string::npos) << run.out;
}

// A second game on a locked folder says so in one line and touches nothing there.
TEST_F(DataFolderTest, ASecondGameOnALockedFolderStopsWithOneLine) {
    ASSERT_EQ(RunGame("pref-int lastLevel 107\nquit\n", data).status, 0);
    const auto logSize = fs::file_size(data / "ringfall.log");
    const int fd = ::open((data / "ringfall.lock").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);  // as the first game holds it
    const GameRun second = RunGame("pref-int lastLevel 3\nquit\n", data);
    ::close(fd);
    EXPECT_EQ(second.status, 1) << second.out;
    EXPECT_EQ(std::count(second.out.begin(), second.out.end(), '\n'), 1) << second.out;
    EXPECT_NE(second.out.find("is in use by another running game"), std::string::npos) << second.out;
    EXPECT_EQ(fs::file_size(data / "ringfall.log"), logSize);

    // Once the first has gone the folder is free again, with the first one's progress.
    const GameRun after = RunGame("dump prefs\nquit\n", data);
    ASSERT_EQ(after.status, 0) << after.out;
    ASSERT_FALSE(after.dumps.empty()) << after.out;
    EXPECT_EQ(after.dumps.back()["prefs"]["lastLevel"], 107);
}

TEST_F(DataFolderTest, TheFolderAndItsFilesAreTheUsersOnlyAndExistingOnesAreTightened) {
    fs::create_directories(data / "old");
    std::ofstream(data / "old" / "note.txt") << "x";
    std::ofstream(data / "device-id") << "0123456789abcdef0123456789abcdef\n";
    fs::permissions(data, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
    fs::permissions(data / "device-id",
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
    const GameRun run = RunGame("pref-int lastLevel 4\nwait 7\nquit\n", data);
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(fs::status(data).permissions() & fs::perms::all, fs::perms::owner_all);
    std::vector<std::string> seen;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(data)) {
        const fs::perms perms = e.symlink_status().permissions() & fs::perms::all;
        seen.push_back(e.path().filename().string());
        if (e.is_directory())
            EXPECT_EQ(perms, fs::perms::owner_all) << e.path();
        else
            EXPECT_EQ(perms, fs::perms::owner_read | fs::perms::owner_write) << e.path();
    }
    for (const char* name : {"prefs.db", "analytics.db", "ringfall.log", "device-id", "note.txt"})
        EXPECT_NE(std::find(seen.begin(), seen.end(), name), seen.end()) << name;
}

// A tmpfs of 1 MB where this process may mount one (root with the capability), else nothing.
bool MountSmallDisk(const fs::path& at) { return ::mount("tmpfs", at.c_str(), "tmpfs", 0, "size=1m,mode=0755") == 0; }

// Fills the file system at `folder` until about `leaveBytes` are free.
void Fill(const fs::path& folder, unsigned long long leaveBytes) {
    struct statvfs disk {};
    ASSERT_EQ(statvfs(folder.c_str(), &disk), 0);
    const unsigned long long freeBytes = static_cast<unsigned long long>(disk.f_bavail) * disk.f_frsize;
    ASSERT_GT(freeBytes, leaveBytes);
    std::ofstream filler(folder / "filler", std::ios::binary);
    const std::string block(4096, 'f');
    for (unsigned long long n = 0; n + leaveBytes < freeBytes; n += block.size())
        filler.write(block.data(), static_cast<std::streamsize>(block.size()));
}

struct Constraint {
    const char* name;
    // Makes the data folder (progress already in it) unwritable in its way; returns the prefix
    // to run the game under ("" for none), or nothing to skip the case.
    std::function<std::string(DataFolderTest&, const fs::path& data)> apply;
    std::function<void(const fs::path& data)> lift;
    std::vector<std::string> reasons;  // one of these is named
};

// A player once lost level 108 and 7,734 coins to a full disk. Now the game
// plays on from the stored progress with one warning, and it is all there once the folder
// can be written again.
TEST_F(DataFolderTest, AFullDiskOrAReadOnlyFolderKeepsTheProgress) {
    const std::vector<Constraint> constraints = {
        {"full disk",
         [](DataFolderTest& t, const fs::path& folder) -> std::string {
             const fs::path disk = t.root / "disk";
             fs::create_directories(disk);
             if (MountSmallDisk(disk)) {
                 t.mounted = disk.string();
                 for (const fs::directory_entry& e : fs::directory_iterator(folder))
                     fs::copy(e.path(), disk / e.path().filename());
                 fs::remove_all(folder);
                 fs::create_directory_symlink(disk, folder);
                 Fill(disk, 16 * 1024);
                 return "";
             }
             // No mount here (CI containers): a file size limit fails writes the same way.
             return "prlimit --fsize=16384 ";
         },
         [](const fs::path& folder) {
             std::error_code ec;
             fs::remove(fs::canonical(folder) / "filler", ec);
         },
         {"the disk is full", "the file size limit is reached"}},
        // ulimit -f: the game ignores SIGXFSZ and takes a too-large file as a full disk.
        {"file size limit",
         [](DataFolderTest&, const fs::path&) -> std::string { return "prlimit --fsize=16384 "; },
         [](const fs::path&) {},
         {"the file size limit is reached"}},
        {"read-only folder",
         [](DataFolderTest&, const fs::path& folder) -> std::string {
             fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                         fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
             for (const fs::directory_entry& e : fs::directory_iterator(folder))
                 fs::permissions(e.path(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
             // Root writes anything: the game then runs as another user.
             return ::geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
         },
         [](const fs::path& folder) { fs::permissions(folder, fs::perms::owner_all); },
         {"the folder is read-only", "the file is read-only"}},
    };
    const std::string menuReward =
        "wait 7\nclick ConsentCloseButton\nwait 1\nclick ConsentCloseButton\nclick MainMenuAddButton\nwait 8\n"
        "dump prefs\nquit\n";
    for (const Constraint& c : constraints) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        ASSERT_EQ(RunGame("pref-int lastLevel 107\npref-int SaveCoin 7734\nquit\n", data).status, 0);
        const std::string prefix = c.apply(*this, data);

        const fs::path script = root / "reward.txt";
        std::ofstream(script) << menuReward;
        fs::permissions(script, fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
        const GameRun run = RunCommand(prefix + RINGFALL_BINARY + " --headless --data-dir " + data.string() +
                                       " --script " + script.string() + " 2>&1");
        EXPECT_EQ(run.status, 0) << run.out;
        EXPECT_EQ(CountLines(run.out, "[W] PlayerPrefs:"), 1u) << run.out;
        EXPECT_EQ(CountLines(run.out, "[E] PlayerPrefs"), 0u) << run.out;
        const bool reasonNamed = std::any_of(c.reasons.begin(), c.reasons.end(), [&](const std::string& r) {
            return run.out.find("progress cannot be saved to " + (data / "prefs.db").string() + " (" + r + ")") !=
                   std::string::npos;
        });
        EXPECT_TRUE(reasonNamed) << run.out;
        std::string dumpLine;
        for (size_t start = 0, end; (end = run.out.find('\n', start)) != std::string::npos; start = end + 1)
            if (run.out[start] == '{') dumpLine = run.out.substr(start, end - start);
        ASSERT_FALSE(dumpLine.empty()) << run.out;
        const nlohmann::json shown = nlohmann::json::parse(dumpLine)["prefs"];
        EXPECT_EQ(shown["lastLevel"], 107);
        EXPECT_GE(shown["SaveCoin"].get<int>(), 7734 + 100) << "the reward is banked in memory";

        c.lift(data);
        const GameRun after = RunGame("dump prefs\nquit\n", data);
        ASSERT_EQ(after.status, 0) << after.out;
        ASSERT_FALSE(after.dumps.empty()) << after.out;
        EXPECT_EQ(after.dumps.back()["prefs"]["lastLevel"], 107);
        EXPECT_GE(after.dumps.back()["prefs"]["SaveCoin"].get<int>(), 7734);
        for (const fs::directory_entry& e : fs::directory_iterator(data))
            EXPECT_EQ(e.path().filename().string().find(".damaged-"), std::string::npos) << e.path();
    }
}

}  // namespace
