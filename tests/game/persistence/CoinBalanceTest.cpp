#include "game/persistence/CoinBalance.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/prefs/PlayerPrefs.h"

using engine::PlayerPrefs;
using game::CoinBalance;
namespace fs = std::filesystem;

namespace {

class CoinBalanceTest : public ::testing::Test {
protected:
    void SetUp() override { PlayerPrefs::Close(); }
    void TearDown() override {
        PlayerPrefs::Close();
        if (!dir.empty()) {
            std::error_code ec;
            fs::remove_all(dir, ec);
        }
    }
    std::string MakeDir() {
        std::string pattern = (fs::temp_directory_path() / "ringfall-coins-XXXXXX").string();
        EXPECT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        return dir;
    }
    std::string dir;
};

struct AddCase {
    int stored;
    int gain;
    int balance;
};

TEST_F(CoinBalanceTest, AddSaturatesAtTheIntMaximumAndNeverGoesBelowZero) {
    const AddCase cases[] = {
        {0, 73, 73},
        {120, 146, 266},
        // The main-menu reward on a balance near the maximum once stored -2147483571.
        {2147483600, 126, INT_MAX},
        {INT_MAX, 1, INT_MAX},
        {INT_MAX - 5, 5, INT_MAX},
        {40, -100, 40},  // a gain below zero takes nothing
        {-30, 50, 50},   // a balance below zero in the store counts as none
        {-2147483571, 0, 0},
    };
    for (const AddCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.stored) + " + " + std::to_string(c.gain));
        PlayerPrefs::SetInt("SaveCoin", c.stored);
        EXPECT_EQ(CoinBalance::Add(c.gain), c.balance);
        EXPECT_EQ(PlayerPrefs::GetInt("SaveCoin"), c.balance);
        EXPECT_EQ(CoinBalance::Get(), c.balance);
    }
    PlayerPrefs::DeleteAll();
    EXPECT_EQ(CoinBalance::Get(), 0);
}

struct SpendCase {
    int stored;
    int price;
    bool bought;
    int balance;
};

TEST_F(CoinBalanceTest, TrySpendTakesThePriceOnlyWhenTheBalanceHoldsIt) {
    const SpendCase cases[] = {
        {100, 100, true, 0}, {130, 100, true, 30},        {99, 100, false, 99}, {0, 10, false, 0},
        {-5, 10, false, 0},  {INT_MAX, INT_MAX, true, 0}, {25, -10, true, 25},  // a price below zero is free
    };
    for (const SpendCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.stored) + " - " + std::to_string(c.price));
        PlayerPrefs::DeleteAll();
        PlayerPrefs::SetInt("SaveCoin", c.stored);
        int purchases = 0;
        EXPECT_EQ(CoinBalance::TrySpend(c.price, [&] { ++purchases; }), c.bought);
        EXPECT_EQ(purchases, c.bought ? 1 : 0);
        EXPECT_EQ(CoinBalance::Get(), c.balance);
    }
}

// Each change is on disk before it returns: a process that dies right after it (no Close,
// no quit hook) leaves the new balance, and a purchase leaves both the coins and what they bought.
TEST_F(CoinBalanceTest, EveryChangeIsSavedAtOnceWithWhatItBought) {
    struct Step {
        const char* name;
        std::function<void()> change;
        int balance;
        bool owned;
    };
    const Step steps[] = {
        {"bank", [] { CoinBalance::Add(150); }, 150, false},
        {"buy", [] { CoinBalance::TrySpend(100, [] { PlayerPrefs::SetInt("BallNo3", 1); }); }, 50, true},
        {"refused", [] { CoinBalance::TrySpend(100, [] { PlayerPrefs::SetInt("BallNo4", 1); }); }, 50, true},
    };
    const std::string folder = MakeDir();
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            if (!PlayerPrefs::Open(folder)) _exit(3);
            step.change();
            _exit(0);  // no Close: nothing pending would reach the file
        }
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        ASSERT_TRUE(PlayerPrefs::Open(folder));
        EXPECT_EQ(CoinBalance::Get(), step.balance);
        EXPECT_EQ(PlayerPrefs::GetInt("BallNo3"), step.owned ? 1 : 0);
        EXPECT_FALSE(PlayerPrefs::HasKey("BallNo4"));
        PlayerPrefs::Close();
    }
}

}  // namespace
