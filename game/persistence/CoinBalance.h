#pragma once

#include <functional>

namespace game {

// The player's coin balance, kept in the preferences store under PrefsKeys::COINS. Every
// coin operation of the game goes through here: the wallet's banking, the shop, the special
// skin offer, the revive for coins and the analytics read it. It never goes below zero nor
// past the int maximum, and every change is saved at once, so coins the player saw banked
// survive the game being killed a moment later.
class CoinBalance {
public:
    // The stored balance; absent, or below zero (a store written by hand), reads as 0.
    static int Get();
    // Banks a gain (below zero counts as nothing), saturating at the int maximum, and saves.
    // Returns the new balance.
    static int Add(int coins);
    // When the balance holds `price`: runs `purchase` (which writes what the coins buy), takes
    // the price and saves both in one transaction, so a kill never keeps one without the
    // other; true. Otherwise nothing changes; false. A price below zero counts as 0.
    static bool TrySpend(int price, const std::function<void()>& purchase = {});
};

}  // namespace game
