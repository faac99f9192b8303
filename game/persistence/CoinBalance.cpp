/*
 * Reads, adds and spends coins through one stored integer, with every write followed by a save.
 */
#include "game/persistence/CoinBalance.h"

#include <algorithm>
#include <limits>

#include "engine/prefs/PlayerPrefs.h"
#include "game/persistence/PrefsKeys.h"

namespace game {

using engine::PlayerPrefs;

namespace {

void Store(int balance) {
    PlayerPrefs::SetInt(PrefsKeys::COINS, balance);
    PlayerPrefs::Save();
}

}  // namespace

int CoinBalance::Get() { return std::max(PlayerPrefs::GetInt(PrefsKeys::COINS, 0), 0); }

int CoinBalance::Add(int coins) {
    const int balance = Get();
    const int gain = std::max(coins, 0);
    // Compares before adding, since balance + gain could overflow an int.
    const int total =
        gain > std::numeric_limits<int>::max() - balance ? std::numeric_limits<int>::max() : balance + gain;
    Store(total);
    return total;
}

bool CoinBalance::TrySpend(int price, const std::function<void()>& purchase) {
    const int balance = Get();
    const int cost = std::max(price, 0);
    if (balance < cost) return false;
    if (purchase) purchase();
    // Writes the balance read before purchase ran, so purchase must not change the coins itself;
    // this save also covers the preferences it wrote.
    Store(balance - cost);
    return true;
}

}  // namespace game
