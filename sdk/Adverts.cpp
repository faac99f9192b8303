/*
 * Plays sample adverts by keeping one process-wide state and timing it with coroutines on a
 * persistent runner object. A show request first obtains the runner, then records the advert, its
 * start time and its callback, and starts a timer if the mode calls for one. The timers and Close
 * both end in Finish, which clears the state and then hands the result to the stored callback. One
 * full-screen advert at a time holds that state; the banner is a separate flag that needs no
 * runner.
 */
#include "sdk/Adverts.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "sdk/AdvertRunner.h"

using namespace engine;

namespace sdk {

namespace {

enum class Showing { None, Interstitial, Rewarded };

struct State {
    bool initialized = false;
    bool bannerVisible = false;
    Adverts::BannerPosition position = Adverts::BannerPosition::Bottom;
    Adverts::BannerType type = Adverts::BannerType::SmartBanner;
    Adverts::Outcome outcome = Adverts::Outcome::AlwaysEarned;
    bool autoClose = true;
    Showing showing = Showing::None;
    double shownAt = 0.0;  // real seconds since start-up
    Adverts::ClosedCallback onClosed;
    Adverts::RewardCallback onReward;
    Ref<AdvertRunner> runner;
    RoutineHandle routine;
};

State& S() {
    static State state;
    return state;
}

double Now() { return Time::realtimeSinceStartup(); }

// Finds the runner or makes it on first use. The result is null without an engine runtime, so
// callers must check it before they change the state.
AdvertRunner* Runner() {
    State& s = S();
    if (AdvertRunner* r = s.runner.Get()) return r;
    // The runner went with its Runtime: whatever was on screen belonged to that game.
    if (s.runner.IsGone()) {
        // A leftover value here would make Busy refuse every later advert, since the coroutine
        // that would have ended the old one went with its runner.
        s.showing = Showing::None;
        s.onClosed = nullptr;
        s.onReward = nullptr;
        s.routine = {};
    }
    if (!Runtime::Current()) {
        Log::Error("Adverts: no engine runtime to show adverts on");
        return nullptr;
    }
    GameObject* object = GameObject::Create("Adverts");
    SceneManager::DontDestroyOnLoad(object);
    s.runner = Ref<AdvertRunner>(object->AddComponent<AdvertRunner>());
    return s.runner.Get();
}

// Clears the state before it runs the callback, so a callback may ask for the next advert straight
// away and not be refused as busy. `earned` matters only for a rewarded video.
void Finish(bool earned) {
    State& s = S();
    const Showing was = s.showing;
    s.showing = Showing::None;
    // An interstitial shown with autoClose off does not assign the handle, so an old one left here
    // would be passed to StopCoroutine by a later Close.
    s.routine = {};
    if (was == Showing::Interstitial) {
        Log::Info("Adverts: sample interstitial closed");
        // The callback is moved to a local first, so if it shows another advert, the callback
        // stored for that one is not overwritten.
        if (Adverts::ClosedCallback done = std::move(s.onClosed)) done();
    } else if (was == Showing::Rewarded) {
        Log::Info(std::string("Adverts: sample rewarded video closed, reward ") + (earned ? "earned" : "not earned"));
        if (Adverts::RewardCallback done = std::move(s.onReward)) done(earned);
    }
}

Routine AutoClose() {
    State& s = S();
    if (s.showing == Showing::Interstitial) {
        co_await WaitForSecondsRealtime{Adverts::INTERSTITIAL_CLOSABLE_SEC};
        Finish(false);
    } else {
        co_await WaitForSecondsRealtime{Adverts::REWARDED_LENGTH_SEC};
        // The outcome is read after the wait, so a SetOutcome call made while the video plays
        // still decides its reward.
        Finish(S().outcome == Adverts::Outcome::AlwaysEarned);
    }
}

// No fill still answers on a later frame, as a real network would.
Routine NoFillAnswer(Adverts::ClosedCallback onClosed, Adverts::RewardCallback onReward) {
    // The callbacks are by-value parameters, so the coroutine keeps them alive across the wait.
    // `showing` is untouched, so another advert can be requested meanwhile.
    co_await NextFrame{};
    if (onClosed) onClosed();
    if (onReward) onReward(false);
}

Routine RewardedCountdown() {
    // Without autoClose the overlay closes the video; the countdown's end still earns.
    co_await WaitForSecondsRealtime{Adverts::REWARDED_LENGTH_SEC};
    Finish(S().outcome == Adverts::Outcome::AlwaysEarned);
}

// Refuses a request while an advert shows; the callback of the refused request is neither stored
// nor run.
bool Busy(const char* what) {
    if (S().showing == Showing::None) return false;
    Log::Warning(std::string("Adverts: ") + what + " asked for while another advert shows; ignored");
    return true;
}

}  // namespace

void Adverts::Initialize() {
    State& s = S();
    if (s.initialized) return;
    s.initialized = true;
    Log::Info("Adverts: initialised (sample adverts)");
}

bool Adverts::IsInitialized() { return S().initialized; }

void Adverts::ShowBanner(BannerPosition position, BannerType type) {
    State& s = S();
    s.position = position;
    s.type = type;
    // No fill also takes down a banner that is already visible, though the new position and type
    // are kept.
    if (s.outcome == Outcome::NoFill) {
        s.bannerVisible = false;
        Log::Info("Adverts: no banner to show (no fill)");
        return;
    }
    // Logs only when the banner goes from hidden to visible; a repeated call can move it silently.
    if (!s.bannerVisible)
        Log::Info(std::string("Adverts: sample banner shown at the ") +
                  (position == BannerPosition::Top ? "top" : "bottom"));
    s.bannerVisible = true;
}

void Adverts::HideBanner() { S().bannerVisible = false; }
bool Adverts::IsBannerVisible() { return S().bannerVisible; }
Adverts::BannerPosition Adverts::bannerPosition() { return S().position; }
Adverts::BannerType Adverts::bannerType() { return S().type; }

void Adverts::ShowInterstitial(ClosedCallback onClosed) {
    AdvertRunner* runner = Runner();
    if (!runner) return;
    State& s = S();
    if (s.showing != Showing::None && Busy("an interstitial")) return;
    if (s.outcome == Outcome::NoFill) {
        Log::Info("Adverts: no interstitial to show (no fill)");
        runner->StartCoroutine(NoFillAnswer(std::move(onClosed), nullptr));
        return;
    }
    // Set before the coroutine starts, because AutoClose chooses its 2 s or 5 s wait from it.
    s.showing = Showing::Interstitial;
    s.shownAt = Now();
    s.onClosed = std::move(onClosed);
    Log::Info("Adverts: sample interstitial shown");
    if (s.autoClose) s.routine = runner->StartCoroutine(AutoClose());
}

void Adverts::ShowRewarded(RewardCallback completion) {
    AdvertRunner* runner = Runner();
    if (!runner) return;
    State& s = S();
    if (s.showing != Showing::None && Busy("a rewarded video")) return;
    if (s.outcome == Outcome::NoFill) {
        Log::Info("Adverts: no rewarded video to show (no fill)");
        runner->StartCoroutine(NoFillAnswer(nullptr, std::move(completion)));
        return;
    }
    s.showing = Showing::Rewarded;
    s.shownAt = Now();
    s.onReward = std::move(completion);
    Log::Info("Adverts: sample rewarded video shown");
    // A video needs its timer in both modes, because running out is what can earn the reward. An
    // interstitial with autoClose off simply waits for Close.
    s.routine = runner->StartCoroutine(s.autoClose ? AutoClose() : RewardedCountdown());
}

bool Adverts::IsInterstitialShowing() { return S().showing == Showing::Interstitial; }
bool Adverts::IsRewardedShowing() { return S().showing == Showing::Rewarded; }

bool Adverts::CanCloseInterstitial() {
    const State& s = S();
    // The small tolerance absorbs rounding in the clock: 1.99995 s on screen counts as closable,
    // 1.999 s does not.
    return s.showing == Showing::Interstitial && Now() - s.shownAt >= INTERSTITIAL_CLOSABLE_SEC - 1e-4;
}

float Adverts::RewardedSecondsLeft() {
    const State& s = S();
    if (s.showing != Showing::Rewarded) return 0.0f;
    // A video shown at 10.0 has 1.5 s left at 13.5. The clamp gives 0 instead of a negative number
    // when a frame lands past the end before the timer has run Finish.
    return std::max(0.0f, REWARDED_LENGTH_SEC - static_cast<float>(Now() - s.shownAt));
}

void Adverts::Close() {
    State& s = S();
    if (s.showing == Showing::None) return;
    if (s.showing == Showing::Interstitial && !CanCloseInterstitial()) return;
    // Without this stop, the old timer would still fire and end whichever advert was showing by
    // then.
    if (AdvertRunner* runner = s.runner.Get(); runner && s.routine) runner->StopCoroutine(s.routine);
    Finish(false);
}

void Adverts::SetOutcome(Outcome outcome) { S().outcome = outcome; }
Adverts::Outcome Adverts::outcome() { return S().outcome; }

std::optional<Adverts::Outcome> Adverts::ParseOutcome(const std::string& text) {
    if (text == "earned") return Outcome::AlwaysEarned;
    if (text == "never") return Outcome::NeverEarned;
    if (text == "nofill") return Outcome::NoFill;
    return std::nullopt;
}

// Read only when an advert is shown, so a change does not affect one already on screen.
void Adverts::SetAutoClose(bool autoClose) { S().autoClose = autoClose; }

void Adverts::ResetForTests() {
    State& s = S();
    // The timer is stopped while its handle is still known; the fresh state below forgets it, and
    // drops pending callbacks without running them.
    if (AdvertRunner* runner = s.runner.Get(); runner && s.routine) runner->StopCoroutine(s.routine);
    // The runner is carried over so that the next advert reuses its object and does not create a
    // second one.
    AdvertRunner* keep = s.runner.Get();
    s = State{};
    s.runner = Ref<AdvertRunner>(keep);
}

}  // namespace sdk
