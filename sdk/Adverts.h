#pragma once

#include <functional>
#include <optional>
#include <string>

namespace sdk {

// The advertising service as the game calls it. The desktop stand-in shows clearly labelled
// sample adverts: a banner strip, an interstitial that may be closed after 2 s, and a
// rewarded video with a 5 s countdown that earns the reward when it runs out and nothing when
// closed early. Time is real time (adverts run while the game is paused). Completions come
// on the main thread, never inside the call that asked for the advert. With autoClose (the
// default, for headless runs and tests) an interstitial closes itself once it may and a
// rewarded video plays to its end; the windowed game turns it off and its overlay calls Close.
class Adverts {
public:
    enum class BannerPosition { Top, Bottom };
    enum class BannerType { Banner, SmartBanner };
    // What the next adverts do: fill and earn, fill but never earn, or have nothing to show.
    enum class Outcome { AlwaysEarned, NeverEarned, NoFill };

    static constexpr float INTERSTITIAL_CLOSABLE_SEC = 2.0f;
    static constexpr float REWARDED_LENGTH_SEC = 5.0f;

    using ClosedCallback = std::function<void()>;
    using RewardCallback = std::function<void(bool earned)>;

    static void Initialize();
    static bool IsInitialized();

    static void ShowBanner(BannerPosition position, BannerType type);
    static void HideBanner();
    static bool IsBannerVisible();
    static BannerPosition bannerPosition();
    static BannerType bannerType();

    // onClosed runs when the advert closes, or at once (next frame) when there is no fill.
    static void ShowInterstitial(ClosedCallback onClosed);
    // completion(true) only when the video ran to its end with outcome AlwaysEarned.
    static void ShowRewarded(RewardCallback completion);

    // The advert on screen, for the overlays.
    static bool IsInterstitialShowing();
    static bool IsRewardedShowing();
    static bool CanCloseInterstitial();
    // Seconds left of the rewarded video's countdown (0 when none shows).
    static float RewardedSecondsLeft();
    // The player closes the advert on screen: an interstitial only once it may be closed; a
    // rewarded video at any time (early: no reward).
    static void Close();

    static void SetOutcome(Outcome outcome);
    static Outcome outcome();
    // "earned", "never" or "nofill" (as --ads takes them); nothing for any other text.
    static std::optional<Outcome> ParseOutcome(const std::string& text);
    static void SetAutoClose(bool autoClose);

    // Back to a fresh start: nothing shown, not initialised, outcome AlwaysEarned, autoClose on.
    static void ResetForTests();
};

}  // namespace sdk
