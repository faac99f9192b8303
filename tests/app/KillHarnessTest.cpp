#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/ShopContent.h"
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

// One run of the game on `script`, killed at a random moment: one kill in eight comes 0-30 ms
// after launch (store open, WAL recovery), the others 0-250 ms after the first line the game
// printed. What it printed is kept; `verify` is false when the run failed (recorded in the
// tally) and there is nothing to check.
struct KilledRun {
    std::string out;
    bool verify = false;
};

KilledRun RunUntilKilled(const fs::path& dataDir, const fs::path& scriptPath, std::mt19937& random, Tally& tally) {
    KilledRun result;
    const bool early = std::uniform_int_distribution<int>(0, 7)(random) == 0;
    const int latestMs = early ? MAX_EARLY_KILL_MS : MAX_KILL_AFTER_MS;
    const int delayMs = std::uniform_int_distribution<int>(0, latestMs)(random);

    int fds[2];
    if (pipe(fds) != 0) {
        tally.failures.push_back("pipe failed");
        return result;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addclose(&actions, fds[1]);
    const std::string data = dataDir.string(), script = scriptPath.string();
    const char* argv[] = {RINGFALL_BINARY, "--headless",   "--data-dir", data.c_str(),
                          "--script",      script.c_str(), nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, RINGFALL_BINARY, &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (spawned != 0) {
        close(fds[0]);
        tally.failures.push_back("cannot start " + std::string(RINGFALL_BINARY));
        return result;
    }

    std::string& out = result.out;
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
        if (!killAt && out.find('\n') != std::string::npos) killAt = Clock::now() + std::chrono::milliseconds(delayMs);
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
        tally.failures.push_back("the game ended with status " + std::to_string(status) + ":\n" + out);
        return result;
    }
    // A store that cannot save says so as a warning; an error is a fault of its own.
    if (out.find("[E] PlayerPrefs") != std::string::npos || out.find("[W] PlayerPrefs") != std::string::npos) {
        tally.failures.push_back("the game logged a store problem:\n" + out);
        return result;
    }
    result.verify = true;
    return result;
}

// Opens the store as the next start would: no line logged, nothing set aside, the integrity
// check passes. False (with the failure recorded) otherwise; the store is then closed.
bool OpenLikeTheNextStart(const fs::path& dataDir, const std::function<void(const std::string&)>& fail) {
    engine::LogCapture log;
    using engine::PlayerPrefs;
    if (!PlayerPrefs::Open(dataDir.string())) {
        fail("the store does not open");
        return false;
    }
    if (!log.Lines().empty()) {
        fail("opening logged: " + log.Lines()[0].text);
        PlayerPrefs::Close();
        return false;
    }
    if (!PlayerPrefs::CheckIntegrity()) {
        fail("the integrity check fails");
        PlayerPrefs::Close();
        return false;
    }
    for (const fs::directory_entry& e : fs::directory_iterator(dataDir))
        if (e.path().filename().string().find(".damaged-") != std::string::npos)
            fail("a store file was set aside: " + e.path().string());
    return true;
}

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
        const KilledRun run = RunUntilKilled(dataDir(), root / "script.txt", random, tally);
        if (!run.verify) return;
        const long long confirmed = LastConfirmedStep(run.out, first);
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

    void Fail(Tally& tally, const std::string& why) { tally.failures.push_back(root.string() + ": " + why); }

    void Verify(long long confirmed, long long lastWritten, Tally& tally) {
        std::lock_guard lock(prefsMutex);
        using engine::PlayerPrefs;
        if (!OpenLikeTheNextStart(dataDir(), [&](const std::string& why) { Fail(tally, why); })) return;

        const long long c = PlayerPrefs::GetInt("counter", 0);
        const std::string where = "confirmed step " + std::to_string(confirmed) + ", counter " + std::to_string(c);
        if (c < confirmed || c > lastWritten) Fail(tally, where + ": the counter is out of range");
        if (c > confirmed) ++tally.insideStep;
        if (c > 0) {
            // Within a step the counter is saved first, so the others hold step c, or c - 1 when
            // the kill came inside step c (which then was not yet confirmed). Step 0 never ran:
            // after a kill inside the very first step the note and the ratio were never written.
            const long long low = c == confirmed ? c : c - 1;
            auto noteOf = [](long long j) { return j == 0 ? std::string() : Note(j); };
            auto ratioOf = [](long long j) { return j == 0 ? -1.0f : static_cast<float>(j) + 0.5f; };
            const std::string note = PlayerPrefs::GetString("note");
            if (note != noteOf(c) && note != noteOf(low)) Fail(tally, where + ": note is '" + note + "'");
            const float ratio = PlayerPrefs::GetFloat("ratio", -1.0f);
            if (ratio != ratioOf(c) && ratio != ratioOf(low))
                Fail(tally, where + ": ratio is " + std::to_string(ratio));
        }
        for (int s = 0; s < SLOTS; ++s) {
            const std::string key = "slot-" + std::to_string(s);
            // The newest step j <= confirmed that wrote this slot must be there (or a later one).
            long long latest = confirmed - ((confirmed % SLOTS - s + SLOTS) % SLOTS);
            const int v = PlayerPrefs::GetInt(key, -1);
            if (latest >= 1 && (v < latest || v > c || v % SLOTS != s))
                Fail(tally,
                     where + ": " + key + " is " + std::to_string(v) + ", expected at least " + std::to_string(latest));
        }
        foundCounter = c;
        PlayerPrefs::Close();
    }

    fs::path root;
    std::mt19937 random;
    long long foundCounter = 0;  // the counter the store held after the last kill; 0: nothing saved yet
};

// The same kills during play: the script takes the shop's rewarded coins (banked at once) and
// buys skins in turn, printing a prefs dump after each. A dump shows what the balance labels
// show (they read the store every frame), so after every kill the stored balance must be at
// least the last dump's, less the price of any skin bought after it, and every skin owned at
// the last dump must still be owned.
class FlowWorker {
public:
    FlowWorker(fs::path root, unsigned seed) : root(std::move(root)), random(seed) {
        fs::remove_all(this->root);
        fs::create_directories(dataDir());
        std::ofstream(dataDir() / "service-settings.json") << R"({"countryLookup": {"enabled": false}})";
        // The privacy panel takes the touches until closed; it may need a second close while
        // the Game scene loads behind it.
        std::ofstream script(this->root / "script.txt");
        script << "wait 6\nclick ConsentCloseButton\nwait 1\nclick ConsentCloseButton\nclick ShopButton\ndump prefs\n";
        for (int i = 0; i < FLOW_ROUNDS; ++i) {
            script << "click ExtraCoinsButton\nwait 8\ndump prefs\n"
                   << "wait 0.5\nclick Skin" << 1 + i % 17 << "Button\nwait 0.1\ndump prefs\n";
        }
    }

    void Run(int kills, Tally& tally) {
        for (int i = 0; i < kills && tally.failures.size() < 5; ++i) Round(tally);
    }

private:
    static constexpr int FLOW_ROUNDS = 40;
    struct Seen {
        int coins = 0;
        std::vector<int> owned;
    };

    fs::path dataDir() const { return root / "data"; }

    static Seen FromPrefs(const nlohmann::json& prefs) {
        Seen seen;
        seen.coins = prefs.value("SaveCoin", 0);
        for (int skin = 1; skin < 18; ++skin)
            if (prefs.value("BallNo" + std::to_string(skin), 0) == 1) seen.owned.push_back(skin);
        return seen;
    }

    void Round(Tally& tally) {
        const KilledRun run = RunUntilKilled(dataDir(), root / "script.txt", random, tally);
        if (!run.verify) return;
        size_t start = 0;
        for (size_t end; (end = run.out.find('\n', start)) != std::string::npos; start = end + 1) {
            if (run.out[start] != '{') continue;
            const nlohmann::json dump = nlohmann::json::parse(run.out.substr(start, end - start), nullptr, false);
            if (dump.is_object() && dump.contains("prefs")) lastShown = FromPrefs(dump["prefs"]);
        }

        std::lock_guard lock(prefsMutex);
        using engine::PlayerPrefs;
        auto fail = [&](const std::string& why) { tally.failures.push_back(root.string() + ": " + why); };
        if (!OpenLikeTheNextStart(dataDir(), fail)) return;
        nlohmann::json prefs = nlohmann::json::object();
        for (const PlayerPrefs::Entry& e : PlayerPrefs::AllEntries())
            if (e.kind == PlayerPrefs::Kind::Int) prefs[e.key] = e.intValue;
        PlayerPrefs::Close();
        const Seen stored = FromPrefs(prefs);
        int boughtSince = 0;
        for (const int skin : stored.owned)
            if (std::find(lastShown.owned.begin(), lastShown.owned.end(), skin) == lastShown.owned.end())
                boughtSince += content::ShopPrices()[static_cast<size_t>(skin)];
        for (const int skin : lastShown.owned)
            if (std::find(stored.owned.begin(), stored.owned.end(), skin) == stored.owned.end())
                fail("skin " + std::to_string(skin) + " was owned and is not any more");
        if (stored.coins < lastShown.coins - boughtSince)
            fail("the store holds " + std::to_string(stored.coins) + " coins; " + std::to_string(lastShown.coins) +
                 " were shown" +
                 (boughtSince ? " and skins for " + std::to_string(boughtSince) + " bought since" : ""));
        if (stored.coins > lastShown.coins) ++tally.insideStep;
        lastShown = stored;
    }

    fs::path root;
    std::mt19937 random;
    Seen lastShown;  // what the last dump before the kill showed, or what the store held after the kill before
};

Tally RunWorkers(const char* name, int kills, unsigned seed,
                 const std::function<void(const fs::path&, unsigned, int, Tally&)>& work) {
    const int workers = static_cast<int>(std::clamp(std::thread::hardware_concurrency() / 2, 1u, 4u));
    const fs::path root =
        fs::temp_directory_path() / ("ringfall-kill-" + std::string(name) + "-" + std::to_string(::getpid()));
    std::vector<Tally> tallies(static_cast<size_t>(workers));
    std::vector<std::thread> threads;
    for (int w = 0; w < workers; ++w) {
        threads.emplace_back([&, w] {
            const int share = kills / workers + (w < kills % workers ? 1 : 0);
            work(root / ("w" + std::to_string(w)), seed + static_cast<unsigned>(w), share,
                 tallies[static_cast<size_t>(w)]);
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
    std::cout << "kill harness (" << name << "): " << total.kills << " kills (" << total.earlyKills
              << " during start-up), " << total.insideStep << " with more saved than the last dump showed, "
              << total.finishedBeforeKill << " runs ended before their kill; seed " << seed << ", " << workers
              << " stores in parallel\n";
    if (total.failures.empty()) fs::remove_all(root);
    return total;
}

unsigned KillSeed() {
    const char* seedText = std::getenv("RINGFALL_KILL_SEED");
    return seedText ? static_cast<unsigned>(std::atoi(seedText)) : std::random_device{}();
}

// Rounds the game finished before its kill moment do not count; each worker runs on until
// enough kills landed.
template <typename W>
void KillUntilDone(const fs::path& root, unsigned seed, int share, Tally& t) {
    W worker(root, seed);
    while (t.kills < share && t.failures.empty() && t.finishedBeforeKill < share) worker.Run(share - t.kills, t);
}

TEST(KillHarnessTest, BankedCoinsAndOwnedSkinsSurviveSigkillDuringPlay) {
    const int kills = KillCount();
    const Tally total = RunWorkers("flow", kills, KillSeed(), KillUntilDone<FlowWorker>);
    for (const std::string& f : total.failures) ADD_FAILURE() << f;
    EXPECT_EQ(total.kills, kills);
}

TEST(KillHarnessTest, EverySavedValueSurvivesSigkillAtRandomMoments) {
    const int kills = KillCount();
    const Tally total = RunWorkers("saves", kills, KillSeed(), KillUntilDone<Worker>);
    for (const std::string& f : total.failures) ADD_FAILURE() << f;
    EXPECT_EQ(total.kills, kills);
}

}  // namespace
