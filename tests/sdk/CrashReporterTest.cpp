#include <gtest/gtest.h>
#include <sys/wait.h>

#include <csignal>
#include <fstream>
#include <regex>
#include <sstream>

#include <nlohmann/json.hpp>

#include "sdk/SdkFixture.h"

using namespace engine;
using nlohmann::json;

namespace {

class CrashReporterTest : public sdktest::SdkFixture {
protected:
    std::string ReadReport() {
        std::ifstream in(dataDir + "/" + sdk::CrashReporter::FILE_NAME);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Runs `crash` in a child process and returns how the child ended.
    static int RunChild(const std::function<void()>& crash) {
        const pid_t child = fork();
        if (child == 0) {
            crash();
            _exit(0);  // it was meant to die
        }
        int status = 0;
        waitpid(child, &status, 0);
        return status;
    }
};

TEST_F(CrashReporterTest, AFatalSignalWritesAReportThatTheNextStartMovesIntoTheOutbox) {
    sdk::AnalyticsOutbox::CloseShared();
    const int status = RunChild([] {
        sdk::CrashReporter::SetCrashCollectionEnabled(true);
        sdk::CrashReporter::SetUserId("first-id");
        sdk::CrashReporter::SetUserId("player-42");  // the latest id is the one reported
        sdk::AnalyticsClient::SetUserId("player-42");
        sdk::AnalyticsClient::LogEvent("before_crash");
        std::raise(SIGSEGV);
    });
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGSEGV);

    const std::string report = ReadReport();
    EXPECT_EQ(report.rfind("Ringfall crash report\nsignal: 11 SIGSEGV\nversion: " + Application::version() +
                               "\nuser_id: player-42\nbacktrace:\n",
                           0),
              0u)
        << report;
    // Frames by module file name and offset only: no folder, which would name the user.
    EXPECT_EQ(report.find('/'), std::string::npos) << report;
    const std::string frames = report.substr(report.find("backtrace:\n") + 11);
    std::istringstream lines(frames);
    int count = 0;
    bool sawThisProgram = false;
    for (std::string line; std::getline(lines, line); ++count) {
        EXPECT_TRUE(std::regex_match(line, std::regex("#" + std::to_string(count) + " [^ /]+\\+0x[0-9a-f]+"))) << line;
        sawThisProgram = sawThisProgram || line.find(" sdk_tests+0x") != std::string::npos;
    }
    EXPECT_GE(count, 3) << report;
    EXPECT_TRUE(sawThisProgram) << report;

    // The next start: the report becomes one outbox event, with one line, and the file goes.
    sdk::CrashReporter::SetCrashCollectionEnabled(true);
    const auto events = sdk::AnalyticsOutbox::Shared().All();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].name, "before_crash");  // committed before the crash, kept through it
    EXPECT_EQ(events[1].name, "crash_report");
    EXPECT_EQ(events[1].userId, "player-42");
    const json p = json::parse(events[1].parametersJson);
    ASSERT_EQ(p.size(), 5u);
    EXPECT_EQ(p[0], json({{"name", "signal"}, {"type", "int"}, {"value", 11}}));
    EXPECT_EQ(p[1]["value"], "SIGSEGV");
    EXPECT_EQ(p[2]["value"], Application::version());
    EXPECT_EQ(p[3]["value"], "player-42");
    EXPECT_FALSE(p[4]["value"].get<std::string>().empty());
    EXPECT_EQ(
        capture.Texts(LogLevel::Info),
        std::vector<std::string>{
            "CrashReporter: moved the report of the last run's crash (signal 11 SIGSEGV) into the analytics outbox"});
    EXPECT_EQ(ReadReport(), "");  // this run's own, still empty, report file

    // A run that ends normally leaves nothing behind and nothing to pick up.
    sdk::CrashReporter::Shutdown();
    EXPECT_FALSE(std::filesystem::exists(dataDir + "/" + sdk::CrashReporter::FILE_NAME));
    sdk::CrashReporter::SetCrashCollectionEnabled(true);
    EXPECT_EQ(sdk::AnalyticsOutbox::Shared().All().size(), 2u);
}

// Where the deliberate crash below happens: the symbolized report must name this function and line.
constexpr int CRASH_LINE = __LINE__ + 3;
[[gnu::noinline]] void DeliberateCrash() {
    volatile int* volatile nowhere = nullptr;
    *nowhere = 1;
}

TEST_F(CrashReporterTest, TheSymbolizerTurnsAReportIntoFunctionsAndLinesOfTheBuild) {
    const int status = RunChild([] {
        sdk::CrashReporter::SetCrashCollectionEnabled(true);
        DeliberateCrash();
    });
    ASSERT_TRUE(WIFSIGNALED(status));
    const std::string command = std::string("ADDR2LINE=") + RINGFALL_ADDR2LINE + " bash " + RINGFALL_SOURCE_DIR +
                                "/tools/crash/symbolize.sh " + dataDir + "/" + sdk::CrashReporter::FILE_NAME + " " +
                                RINGFALL_BUILD_DIR + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    char buffer[4096];
    while (const size_t n = fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    ASSERT_EQ(pclose(pipe), 0) << out;

    const std::string where = "CrashReporterTest.cpp:" + std::to_string(CRASH_LINE);
    // The crashing function by name and line, in a frame of its own, with its module and offset kept.
    EXPECT_TRUE(std::regex_search(out, std::regex("\n#[0-9]+ \\(anonymous namespace\\)::DeliberateCrash\\(\\)[^\n]* at "
                                                  "[^\n]*" +
                                                  where + " \\(sdk_tests\\+0x[0-9a-f]+\\)\n")))
        << out;
    EXPECT_NE(out.find("Ringfall crash report\nsignal: 11 SIGSEGV\n"), std::string::npos) << out;
}

TEST_F(CrashReporterTest, CollectionSwitchedOffWritesNothing) {
    const int status = RunChild([] {
        sdk::CrashReporter::SetCrashCollectionEnabled(true);
        sdk::CrashReporter::SetCrashCollectionEnabled(false);
        std::raise(SIGABRT);
    });
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGABRT);
    EXPECT_FALSE(std::filesystem::exists(dataDir + "/" + sdk::CrashReporter::FILE_NAME));
}

}  // namespace
