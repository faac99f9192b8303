#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>
#include <optional>
#include <random>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <poll.h>
#include <signal.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"

extern char** environ;

// Kills the real game with SIGKILL while its script writes and saves preferences, then opens
// the store as the next start would. Every step j of the script saves four values tagged j and
// then prints a prefs dump, so a dump line the harness received proves those saves returned.
// RINGFALL_KILLS sets the number of kills (50 here; tools/reliability/kill-saves.sh runs 1,000).
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int SLOTS = 48;               // keys slot-0 .. slot-47 take turns, so old rows get rewritten
constexpr int STEPS_PER_RUN = 1000;     // far more than fit before the latest kill moment
constexpr int MAX_KILL_AFTER_MS = 250;  // after the first dump: the save loop is running
constexpr int MAX_EARLY_KILL_MS = 30;   // from launch: start-up, store open, WAL recovery

int KillCount() {
    const char* text = std::getenv("RINGFALL_KILLS");
    const int n = text ? std::atoi(text) : 0;
    return n > 0 ? n : 50;
}

std::string Note(long long j) { return "value " + std::to_string(j) + " of a text long enough to span a page"; }

struct Tally {
    int kills = 0;
    int earlyKills = 0;
    int finishedBeforeKill = 0;
    int insideStep = 0;  // the kill came after a step's first save and before its dump
    std::vector<std::string> failures;
};

std::mutex prefsMutex;  // PlayerPrefs is one store per process

class Worker {
public:
    Worker(fs::path root, unsigned seed) : root(std::move(root)), random(seed) {
        fs::remove_all(this->root);
        fs::create_directories(dataDir());
        std::ofstream(dataDir() / "service-settings.json") << R"({"countryLookup": {"enabled": false}})";
    }

    void Run(int kills, Tally& tally) {
        for (int i = 0; i < kills && tally.failures.size() < 5; ++i) Round(tally);
    }

private:
    fs::path dataDir() const { return root / "data"; }

    void WriteScript(long long first) {
        std::ofstream out(root / "script.txt");
        for (long long j = first; j < first + STEPS_PER_RUN; ++j) {
            out << "pref-int counter " << j << "\n"
                << "pref-int slot-" << j % SLOTS << " " << j << "\n"
                << "pref-str note " << Note(j) << "\n"
                << "pref-float ratio " << j << ".5\n"
                << "dump prefs\n";
        }
    }

    void Round(Tally& tally) {
        const long long first = std::max<long long>(foundCounter, 1);  // that step may be half done
        WriteScript(first);
        const bool early = std::uniform_int_distribution<int>(0, 7)(random) == 0;
        const int latestMs = early ? MAX_EARLY_KILL_MS : MAX_KILL_AFTER_MS;
        const int delayMs = std::uniform_int_distribution<int>(0, latestMs)(random);

        int fds[2];
        if (pipe(fds) != 0) return tally.failures.push_back("pipe failed");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addclose(&actions, fds[1]);
        const std::string data = dataDir().string(), script = (root / "script.txt").string();
        const char* argv[] = {RINGFALL_BINARY, "--headless", "--data-dir", data.c_str(), "--script", script.c_str(),
                              nullptr};
        pid_t pid = 0;
        const int spawned = posix_spawn(&pid, RINGFALL_BINARY, &actions, nullptr, const_cast<char**>(argv), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        if (spawned != 0) {
            close(fds[0]);
            return tally.failures.push_back("cannot start " + std::string(RINGFALL_BINARY));
        }

        std::string out;
        std::optional<Clock::time_point> killAt;
        if (early) killAt = Clock::now() + std::chrono::milliseconds(delayMs);
        bool killed = false, eof = false;
        while (!eof) {
            int timeoutMs = -1;
            if (killAt && !killed) {
                const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(*killAt - Clock::now()).count();
                if (left <= 0) {
                    kill(pid, SIGKILL);
                    killed = true;
                    continue;  // what the game wrote before it died is still in the pipe
                }
                timeoutMs = static_cast<int>(left);
            }
            pollfd p{fds[0], POLLIN, 0};
            if (poll(&p, 1, timeoutMs) <= 0) continue;
            char buf[65536];
            const ssize_t n = read(fds[0], buf, sizeof buf);
            if (n <= 0) {
                eof = true;
                break;
            }
            out.append(buf, static_cast<size_t>(n));
            if (!killAt && out.find('\n') != std::string::npos)
                killAt = Clock::now() + std::chrono::milliseconds(delayMs);
        }
        close(fds[0]);
        int status = 0;
        waitpid(pid, &status, 0);
        const bool diedByKill = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        if (diedByKill) {
            ++tally.kills;
            if (early) ++tally.earlyKills;
        } else if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
            ++tally.finishedBeforeKill;
        } else {
            return tally.failures.push_back("the game ended with status " + std::to_string(status) + ":\n" + out);
        }
        if (out.find("[E] PlayerPrefs") != std::string::npos)
            return tally.failures.push_back("the game logged a store error:\n" + out);

        const long long confirmed = LastConfirmedStep(out, first);
        Verify(confirmed, first + STEPS_PER_RUN - 1, tally);
    }

    // The counter of the last complete dump line; a line cut short by the kill proves nothing.
    static long long LastConfirmedStep(const std::string& out, long long first) {
        long long confirmed = first - 1;
        size_t start = 0;
        for (size_t end; (end = out.find('\n', start)) != std::string::npos; start = end + 1) {
            if (out[start] != '{') continue;
            const nlohmann::json dump = nlohmann::json::parse(out.substr(start, end - start), nullptr, false);
            if (dump.is_object() && dump["prefs"].contains("counter"))
                confirmed = dump["prefs"]["counter"].get<long long>();
        }
        return confirmed;
    }

    void Fail(Tally& tally, const std::string& why) {
        tally.failures.push_back(root.string() + ": " + why);
    }

    void Verify(long long confirmed, long long lastWritten, Tally& tally) {
        std::lock_guard lock(prefsMutex);
        engine::LogCapture log;
        using engine::PlayerPrefs;
        if (!PlayerPrefs::Open(dataDir().string())) return Fail(tally, "the store does not open");
        if (!log.Lines().empty()) {
            Fail(tally, "opening logged: " + log.Lines()[0].text);
            return PlayerPrefs::Close();
        }
        if (!PlayerPrefs::CheckIntegrity()) {
            Fail(tally, "the integrity check fails");
            return PlayerPrefs::Close();
        }
        for (const fs::directory_entry& e : fs::directory_iterator(dataDir()))
            if (e.path().filename().string().find(".damaged-") != std::string::npos)
                Fail(tally, "a store file was set aside: " + e.path().string());

        const long long c = PlayerPrefs::GetInt("counter", 0);
        const std::string where = "confirmed step " + std::to_string(confirmed) + ", counter " + std::to_string(c);
        if (c < confirmed || c > lastWritten) Fail(tally, where + ": the counter is out of range");
        if (c > confirmed) ++tally.insideStep;
        if (c > 0) {
            // Within a step the counter is saved first, so the others hold step c, or c - 1 when
            // the kill came inside step c (which then was not yet confirmed).
            const long long low = c == confirmed ? c : c - 1;
            const std::string note = PlayerPrefs::GetString("note");
            if (note != Note(c) && note != Note(low)) Fail(tally, where + ": note is '" + note + "'");
            const float ratio = PlayerPrefs::GetFloat("ratio", -1.0f);
            if (ratio != static_cast<float>(c) + 0.5f && ratio != static_cast<float>(low) + 0.5f)
                Fail(tally, where + ": ratio is " + std::to_string(ratio));
        }
        for (int s = 0; s < SLOTS; ++s) {
            const std::string key = "slot-" + std::to_string(s);
            // The newest step j <= confirmed that wrote this slot must be there (or a later one).
            long long latest = confirmed - ((confirmed % SLOTS - s + SLOTS) % SLOTS);
            const int v = PlayerPrefs::GetInt(key, -1);
            if (latest >= 1 && (v < latest || v > c || v % SLOTS != s))
                Fail(tally, where + ": " + key + " is " + std::to_string(v) + ", expected at least " +
                                std::to_string(latest));
        }
        foundCounter = c;
        PlayerPrefs::Close();
    }

    fs::path root;
    std::mt19937 random;
    long long foundCounter = 0;  // the counter the store held after the last kill; 0: nothing saved yet
};

TEST(KillHarnessTest, EverySavedValueSurvivesSigkillAtRandomMoments) {
    const int kills = KillCount();
    const char* seedText = std::getenv("RINGFALL_KILL_SEED");
    const unsigned seed = seedText ? static_cast<unsigned>(std::atoi(seedText)) : std::random_device{}();
    const int workers = static_cast<int>(std::clamp(std::thread::hardware_concurrency() / 2, 1u, 4u));
    const fs::path root = fs::temp_directory_path() / ("ringfall-kill-" + std::to_string(::getpid()));

    std::vector<Tally> tallies(static_cast<size_t>(workers));
    std::vector<std::thread> threads;
    for (int w = 0; w < workers; ++w) {
        threads.emplace_back([&, w] {
            Worker worker(root / ("w" + std::to_string(w)), seed + static_cast<unsigned>(w));
            // Rounds the game finished before its kill moment do not count; run on until enough kills landed.
            Tally& t = tallies[static_cast<size_t>(w)];
            const int share = kills / workers + (w < kills % workers ? 1 : 0);
            while (t.kills < share && t.failures.empty() && t.finishedBeforeKill < share)
                worker.Run(share - t.kills, t);
        });
    }
    for (std::thread& t : threads) t.join();

    Tally total;
    for (const Tally& t : tallies) {
        total.kills += t.kills;
        total.earlyKills += t.earlyKills;
        total.finishedBeforeKill += t.finishedBeforeKill;
        total.insideStep += t.insideStep;
        total.failures.insert(total.failures.end(), t.failures.begin(), t.failures.end());
    }
    std::cout << "kill harness: " << total.kills << " kills (" << total.earlyKills << " during start-up), "
              << total.insideStep << " inside a step (after its first save, before its dump), "
              << total.finishedBeforeKill << " runs ended before their kill; seed " << seed << ", " << workers
              << " stores in parallel\n";
    for (const std::string& f : total.failures) ADD_FAILURE() << f;
    EXPECT_EQ(total.kills, kills);
    if (total.failures.empty()) fs::remove_all(root);
}

}  // namespace
