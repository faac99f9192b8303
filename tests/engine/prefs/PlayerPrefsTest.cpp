/*
 * Exercises the key-value preference store against real SQLite files in a temporary folder. Values
 * are set in memory, written by Save or Close, and read back after a reopen so that the checks see
 * the disk and not the cache. Further tests damage the file, kill a saving process and limit the
 * file size, then check that the store keeps working and logs the expected number of lines. The
 * store is static and shared by the whole process, so each test starts and ends with it closed.
 */
#include "engine/prefs/PlayerPrefs.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <random>
#include <regex>
#include <variant>

#include "engine/core/Log.h"
#include "support/FileSizeLimit.h"

using engine::LogCapture;
using engine::LogLevel;
using engine::PlayerPrefs;
namespace fs = std::filesystem;

namespace {

class PlayerPrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A store left open elsewhere in the process would make the later Open calls and the
        // closed-store checks meaningless.
        PlayerPrefs::Close();
        std::string pattern = (fs::temp_directory_path() / "ringfall-prefs-XXXXXX").string();
        // mkdtemp replaces the XXXXXX in place, so it needs the string's own writable buffer;
        // afterwards pattern holds the real folder name.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        file = dir + "/prefs.db";
    }
    void TearDown() override {
        // Close writes pending changes, so it has to come before the folder is removed. The
        // error_code overload keeps a failed cleanup from throwing.
        PlayerPrefs::Close();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    // Drops the in-memory state and loads it again, so later reads prove what reached the disk.
    // Pending changes are saved on the way, because Close saves.
    void Reopen() {
        PlayerPrefs::Close();
        ASSERT_TRUE(PlayerPrefs::Open(dir));
    }

    // Files in the folder named like a set-aside copy of prefs.db (journal files excluded).
    std::vector<fs::path> DamagedCopies() const {
        std::vector<fs::path> found;
        // The optional second number admits names such as prefs.db.damaged-12-1 beside
        // prefs.db.damaged-12. regex_match must cover the whole name, so longer names with another
        // suffix are left out.
        const std::regex name(R"(prefs\.db\.damaged-\d+(-\d+)?)");
        for (const auto& entry : fs::directory_iterator(dir)) {
            if (std::regex_match(entry.path().filename().string(), name)) found.push_back(entry.path());
        }
        return found;
    }

    std::string dir;
    std::string file;
};

using Stored = std::variant<int, float, std::string>;

// Picks the setter from the alternative the variant holds; exactly one of the three tests
// succeeds.
void Put(const std::string& key, const Stored& value) {
    if (const int* i = std::get_if<int>(&value)) PlayerPrefs::SetInt(key, *i);
    if (const float* f = std::get_if<float>(&value)) PlayerPrefs::SetFloat(key, *f);
    if (const std::string* s = std::get_if<std::string>(&value)) PlayerPrefs::SetString(key, *s);
}

// Compares the bytes because == treats -0.0 and 0.0 as equal and would miss a lost sign.
bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST_F(PlayerPrefsTest, ValuesAndKindsSurviveCloseAndOpen) {
    // The explicit length keeps the NUL and the b after it; built from the bare literal, the
    // string would end at "a".
    const std::string nul("a\0b", 3);
    const std::vector<std::pair<std::string, Stored>> cases = {
        {"lastLevel", 23},
        {"min", INT_MIN},
        {"max", INT_MAX},
        {"zero", 0},
        {"half", 0.5f},
        {"tenth", 0.1f},
        {"negZero", -0.0f},
        {"tiny", std::numeric_limits<float>::denorm_min()},
        {"huge", std::numeric_limits<float>::max()},
        {"inf", std::numeric_limits<float>::infinity()},
        {"nan", std::numeric_limits<float>::quiet_NaN()},
        {"selectedLocaleCode", std::string("en")},
        {"empty", std::string()},
        {"unicode", std::string("\xd8\xb9\xd8\xb1\xd8\xa8\xd9\x8a \xe4\xb8\xad\xe6\x96\x87")},
        {"embeddedNul", nul},
        {"sql", std::string("x'); DROP TABLE prefs; --")},
        {"long", std::string(100000, 'z')},
        {"", std::string("empty key")},
        {"it's \"quoted\"", 7},
        {nul, 8},
        {"Case", 1},
        {"case", 2},
    };
    ASSERT_TRUE(PlayerPrefs::Open(dir));
    for (const auto& [key, value] : cases) Put(key, value);
    ASSERT_TRUE(PlayerPrefs::Save());
    Reopen();

    const std::vector<PlayerPrefs::Entry> entries = PlayerPrefs::AllEntries();
    ASSERT_EQ(entries.size(), cases.size());
    // Strictly rising keys prove both the sorted order and the absence of duplicates. "Case" and
    // "case" must stay two entries, with the capital first.
    for (size_t i = 1; i < entries.size(); ++i) EXPECT_LT(entries[i - 1].key, entries[i].key);
    for (const auto& [key, value] : cases) {
        SCOPED_TRACE("key: " + key);
        EXPECT_TRUE(PlayerPrefs::HasKey(key));
        if (const int* i = std::get_if<int>(&value)) {
            // The default -99 is not among the stored values, so a missing key cannot pass for a
            // stored one. The float and string reads below use the same trick.
            EXPECT_EQ(PlayerPrefs::GetInt(key, -99), *i);
        }
        if (const float* f = std::get_if<float>(&value)) {
            const float read = PlayerPrefs::GetFloat(key, -99.0f);
            // NaN is accepted with any bit pattern; other floats must come back bit for bit,
            // including the smallest denormal.
            EXPECT_TRUE(SameBits(read, *f) || (std::isnan(read) && std::isnan(*f))) << read;
        }
        if (const std::string* s = std::get_if<std::string>(&value)) {
            EXPECT_EQ(PlayerPrefs::GetString(key, "default"), *s);
            EXPECT_EQ(PlayerPrefs::FindString(key), *s);
        }
    }
}

// A getter of another kind than the stored one reads the default, before and after a reopen.
TEST_F(PlayerPrefsTest, ReadingAnotherKindGivesTheDefault) {
    ASSERT_TRUE(PlayerPrefs::Open(dir));
    PlayerPrefs::SetInt("int", 5);
    PlayerPrefs::SetFloat("float", 2.5f);
    PlayerPrefs::SetString("text", "7");
    PlayerPrefs::SetInt("changed", 3);
    // Writing another kind under an existing key replaces the old value and its kind, so the int 3
    // must no longer be readable.
    PlayerPrefs::SetString("changed", "now text");

    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "in memory" : "after reopen");
        EXPECT_EQ(PlayerPrefs::GetInt("int", -1), 5);
        EXPECT_EQ(PlayerPrefs::GetFloat("int", -1.0f), -1.0f);
        EXPECT_EQ(PlayerPrefs::GetString("int", "d"), "d");
        EXPECT_EQ(PlayerPrefs::GetInt("float", -1), -1);
        EXPECT_EQ(PlayerPrefs::GetFloat("float", -1.0f), 2.5f);
        EXPECT_EQ(PlayerPrefs::FindString("float"), std::nullopt);
        EXPECT_EQ(PlayerPrefs::GetInt("text", -1), -1);
        EXPECT_EQ(PlayerPrefs::GetFloat("text", -1.0f), -1.0f);
        EXPECT_EQ(PlayerPrefs::GetString("text", "d"), "7");
        EXPECT_EQ(PlayerPrefs::GetInt("changed", -1), -1);
        EXPECT_EQ(PlayerPrefs::GetString("changed"), "now text");
        EXPECT_TRUE(PlayerPrefs::HasKey("float"));
        EXPECT_FALSE(PlayerPrefs::HasKey("absent"));
        EXPECT_EQ(PlayerPrefs::GetInt("AdsConsent", -1), -1);
        // Ends the first pass so that the second reads from disk. There is no explicit Save; Close
        // writes the values.
        Reopen();
    }
}

TEST_F(PlayerPrefsTest, DeletesAndCloseSaveWhatIsPending) {
    ASSERT_TRUE(PlayerPrefs::Open(dir));
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::SetInt("b", 2);
    ASSERT_TRUE(PlayerPrefs::Save());
    // One delete and one insert are pending together here, so Close has to write both kinds of
    // change.
    PlayerPrefs::DeleteKey("a");
    PlayerPrefs::SetInt("c", 3);
    Reopen();  // Close saves without an explicit Save
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    EXPECT_EQ(PlayerPrefs::GetInt("b"), 2);
    EXPECT_EQ(PlayerPrefs::GetInt("c"), 3);

    // Writes after a delete-all belong to the same Save and land after it.
    PlayerPrefs::DeleteAll();
    PlayerPrefs::SetInt("kept", 4);
    ASSERT_TRUE(PlayerPrefs::Save());
    Reopen();
    // A count of one proves that b and c went and that the delete-all was applied before the new
    // key; the other order would have erased "kept" too.
    ASSERT_EQ(PlayerPrefs::AllEntries().size(), 1u);
    EXPECT_EQ(PlayerPrefs::GetInt("kept"), 4);

    PlayerPrefs::SetInt("gone", 5);
    // The reverse order: a delete-all must also discard the write that is still pending, or "gone"
    // would come back on reopen.
    PlayerPrefs::DeleteAll();
    ASSERT_TRUE(PlayerPrefs::Save());
    Reopen();
    EXPECT_TRUE(PlayerPrefs::AllEntries().empty());
    EXPECT_TRUE(PlayerPrefs::CheckIntegrity());
}

TEST_F(PlayerPrefsTest, WithoutADataFolderTheStoreIsMemoryOnly) {
    EXPECT_FALSE(PlayerPrefs::IsOpen());
    PlayerPrefs::SetInt("SaveCoin", 40);
    EXPECT_EQ(PlayerPrefs::GetInt("SaveCoin"), 40);
    // With no file behind it the store still serves reads and writes, but Save reports false
    // because nothing was made durable.
    EXPECT_FALSE(PlayerPrefs::Save());

    // A data folder that is a plain file cannot hold the store.
    const std::string notAFolder = dir + "/file";
    // The temporary stream closes at the end of the statement, so the plain file exists before
    // Open sees it.
    std::ofstream(notAFolder) << "x";
    LogCapture log;
    EXPECT_FALSE(PlayerPrefs::Open(notAFolder));
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_FALSE(PlayerPrefs::IsOpen());
    PlayerPrefs::SetString("selectedLocaleCode", "fr");
    EXPECT_EQ(PlayerPrefs::GetString("selectedLocaleCode"), "fr");
    EXPECT_FALSE(PlayerPrefs::Save());
    // Open has already reported the problem, so the failing Save must not add a second error line.
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST_F(PlayerPrefsTest, CreatesMissingDataFolders) {
    // None of the three levels below the temporary folder exists yet, so Open has to create the
    // whole chain.
    const std::string nested = dir + "/a/b/ringfall";
    ASSERT_TRUE(PlayerPrefs::Open(nested));
    PlayerPrefs::SetInt("lastLevel", 3);
    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_TRUE(fs::exists(nested + "/prefs.db"));
    EXPECT_EQ(PlayerPrefs::FilePath(), nested + "/prefs.db");
}

// One way to spoil a store. The function gets the path of a closed, filled database and changes it
// in place, or replaces it altogether.
struct DamageCase {
    const char* name;
    std::function<void(const std::string& file)> damage;
};

// Opening for both reading and writing keeps the existing content: the bytes overwrite the start
// of the file and the rest stays. The file must already exist, since this mode does not create
// one.
void WriteBytes(const std::string& path, const std::string& bytes, std::ios::openmode mode) {
    std::fstream out(path, std::ios::binary | std::ios::in | std::ios::out | mode);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A damaged file: one error line naming it, the file kept under a new name, an empty and
// writable store in its place.
TEST_F(PlayerPrefsTest, DamagedFileIsMovedAsideAndTheStoreStartsEmpty) {
    const std::vector<DamageCase> cases = {
        {"random bytes",
         [](const std::string& path) {
             // A fixed seed makes the same garbage on every run, and the length stays that of the
             // real file.
             std::mt19937 rng(7);
             std::string bytes(fs::file_size(path), '\0');
             for (char& c : bytes) c = static_cast<char>(rng());
             WriteBytes(path, bytes, {});
         }},
        {"truncated to half", [](const std::string& path) { fs::resize_file(path, fs::file_size(path) / 2); }},
        {"truncated inside the header", [](const std::string& path) { fs::resize_file(path, 60); }},
        {"zeroed header", [](const std::string& path) { WriteBytes(path, std::string(100, '\0'), {}); }},
        {"zeroed page in the middle",
         [](const std::string& path) {
             std::fstream f(path, std::ios::binary | std::ios::in | std::ios::out);
             f.seekp(static_cast<std::streamoff>(fs::file_size(path) / 2));
             const std::string zeros(4096, '\0');
             f.write(zeros.data(), static_cast<std::streamsize>(zeros.size()));
         }},
        // A rollback-journal file: switching it to WAL would rewrite its header before the check.
        {"zeroed page in a rollback-journal file",
         [](const std::string& path) {
             std::fstream f(path, std::ios::binary | std::ios::in | std::ios::out);
             f.seekp(18);  // the header's file format write and read versions
             f.write("\x01\x01", 2);
             f.seekp(static_cast<std::streamoff>(fs::file_size(path) / 2));
             const std::string zeros(4096, '\0');
             f.write(zeros.data(), static_cast<std::streamsize>(zeros.size()));
         }},
        // Passes SQLite's quick check; writes into such a tree fail or spread the damage.
        {"rows out of key order",
         [](const std::string& path) {
             std::string bytes;
             {
                 // The inner block closes the reader before WriteBytes opens the same file for
                 // writing.
                 std::ifstream in(path, std::ios::binary);
                 bytes.assign(std::istreambuf_iterator<char>(in), {});
             }
             const size_t at = bytes.find("key150");
             ASSERT_NE(at, std::string::npos);
             // The replacement has the same length, so page offsets and cell sizes stay valid and
             // only the order breaks: "kez150" sorts after "key299" but remains where key150 was.
             bytes.replace(at, 6, "kez150");
             WriteBytes(path, bytes, {});
         }},
        // SQLite's message quotes the schema text, here with a control byte in it.
        {"control byte in the schema",
         [](const std::string& path) {
             std::string bytes;
             {
                 std::ifstream in(path, std::ios::binary);
                 bytes.assign(std::istreambuf_iterator<char>(in), {});
             }
             const size_t at = bytes.find("CREATE TABLE prefs (key");
             ASSERT_NE(at, std::string::npos);
             // Offset 19 is the opening parenthesis: "CREATE TABLE " takes 13 bytes and "prefs "
             // takes 6. The control byte makes the schema unparsable.
             bytes[at + 19] = '\x01';
             WriteBytes(path, bytes, {});
         }},
        // A write version from a newer format: SQLite opens the file read-only, so no Save would land.
        {"newer write version",
         [](const std::string& path) {
             std::fstream f(path, std::ios::binary | std::ios::in | std::ios::out);
             f.seekp(18);  // the header's file format write version
             // Changes byte 18 alone. The read version in byte 19 keeps its value, so SQLite can
             // still read the file.
             f.put('\x26');
         }},
        {"a folder in its place",
         [](const std::string& path) {
             fs::remove(path);
             fs::create_directory(path);
         }},
    };
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Run by hand so that each case gets a fresh folder; a set-aside copy from the case before
        // would upset the count of one. The framework's own TearDown then removes the last folder.
        TearDown();
        SetUp();
        ASSERT_TRUE(PlayerPrefs::Open(dir));
        // 300 values of 200 bytes come to 60000 bytes before keys and overhead, so the middle of
        // the file lies well away from the header.
        for (int i = 0; i < 300; ++i) PlayerPrefs::SetString("key" + std::to_string(i), std::string(200, 'v'));
        ASSERT_TRUE(PlayerPrefs::Save());
        PlayerPrefs::Close();
        c.damage(file);
        // The last case leaves a folder, which has no bytes to compare; for it, only the renaming
        // is checked.
        const bool wasFile = fs::is_regular_file(file);
        std::string damagedBytes;
        if (wasFile) {
            std::ifstream in(file, std::ios::binary);
            damagedBytes.assign(std::istreambuf_iterator<char>(in), {});
        }

        // Capture starts after the store was filled and damaged, so the counts cover the opening
        // of the damaged file and what follows.
        LogCapture log;
        ASSERT_TRUE(PlayerPrefs::Open(dir));
        ASSERT_EQ(log.Count(LogLevel::Error), 1);
        const std::string line = log.Texts(LogLevel::Error)[0];
        EXPECT_NE(line.find(file), std::string::npos) << line;
        // The log line may carry text from SQLite's message, so each character must be printable
        // ASCII. The schema case above would otherwise put its raw 0x01 into the log.
        EXPECT_TRUE(std::all_of(line.begin(), line.end(), [](char ch) { return ch >= 0x20 && ch < 0x7f; })) << line;
        EXPECT_EQ(log.Count(LogLevel::Warning), 0);
        const std::vector<fs::path> aside = DamagedCopies();
        ASSERT_EQ(aside.size(), 1u);
        if (wasFile) {
            std::ifstream in(aside[0], std::ios::binary);
            // The copy must match byte for byte, which shows that the check itself changed nothing
            // in the damaged file before it was moved.
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), damagedBytes);
        }
        EXPECT_TRUE(PlayerPrefs::AllEntries().empty());
        EXPECT_TRUE(PlayerPrefs::CheckIntegrity());

        PlayerPrefs::SetInt("after", 7);
        ASSERT_TRUE(PlayerPrefs::Save());
        Reopen();
        EXPECT_EQ(PlayerPrefs::AllEntries().size(), 1u);
        EXPECT_EQ(PlayerPrefs::GetInt("after"), 7);
        // Still one error in total: the replacement file opens cleanly, and the damage is not
        // reported again.
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
    }
}

TEST_F(PlayerPrefsTest, SecondDamageInTheSameSecondKeepsBothCopies) {
    for (int round = 0; round < 2; ++round) {
        // Truncating replaces the good database that the first round's Open left behind, so the
        // second round meets damage under the same name.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << std::string(4096, 'x');
        LogCapture log;
        ASSERT_TRUE(PlayerPrefs::Open(dir));
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
        PlayerPrefs::Close();
    }
    // Two copies mean that the second renaming chose a free name and did not overwrite the first
    // copy.
    EXPECT_EQ(DamagedCopies().size(), 2u);
}

// A file whose table was not written by us (other columns) counts as damaged, not as a crash.
TEST_F(PlayerPrefsTest, ForeignTableCountsAsDamaged) {
    ASSERT_TRUE(PlayerPrefs::Open(dir));
    PlayerPrefs::Close();
    // The store's own file has to go first, or the shell's CREATE TABLE would collide with the
    // existing prefs table.
    fs::remove(file);
    const std::string sql = "sqlite3 '" + file + "' 'CREATE TABLE prefs (name TEXT)' 2>/dev/null";
    // A missing shell gives a non-zero status, and the test is then skipped, because the foreign
    // file could not be made.
    if (std::system(sql.c_str()) != 0) GTEST_SKIP() << "no sqlite3 shell";
    LogCapture log;
    ASSERT_TRUE(PlayerPrefs::Open(dir));
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_EQ(DamagedCopies().size(), 1u);
    PlayerPrefs::SetInt("x", 1);
    EXPECT_TRUE(PlayerPrefs::Save());
}

// The child saves a counter (with two values that must agree with it) as fast as it can and
// reports every counter whose Save returned; the parent kills it at random moments.
[[noreturn]] void RunSavingChild(const std::string& dir, int reportFd) {
    // _exit skips the exit handlers and static destructors that the forked child inherited from
    // the test program. Codes 2 and 3 show up in the parent's message when the child ends by
    // itself.
    if (!PlayerPrefs::Open(dir)) _exit(2);
    // Continues from the stored value, so the counter keeps rising across rounds and a loss from
    // an earlier round is noticed too.
    int counter = PlayerPrefs::GetInt("counter");
    for (;;) {
        ++counter;
        PlayerPrefs::SetInt("counter", counter);
        PlayerPrefs::SetString("counterText", std::to_string(counter));
        PlayerPrefs::SetFloat("counterHalf", static_cast<float>(counter) * 0.5f);
        // The report goes out only after Save returned true, so each number in the pipe is a
        // promise that the value is durable. A failed Save is not reported and the loop goes on.
        if (PlayerPrefs::Save() && write(reportFd, &counter, sizeof counter) != sizeof counter) _exit(3);
    }
}

TEST_F(PlayerPrefsTest, SavedValueSurvivesKillNine) {
    // The seed fixes the delays, up to 15 ms, but not where the child is when the signal arrives;
    // that still varies with scheduling.
    std::mt19937 rng(20240611);
    std::uniform_int_distribution<int> delayUs(0, 15000);
    int lastReported = 0;
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        // The store must be closed at this point, because an SQLite connection may not be carried
        // across a fork. SetUp ensures it for the first round, and the Close at the end of the
        // loop for the later ones.
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            RunSavingChild(dir, fds[1]);
        }
        // The parent has to give up its copy of the write end. While it stayed open, the draining
        // loop after the kill would never see end of file and would block.
        close(fds[1]);
        int value = 0;
        // Half the rounds kill only once saving is under way; the others may hit Open too.
        if (round % 2 == 0 && read(fds[0], &value, sizeof value) == sizeof value) lastReported = value;
        usleep(static_cast<useconds_t>(delayUs(rng)));
        kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        // A child that exited with a code of its own would make the round prove nothing, so only
        // death by SIGKILL counts.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child ended by itself: " << status;
        while (read(fds[0], &value, sizeof value) == sizeof value) lastReported = value;
        close(fds[0]);

        LogCapture log;
        ASSERT_TRUE(PlayerPrefs::Open(dir));
        // Leftovers of an interrupted save are normal after a kill and must not be taken for
        // damage.
        EXPECT_EQ(log.Count(LogLevel::Error), 0);
        EXPECT_TRUE(PlayerPrefs::CheckIntegrity());
        const int stored = PlayerPrefs::GetInt("counter");
        // The stored value may be ahead of the report: if the kill falls between Save and write,
        // 41 can be on disk while 40 was the last number sent. A smaller value means a confirmed
        // save was lost.
        EXPECT_GE(stored, lastReported);
        // The three values went into one Save, so they must agree, whichever save was the last to
        // land. A kill before the first save leaves the counter at 0 and the text absent, hence
        // the empty string.
        EXPECT_EQ(PlayerPrefs::GetString("counterText"), stored == 0 ? "" : std::to_string(stored));
        EXPECT_EQ(PlayerPrefs::GetFloat("counterHalf"), static_cast<float>(stored) * 0.5f);
        PlayerPrefs::Close();
    }
    // Guards against an empty success: if no save had ever been reported, the comparisons above
    // would hold trivially.
    EXPECT_GT(lastReported, 0);
}

}  // namespace

namespace {

size_t CountContaining(const std::vector<std::string>& lines, const std::string& part) {
    return static_cast<size_t>(std::count_if(lines.begin(), lines.end(),
                                             [&](const std::string& l) { return l.find(part) != std::string::npos; }));
}

}  // namespace

// A full disk is not damage: the store keeps the file and what it read, plays on in memory
// with one warning naming the reason, and the first save after space returns writes it all.
TEST_F(PlayerPrefsTest, FullDiskKeepsTheFileAndSavesEverythingOnceSpaceReturns) {
    ASSERT_TRUE(PlayerPrefs::Open(dir));
    PlayerPrefs::SetInt("lastLevel", 107);
    PlayerPrefs::SetInt("SaveCoin", 7734);
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::Close();
    // The write-ahead log must be gone, so that the one written under the limit starts from
    // nothing.
    ASSERT_FALSE(fs::exists(file + "-wal"));

    LogCapture log;
    {
        testsupport::FileSizeLimit limit(16 * 1024);
        ASSERT_TRUE(PlayerPrefs::Open(dir));
        EXPECT_EQ(PlayerPrefs::GetInt("lastLevel"), 107);
        EXPECT_EQ(PlayerPrefs::GetInt("SaveCoin"), 7734);
        bool failed = false;
        // Six fillers hold 18000 bytes, more than the limit of 16384, so 40 attempts leave ample
        // room to reach a failing save. The loop stops at the first failure, whose values then
        // exist in memory only.
        for (int i = 0; i < 40 && !failed; ++i) {
            PlayerPrefs::SetString("filler" + std::to_string(i), std::string(3000, 'f'));
            PlayerPrefs::SetInt("SaveCoin", 7734 + i);
            failed = !PlayerPrefs::Save();
        }
        ASSERT_TRUE(failed) << "the WAL never reached the limit";
        // Repeated failures must stay quiet; the count of warnings below is still one after these
        // three.
        for (int i = 0; i < 3; ++i) EXPECT_FALSE(PlayerPrefs::Save());
        EXPECT_EQ(log.Count(LogLevel::Error), 0);
        const std::vector<std::string> warnings = log.Texts(LogLevel::Warning);
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find("cannot be saved"), std::string::npos) << warnings[0];
        EXPECT_NE(warnings[0].find("the file size limit is reached"), std::string::npos) << warnings[0];
        EXPECT_NE(warnings[0].find(file), std::string::npos) << warnings[0];
        EXPECT_TRUE(DamagedCopies().empty());

        limit.Lift();
        // A change made after the failure joins the ones that could not be written, and the next
        // Save has to store them all.
        PlayerPrefs::SetInt("lastLevel", 108);
        EXPECT_TRUE(PlayerPrefs::Save());
        EXPECT_TRUE(PlayerPrefs::Save());
        // Two successful saves give one recovery line, so the message marks the change of state
        // and not each save.
        EXPECT_EQ(CountContaining(log.Texts(LogLevel::Info), "works again"), 1u);
    }
    // Taken from memory before the reopen, since the loop's stopping point is not fixed. Comparing
    // them with the values from disk shows that the failed save's data was written later.
    const int coins = PlayerPrefs::GetInt("SaveCoin");
    const size_t entries = PlayerPrefs::AllEntries().size();
    Reopen();
    EXPECT_TRUE(PlayerPrefs::CheckIntegrity());
    EXPECT_EQ(PlayerPrefs::GetInt("lastLevel"), 108);
    EXPECT_EQ(PlayerPrefs::GetInt("SaveCoin"), coins);
    EXPECT_EQ(PlayerPrefs::AllEntries().size(), entries);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}
