#pragma once

namespace game {

// The text of every key the game keeps in the preferences store, in one place. The classes
// that read or write a key name it through constants of their own that alias these.
// The texts are what saved data holds: never change one.
struct PrefsKeys {
    // Index (from 0) of the level the next run plays.
    static constexpr const char* LAST_LEVEL = "lastLevel";
    // Score carried from one won level into the next; 0 after a lost run.
    static constexpr const char* PLAYER_SCORE = "playerScore";
    // Highest score at the end of a lost run.
    static constexpr const char* PLAYER_BEST_SCORE = "playerBestScore";
    // The coin balance; read and changed only through CoinBalance.
    static constexpr const char* COINS = "SaveCoin";
    // Number of the ball skin in use.
    static constexpr const char* SELECTED_BALL = "SelectedBall";
    // Followed by a skin number (decimal, no leading zeros): 1 = that skin is owned.
    static constexpr const char* BALL_UNLOCK_PREFIX = "BallNo";
    // The three settings toggles, each 0 = on, 1 = off (SettingToggle).
    static constexpr const char* SOUND = "Sound";
    static constexpr const char* MUSIC = "BG";
    static constexpr const char* VIBRATION = "Vibration";
    // Wins since the last interstitial advert after a win (0 to 4).
    static constexpr const char* WIN_ADS = "ShowWinAds";
    // 1 once the Game scene has started.
    static constexpr const char* PRIVACY_ACCEPTED = "PrivacyAccepted";
    // 1 once the store page was opened from the rate panel.
    static constexpr const char* RATED = "Vantrel_Rated";
    // 1 once the player has let go with a dark part under the ball and lived (saved at once):
    // the one-time "Release over black" tip (ReleaseHint) never shows again. Absent = 0.
    static constexpr const char* RELEASE_HINT_LEARNED = "ReleaseHintLearned";
    // Advert consent: -1 not asked yet, 0 refused, 1 granted.
    static constexpr const char* ADS_CONSENT = "AdsConsent";
    // How many times the review caller has started.
    static constexpr const char* SESSION_COUNT = "SessionCount";
    // Position of the chosen language in the list of locales (absent = none chosen).
    static constexpr const char* SELECTED_LOCALE_INDEX = "SelectedLocaleIndex";
    // Code of the language picked in the dropdown, case as listed.
    static constexpr const char* SELECTED_LOCALE_CODE = "selectedLocaleCode";
    // Prefix of the typed settings ("settings_music", "settings_sound").
    static constexpr const char* SETTINGS_PREFIX = "settings_";
};

}  // namespace game
