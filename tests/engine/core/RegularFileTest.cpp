/*
 * Checks that files are read and written only when they are regular files, and read only up to a
 * size limit for their kind. The fixture points the assets root at a scratch folder, so the same
 * shapes can be read both by plain path through RegularFile and by name through Assets. The tests
 * put directories, links, pipes, a device and a socket in place of a file and expect a prompt
 * refusal with a fixed message. Others probe the limits at the exact byte, endless input, and
 * opening for writing.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "engine/core/Assets.h"
#include "engine/core/RegularFile.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// A scratch folder standing for both the assets root and the data folder.
class RegularFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The assets root is shared by the whole process, so the old value is kept here and put
        // back in TearDown for the tests that follow.
        previousRoot = Assets::Root();
        dir = fs::path(::testing::TempDir()) / ("ringfall-regular-file-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        Assets::SetRoot(dir.string());
    }
    void TearDown() override {
        Assets::SetRoot(previousRoot);
        fs::remove_all(dir);
    }
    std::string previousRoot;
    fs::path dir;
};

// The temporary stream closes at the end of the statement, so the text is in the file when the
// function returns.
void WriteText(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// A file of `size` bytes that takes no room on the disk.
void MakeSparse(const fs::path& path, std::uint64_t size) {
    WriteText(path, "");
    // Growing the empty file leaves a hole that reads as zero bytes, which keeps even the 32 MiB
    // cases cheap. The file has to exist before it can be resized.
    fs::resize_file(path, size);
}

struct Shape {
    const char* label;
    std::function<void(const fs::path&)> make;  // puts something at the path
    const char* error;                          // what the read says; empty when it reads "hello"
};

// Several of these would hang a plain read: opening a FIFO with no writer waits for one, and the
// zero device never ends.
const Shape SHAPES[] = {
    {"regular file", [](const fs::path& p) { WriteText(p, "hello"); }, ""},
    {"link to a regular file",
     [](const fs::path& p) {
         WriteText(p.string() + ".target", "hello");
         // The link holds a bare file name, which is resolved against the link's own folder, so it
         // points at the target written beside it.
         fs::create_symlink(p.filename().string() + ".target", p);
     },
     ""},
    {"nothing", [](const fs::path&) {}, "not found"},
    {"directory", [](const fs::path& p) { fs::create_directory(p); }, "a directory, not a regular file"},
    {"FIFO", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }, "a FIFO, not a regular file"},
    {"link to the zero device", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); },
     "a character device, not a regular file"},
    {"dangling link", [](const fs::path& p) { fs::create_symlink("nowhere", p); }, "not found"},
};

TEST_F(RegularFileTest, OnlyRegularFilesAreReadAndNothingBlocks) {
    for (const Shape& shape : SHAPES) {
        SCOPED_TRACE(shape.label);
        // Each shape is made twice, once per way of reading, as one object under a plain name and
        // one with an extension that marks it as a data asset.
        const fs::path data = dir / (std::string("data-") + shape.label);
        const fs::path asset = dir / (std::string("asset-") + shape.label + ".json");
        shape.make(data);
        shape.make(asset);
        const FileRead fromData = RegularFile::Read(data.string(), FileKind::Settings);
        const FileRead fromAssets = Assets::Read(asset.filename().string());
        for (const FileRead* read : {&fromData, &fromAssets}) {
            EXPECT_EQ(read->Error(), shape.error);
            EXPECT_EQ(static_cast<bool>(*read), std::string(shape.error).empty());
            // Missing is kept apart from the other errors: it holds where nothing is found, a
            // dangling link included, but not where something of the wrong type stands at the
            // path.
            EXPECT_EQ(read->Missing(), std::string(shape.error) == "not found");
            if (*read) {
                EXPECT_EQ(read->Text(), "hello");
            }
        }
    }
}

TEST_F(RegularFileTest, ASocketIsRefused) {
    const fs::path path = dir / "socket";
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The struct starts out zeroed and the copy leaves its last byte alone, so the path stays
    // terminated.
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    // Binding is what creates the socket's entry in the folder; nothing needs to listen on it. The
    // entry outlives close and goes with the scratch folder.
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    const FileRead read = RegularFile::Read(path.string(), FileKind::Settings);
    EXPECT_FALSE(read);
    EXPECT_FALSE(read.Missing());
    // Only the common part of the message is checked, which leaves the wording before it open.
    EXPECT_NE(read.Error().find("not a regular file"), std::string::npos) << read.Error();
    close(fd);
}

TEST_F(RegularFileTest, EachKindReadsUpToItsLimitAndRefusesOneByteMore) {
    struct Limit {
        FileKind kind;
        const char* assetName;  // empty: a data-folder kind
        const char* error;
    };
    const Limit LIMITS[] = {
        {FileKind::Data, "Levels.json", "larger than the 4 MiB allowed for a data file"},
        {FileKind::Image, "Flag.png", "larger than the 8 MiB allowed for an image"},
        {FileKind::Sound, "music.ogg", "larger than the 32 MiB allowed for a sound"},
        {FileKind::Font, "Sans.ttf", "larger than the 32 MiB allowed for a font"},
        {FileKind::OtherAsset, "blob.bin", "larger than the 4 MiB allowed for an asset"},
        {FileKind::Settings, "", "larger than the 256 KiB allowed for a settings file"},
        {FileKind::DeviceId, "", "larger than the 4 KiB allowed for a device identifier"},
        {FileKind::CrashReport, "", "larger than the 256 KiB allowed for a crash report"},
        {FileKind::Script, "", "larger than the 4 MiB allowed for a script"},
        {FileKind::SystemStatus, "", "larger than the 64 KiB allowed for a system status file"},
    };
    for (const Limit& limit : LIMITS) {
        SCOPED_TRACE(limit.error);
        // An empty asset name marks a kind that is read by path, and those kinds share one file
        // name.
        const std::string name = *limit.assetName ? limit.assetName : "data-file";
        const std::uint64_t max = RegularFile::MaxBytes(limit.kind);
        // Assets works out the kind from the name, whereas the direct read is told it. The lambda
        // reads the file anew on each call, so it serves for both sizes below.
        auto read = [&] {
            return *limit.assetName ? Assets::Read(name) : RegularFile::Read((dir / name).string(), limit.kind);
        };
        if (*limit.assetName) {
            EXPECT_EQ(RegularFile::AssetKind(name), limit.kind);
        }
        // A file of exactly the limit is read whole, and one byte more is refused: for settings,
        // 262144 bytes pass and 262145 do not.
        MakeSparse(dir / name, max);
        const FileRead whole = read();
        ASSERT_TRUE(whole) << whole.Error();
        EXPECT_EQ(whole.Bytes().size(), max);
        MakeSparse(dir / name, max + 1);
        EXPECT_EQ(read().Error(), limit.error);
        fs::remove(dir / name);
    }
}

TEST_F(RegularFileTest, AFileThatGrowsWhileReadIsCutOffAtTheLimit) {
    // What /proc files and devices do: say 0 bytes, then keep giving.
    long given = 0;
    const FileRead endless = RegularFile::ReadAll(
        [&](std::uint8_t* into, std::size_t size) {
            std::fill(into, into + size, 'x');
            given += static_cast<long>(size);
            return size;
        },
        0, FileKind::DeviceId);
    EXPECT_EQ(endless.Error(), "larger than the 4 KiB allowed for a device identifier");
    // The limit is 4096 bytes, and one more is enough to know that it was passed. The bound allows
    // a further block of 4096 on top, so reading must stop soon after the limit.
    EXPECT_LE(given, 4097 + 4096);
}

TEST_F(RegularFileTest, WritingRefusesWhatIsNotARegularFileWithoutWaitingOrEmptyingIt) {
    std::string error;
    // A FIFO nobody reads would block an ordinary open for writing forever.
    const fs::path fifo = dir / "fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // Failure is reported as -1 with the reason in error. On success the caller owns the
    // descriptor and has to close it.
    EXPECT_EQ(RegularFile::OpenForWriting(fifo.string(), true, 0600, error), -1);
    EXPECT_EQ(error, "a FIFO, not a regular file");
    // With a reader there, the open succeeds and the check refuses it.
    const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    // O_NONBLOCK lets this reading end open at once although nobody is writing.
    ASSERT_GE(reader, 0);
    EXPECT_EQ(RegularFile::OpenForWriting(fifo.string(), false, 0600, error), -1);
    EXPECT_EQ(error, "a FIFO, not a regular file");
    close(reader);

    fs::create_directory(dir / "folder");
    EXPECT_EQ(RegularFile::OpenForWriting((dir / "folder").string(), true, 0600, error), -1);
    // This is the system's own text for the failed open, unlike the wording a read gives for a
    // directory.
    EXPECT_EQ(error, "Is a directory");

    // A regular file is emptied only when asked, and made when absent.
    WriteText(dir / "kept", "old");
    // The pass that empties the file comes last, so exactly "new" is left: neither "old" nor the
    // text from the appending pass survives it.
    for (bool append : {true, false}) {
        const int fd = RegularFile::OpenForWriting((dir / "kept").string(), append, 0600, error);
        ASSERT_GE(fd, 0) << error;
        ASSERT_EQ(write(fd, "new", 3), 3);
        close(fd);
    }
    std::ifstream in(dir / "kept");
    std::string text;
    std::getline(in, text);
    EXPECT_EQ(text, "new");
    const int made = RegularFile::OpenForWriting((dir / "made").string(), false, 0600, error);
    EXPECT_GE(made, 0);
    close(made);
    EXPECT_TRUE(fs::is_regular_file(dir / "made"));
}

TEST_F(RegularFileTest, AnAssetsFolderMadeOfLinksReads) {
    const fs::path real = dir / "real";
    fs::create_directories(real / "Resources");
    WriteText(real / "Resources" / "a.json", "{}");
    fs::create_directories(dir / "linked");
    fs::create_directory_symlink(real / "Resources", dir / "linked" / "Resources");
    // The root itself is a real folder here and the Resources inside it is the link. TearDown puts
    // the earlier root back.
    Assets::SetRoot((dir / "linked").string());
    EXPECT_EQ(Assets::Read("Resources/a.json").Text(), "{}");
    // The path leads back to the same file, yet it is refused for its ".." step.
    EXPECT_EQ(Assets::Read("Resources/../Resources/a.json").Error(), "outside the assets folder");
}

}  // namespace
