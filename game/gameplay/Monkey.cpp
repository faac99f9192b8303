/*
 * Feeds a script runner with randomly drawn input and checks the game's state between frames,
 * until the event budget is spent or a check fails. NextCommand is the input side: it fills the
 * pending queue from NextEvent or NextRecoveryStep, hands out one command at a time and records
 * each in the replay text. OnPlatformEvents and OnFrameEnd are the watching side, comparing
 * preferences, live components and panels with what they saw before. The sides share coinsSeeded,
 * which lets a balance set by the input side pass the coin check once. Break and Finish end the
 * session by setting finished, after which both sides stand still.
 */
#include "game/gameplay/Monkey.h"

#include <unistd.h>
#include <chrono>
#include <climits>
#include <cstdio>
#include <optional>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RegularFile.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/script/ScriptParser.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "game/gameplay/GameController.h"
#include "game/gameplay/PlayerController.h"
#include "game/persistence/PrefsKeys.h"
#include "game/platform-services/FirebaseManager.h"
#include "game/services/AudioController.h"
#include "game/services/SceneLoader.h"
#include "game/ui/PauseManager.h"
#include "game/ui/UIController.h"
#include "sdk/Adverts.h"
#include "sdk/localization/LocalizationSettings.h"

namespace game {

using namespace engine;

namespace {

// The event kinds and how often each is drawn, weighted towards the buttons.
enum class EventKind { TapButton, TapAnywhere, Hold, Press, Release, Back, Pause, Background, Language, Shop, Wait };
struct Weighted {
    EventKind kind;
    // A share of the table's sum, not a percentage: the weights add up to 88, so TapButton with 34
    // comes up in roughly 39 of 100 draws.
    int weight;
};
constexpr Weighted EVENT_WEIGHTS[] = {
    {EventKind::TapButton, 34}, {EventKind::TapAnywhere, 12}, {EventKind::Hold, 14}, {EventKind::Press, 3},
    {EventKind::Release, 3},    {EventKind::Back, 4},         {EventKind::Pause, 3}, {EventKind::Background, 3},
    {EventKind::Language, 2},   {EventKind::Shop, 4},         {EventKind::Wait, 6},
};
// Frames a recovery step waits for its tap to take effect, a player's pace.
constexpr int RECOVERY_STEP_FRAMES = 15;

// Real time from a clock that never jumps back. It is used just for the duration in the summary,
// while the stuck limit runs on game time.
double WallSec() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

// Reads the object's own flag, not that of its parents; an empty reference counts as inactive.
bool ActiveSelf(const Ref<GameObject>& object) {
    const GameObject* g = object.Get();
    return g && g->activeSelf();
}

// A click whose button spends coins: a skin of the shop, the special offer, the revive, the reset.
enum class Spending { None, Purchase, Revive, Reset };
// Maps the last clicked button to the spending it may cause, going by name alone. None means that
// a fall of the balance has no excuse.
Spending SpendingOf(const std::string& button) {
    // "Skin" and "Button" take 10 characters together, so the size test demands something between
    // them: "Skin3Button" (11) matches, plain "SkinButton" (10) does not.
    const bool skin =
        button.rfind("Skin", 0) == 0 && button.size() > 10 && button.compare(button.size() - 6, 6, "Button") == 0;
    if (skin || button == "SpecialSkinBuyButton") return Spending::Purchase;
    if (button == "ReviveCoinsButton") return Spending::Revive;
    if (button == "ResetConfirmButton") return Spending::Reset;
    return Spending::None;
}

// Returns false with the reason in error when the file cannot be opened or written; a failed write
// can leave a partial file behind.
bool WriteText(const std::string& path, const std::string& text, std::string& error) {
    const int fd = RegularFile::OpenForWriting(path, false, 0644, error);
    if (fd < 0) return false;
    size_t done = 0;
    while (done < text.size()) {
        // write may accept fewer bytes than asked for, so the loop goes on from done until the
        // whole text is out.
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n <= 0) {
            error = "cannot write";
            ::close(fd);
            return false;
        }
        done += static_cast<size_t>(n);
    }
    // The result of close counts too, because some file systems report a failed write only here.
    return ::close(fd) == 0;
}

}  // namespace

// The seed is read from the settings member, since s has already been moved from; this relies on
// settings being declared before random.
Monkey::Monkey(Settings s, Hooks h) : settings(std::move(s)), hooks(std::move(h)), random(settings.seed) {
    // The sink captures this, so the monkey must stay at one address and remove the sink before it
    // dies. Only the first error text is kept, as Break reports a single cause.
    logSink = Log::AddSink([this](LogLevel level, std::string_view text) {
        if (level == LogLevel::Error && firstError.empty()) firstError = std::string(text);
    });
    startWallSec = WallSec();
    // The stored balance is the baseline, so coins owned before the start do not look like a
    // change to the first CheckCoins.
    lastCoins = PlayerPrefs::GetInt(PrefsKeys::COINS, 0);
    // With no events to play the session is over at once: NextCommand returns false, no check runs
    // and ExitStatus is 0.
    if (settings.events <= 0) finished = true;
}

Monkey::~Monkey() { Log::RemoveSink(logSink); }

// The fallback logs at Info level, which the constructor's sink ignores, so the monkey's own lines
// are never taken for a game error.
void Monkey::Output(const std::string& line) const {
    if (hooks.output)
        hooks.output(line);
    else
        Log::Info(line);
}

// Needs lowest <= highest, so callers that pick from a list first make sure it is not empty. All
// draws share one generator: adding, removing or reordering a draw changes every later event of
// the same seed.
int Monkey::Draw(int lowest, int highest) { return std::uniform_int_distribution<int>(lowest, highest)(random); }

double Monkey::Chance() { return std::uniform_real_distribution<double>(0.0, 1.0)(random); }

// ---- the invariants ----

void Monkey::OnPlatformEvents() {
    if (finished) return;
    ++sums.frames;
    // Error lines come first, so that a logged error is named as the cause rather than the damage
    // that followed it. Each later check is skipped once one has failed.
    CheckErrorLine();
    if (!broken) CheckCoins();
    if (!broken) CheckLevelIndex();
    if (!broken) CountRunEvents();
}

void Monkey::OnFrameEnd() {
    if (finished) return;
    const Scene* scene = SceneManager::GetActiveScene();
    const std::string name = scene ? scene->name() : std::string();
    if (name == sceneName) return;
    // Must be set before CheckSingletons, which uses it to decide whether the rules of the Game
    // scene apply. A reload under the same name is not noticed here; the check before each event
    // covers that case.
    sceneName = name;
    ++sums.scenes;
    CheckSingletons();
}

void Monkey::CheckErrorLine() {
    if (!firstError.empty()) Break("no error line", firstError);
}

void Monkey::CheckCoins() {
    const int coins = PlayerPrefs::GetInt(PrefsKeys::COINS, 0);
    const EventSystem* events = EventSystem::Current();
    const std::uint64_t clicks = events ? events->clickCount() : 0;
    // A higher count than at the last look means a click happened in between. It also implies that
    // events is not null, since without an event system clicks is 0; the uses of events below
    // depend on that.
    const bool clicked = clicks > clicksSeen;
    clicksSeen = clicks;
    if (coins < 0) {
        Break("coins never negative", "the balance is " + std::to_string(coins));
        return;
    }
    // Rises are always accepted. A fall from 500 to 400 after a click on "Skin3Button" counts as a
    // purchase; the same fall after "ResumeButton", or with no click, breaks the invariant.
    if (coins < lastCoins && !coinsSeeded) {
        const Spending spending = clicked ? SpendingOf(events->lastClickedName()) : Spending::None;
        if (spending == Spending::Purchase) ++sums.purchases;
        if (spending == Spending::Revive) ++sums.revives;
        if (spending == Spending::Reset) ++sums.resets;
        if (spending == Spending::None) {
            Break("coins fall only by a purchase, a revive or a reset",
                  std::to_string(lastCoins) + " -> " + std::to_string(coins) +
                      (clicked ? " after a click on " + events->lastClickedName() : " with no click"));
            return;
        }
    }
    lastCoins = coins;
    // Cleared even if the seeded balance did not fall, so one seeding excuses one look and no
    // more.
    coinsSeeded = false;
}

void Monkey::CheckLevelIndex() {
    // One past the last level is where a win of the last level leaves it; the next start repairs it.
    const int index = PlayerPrefs::GetInt(PrefsKeys::LAST_LEVEL, 0);
    // With 20 levels the values 0 to 20 pass and 21 breaks.
    if (index < 0 || index > settings.levelCount)
        Break("the stored level index lies inside the level database",
              "lastLevel is " + std::to_string(index) + " with " + std::to_string(settings.levelCount) + " levels");
}

// Walks all live objects, collects the components of seven classes and compares them with the
// static instance pointers. It reports the first class that fails and leaves the rest unexamined.
void Monkey::CheckSingletons() {
    struct Count {
        const char* name;
        const void* instance;  // the static the class keeps, or null
        std::vector<const void*> found;
        bool oneInGame;  // exactly one while the Game scene is loaded
    };
    // The order is fixed by the indices 0 to 6 used in the visitor below; a new row needs its own
    // branch there. UIController has no instance to compare, so it is only counted.
    Count counts[] = {
        {"GameController", GameController::instance, {}, true},
        {"PlayerController", PlayerController::instance, {}, true},
        {"UIController", nullptr, {}, true},
        {"AudioController", AudioController::instance, {}, false},
        {"PauseManager", PauseManager::instance, {}, false},
        {"SceneLoader", SceneLoader::instance, {}, false},
        {"FirebaseManager", FirebaseManager::Instance(), {}, false},
    };
    GameObject::VisitAll([&](GameObject* g) {
        if (g->IsMarkedForDestroy()) return;  // a duplicate that removes itself at the frame's end
        for (const auto& component : g->Components()) {
            const Component* c = component.get();
            if (dynamic_cast<const GameController*>(c))
                counts[0].found.push_back(c);
            else if (dynamic_cast<const PlayerController*>(c))
                counts[1].found.push_back(c);
            else if (dynamic_cast<const UIController*>(c))
                counts[2].found.push_back(c);
            else if (dynamic_cast<const AudioController*>(c))
                counts[3].found.push_back(c);
            else if (dynamic_cast<const PauseManager*>(c))
                counts[4].found.push_back(c);
            else if (dynamic_cast<const SceneLoader*>(c))
                counts[5].found.push_back(c);
            else if (dynamic_cast<const FirebaseManager*>(c))
                counts[6].found.push_back(c);
        }
    });
    const bool inGame = sceneName == "Game";
    for (const Count& count : counts) {
        const size_t n = count.found.size();
        // More than one is wrong in any scene. None is wrong only in the Game scene and only for
        // the first three rows; the others may be absent.
        if (n > 1 || (inGame && count.oneInGame && n != 1)) {
            Break("one of each singleton, and one flow controller, ball and HUD in the Game scene",
                  std::to_string(n) + " " + count.name + " in the " + sceneName + " scene");
            return;
        }
        // Catches a static that outlived its object or points to another one. A null instance
        // skips this test, and n == 0 is tested first because front needs a non-empty list.
        if (count.instance && (n == 0 || count.found.front() != count.instance)) {
            Break("one of each singleton, and one flow controller, ball and HUD in the Game scene",
                  std::string(count.name) + "'s instance is not the live one");
            return;
        }
    }
}

// Counts changes from off to on, not states, so a panel that stays open for 200 frames is one win
// or one death.
void Monkey::CountRunEvents() {
    PlayerController* b = PlayerController::instance;
    // A different ball only sets a new baseline; a run is counted when the same ball goes from not
    // started to started.
    if (b != ball.Get()) {
        ball = b;
        ballStarted = b && b->isStart;
    } else if (b && b->isStart != ballStarted) {
        ballStarted = b->isStart;
        if (ballStarted) ++sums.runs;
    }
    UIController* ui = GameController::instance ? GameController::instance->uiController.Get() : nullptr;
    const bool win = ui && ActiveSelf(ui->winPanel);
    const bool gameOver = ui && ActiveSelf(ui->gameOverPanel);
    // The same rule for the HUD: panels already open on a new one are taken as its starting state,
    // not as a fresh win or death.
    if (ui == hud.Get()) {
        if (win && !winShown) ++sums.wins;
        if (gameOver && !gameOverShown) ++sums.deaths;
    }
    hud = ui;
    winShown = win;
    gameOverShown = gameOver;
}

// ---- ending ----

void Monkey::Break(const std::string& invariant, const std::string& detail) {
    if (broken) return;
    broken = true;
    finished = true;
    // NextCommand looks at finished only when the queue is empty, so leftover commands would still
    // be played if they stayed here.
    pending.clear();
    const std::string reason = "invariant '" + invariant + "' broken at event " + std::to_string(sums.events) +
                               " (seed " + std::to_string(settings.seed) + "): " + detail;
    Output("monkey: " + reason + "; replay: " + settings.replayPath);
    WriteReplay(reason);
    Application::Quit();
}

// Reached from NextCommand after the final recovery. A failed integrity check turns the end into a
// Break; otherwise the summary is printed, and the false that NextCommand returns ends the feed.
void Monkey::Finish() {
    finished = true;
    if (!PlayerPrefs::CheckIntegrity()) {
        finished = false;
        Break("the preferences store passes its integrity check", "the check failed at the end");
        return;
    }
    Output(SummaryLine());
}

void Monkey::GameStopped() {
    if (!finished)
        Break("the game runs until the last event",
              "it stopped after " + std::to_string(sums.events) + " of " + std::to_string(settings.events) + " events");
}

// The header lines start with # and carry the reason and the command to run. Then come the
// commands handed out so far, and last a dump of the preferences, to compare the end state. A
// failed write is reported but does not stop Break from quitting.
void Monkey::WriteReplay(const std::string& reason) const {
    std::string text = "# Ringfall monkey replay: " + reason +
                       "\n# Run it in an empty data folder: " + settings.replayRun + "\n" + replay + "dump prefs\n";
    std::string error;
    if (!WriteText(settings.replayPath, text, error))
        Output("monkey: cannot write the replay " + settings.replayPath + ": " + error);
}

std::string Monkey::SummaryLine() const {
    char line[320];
    std::snprintf(line, sizeof line,
                  "monkey: %lld events, %d runs, %d wins, %d deaths, %d purchases, %d revives for coins, %d resets, "
                  "%d recoveries, seed %u, %lld frames, %.0f s of game time in %.1f s",
                  sums.events, sums.runs, sums.wins, sums.deaths, sums.purchases, sums.revives, sums.resets,
                  sums.recoveries, settings.seed, sums.frames, Time::unscaledTime(), WallSec() - startWallSec);
    return line;
}

// ---- the events ----

bool Monkey::NextCommand(ScriptCommand& out) {
    // Refills the queue. A pass may add nothing, as when an event turns into a recovery or a
    // recovery has just succeeded, hence a loop rather than a single call.
    while (pending.empty()) {
        if (finished) return false;
        // Looks again before a new event is counted, so an error is reported under the number of
        // the event that was played.
        CheckErrorLine();
        if (finished) return false;
        if (recovering) {
            NextRecoveryStep();
            continue;
        }
        // The first time the budget is spent, one last recovery starts; only when that has reached
        // a playable run does the second visit call Finish.
        if (sums.events >= settings.events) {
            if (finalRecovery) {
                Finish();
                return false;
            }
            finalRecovery = true;
            recovering = true;
            recoveringSinceSec = Time::unscaledTime();
            continue;
        }
        CheckSingletons();
        if (finished) return false;
        NextEvent();
    }
    out = pending.front();
    pending.pop_front();
    // Marked when the command is handed out, not when it is queued, because the balance cannot
    // change before the runner has it.
    if (out.kind == ScriptCommandKind::PrefInt && out.key == PrefsKeys::COINS) coinsSeeded = true;
    // Recorded before the command runs, so the replay includes the one that triggers a failure.
    replay += ScriptParser::Format(out);
    replay += '\n';
    return true;
}

void Monkey::Push(ScriptCommand command) { pending.push_back(std::move(command)); }

void Monkey::PushFrames(int frames) {
    ScriptCommand c;
    c.kind = ScriptCommandKind::Frames;
    c.number = frames;
    Push(c);
}

// Takes screen pixels with the origin at the top left.
void Monkey::PushTap(float x, float y) {
    ScriptCommand c;
    c.kind = ScriptCommandKind::Tap;
    c.x = x;
    c.y = y;
    Push(c);
}

// Draws one event and queues its commands. The recovery draw comes first and uses up an event of
// the budget without queuing anything itself.
void Monkey::NextEvent() {
    ++sums.events;
    if (Chance() < RECOVERY_CHANCE) {
        recovering = true;
        recoveringSinceSec = Time::unscaledTime();
        return;
    }
    int total = 0;
    for (const Weighted& w : EVENT_WEIGHTS) total += w.weight;
    int pick = Draw(0, total - 1);
    EventKind kind = EventKind::Wait;
    for (const Weighted& w : EVENT_WEIGHTS) {
        // Each entry owns a slice as wide as its weight. A pick of 50 leaves 16 after TapButton
        // (34) and 4 after TapAnywhere (12), and 4 is below 14, so it is a Hold.
        if (pick < w.weight) {
            kind = w.kind;
            break;
        }
        pick -= w.weight;
    }
    ScriptCommand c;
    switch (kind) {
        case EventKind::TapButton: {
            const std::vector<ButtonSpot> buttons = ReachableButtons();
            if (buttons.empty()) break;
            const ButtonSpot& spot = buttons[static_cast<size_t>(Draw(0, static_cast<int>(buttons.size()) - 1))];
            PushTap(spot.x, spot.y);
            break;
        }
        case EventKind::TapAnywhere: {
            const float x = static_cast<float>(Draw(0, Screen::width() - 1));
            const float y = static_cast<float>(Draw(0, Screen::height() - 1));
            // Raycast measures y from the bottom while scripts measure it from the top: on a
            // screen 1920 high, y = 100 becomes 1820. The look ahead drops a tap that would land
            // on the quit button.
            GameObject* hit = EventSystem::Raycast({x, static_cast<float>(Screen::height()) - y});
            const Selectable* control = EventSystem::HandlerOf(hit);
            if (!control || control->gameObject()->name() != QUIT_BUTTON) PushTap(x, y);
            break;
        }
        case EventKind::Hold:
            c.kind = ScriptCommandKind::Press;
            Push(c);
            PushFrames(Draw(1, 150));
            c.kind = ScriptCommandKind::Release;
            Push(c);
            break;
        // Half a gesture on purpose: a press may stay down through later events and a release may
        // come with nothing held. NextRecoveryStep lets go when it finds no button to tap.
        case EventKind::Press:
        case EventKind::Release:
            c.kind = kind == EventKind::Press ? ScriptCommandKind::Press : ScriptCommandKind::Release;
            Push(c);
            break;
        case EventKind::Back:
            c.kind = ScriptCommandKind::Key;
            c.key = Chance() < 0.5 ? "escape" : "back";
            Push(c);
            break;
        case EventKind::Pause: {
            ButtonSpot spot;
            if (Reachable("PauseButton", spot)) PushTap(spot.x, spot.y);
            break;
        }
        case EventKind::Background:
            c.kind = ScriptCommandKind::Background;
            Push(c);
            PushFrames(Draw(1, 120));
            c.kind = ScriptCommandKind::Foreground;
            Push(c);
            break;
        case EventKind::Language: {
            const std::vector<sdk::Locale>& locales = sdk::LocalizationSettings::AvailableLocales();
            if (locales.empty()) break;
            c.kind = ScriptCommandKind::Language;
            c.key = locales[static_cast<size_t>(Draw(0, static_cast<int>(locales.size()) - 1))].code();
            Push(c);
            break;
        }
        case EventKind::Shop: {
            // Mostly an ordinary purse, now and then an empty one or one at the int's very top.
            const double purse = Chance();
            c.kind = ScriptCommandKind::PrefInt;
            c.key = PrefsKeys::COINS;
            // About 60% of the draws give 0 to 2000 coins, 25% give 0 to 20 and 15% lie within 500
            // of INT_MAX, where a reward that wraps around would show up in CheckCoins as a
            // negative balance.
            c.number = purse < 0.6 ? Draw(0, 2000) : purse < 0.85 ? Draw(0, 20) : INT_MAX - Draw(0, 500);
            Push(c);
            ButtonSpot spot;
            if (Reachable("ShopButton", spot)) PushTap(spot.x, spot.y);
            break;
        }
        // Returns because it has queued its own frames and needs no pause after it.
        case EventKind::Wait: PushFrames(Draw(30, 300)); return;
    }
    // Gives the game time to react, and keeps the queue filled even when a case found nothing to
    // tap.
    PushFrames(Draw(1, 20));
}

// Makes one move towards a playable run and is called again once its frames have passed. Success
// is tested before the time limit, so a run reached at the last moment still counts.
void Monkey::NextRecoveryStep() {
    if (Playable()) {
        recovering = false;
        ++sums.recoveries;
        return;
    }
    const double stuckSec = Time::unscaledTime() - recoveringSinceSec;
    if (stuckSec > STUCK_LIMIT_SEC) {
        Break("no stuck state", "back, close and tap reached no playable run in " +
                                    std::to_string(static_cast<int>(STUCK_LIMIT_SEC)) + " s");
        return;
    }
    ButtonSpot spot;
    // Taps the first reachable button only, since closing one overlay can uncover another; the
    // next step looks at the screen afresh.
    for (const char* name : RECOVERY_BUTTONS) {
        if (!Reachable(name, spot)) continue;
        PushTap(spot.x, spot.y);
        break;
    }
    // A running ball is waiting for a press, not stuck: let go of a hold left from before.
    ScriptCommand release;
    release.kind = ScriptCommandKind::Release;
    if (pending.empty()) Push(release);
    PushFrames(RECOVERY_STEP_FRAMES);
}

// True only if a started, enabled ball sits in an active body, time is moving, and neither an
// advert nor a result or pause panel is up. A missing controller, body or HUD counts as not
// playable.
bool Monkey::Playable() const {
    const PlayerController* b = PlayerController::instance;
    const GameController* flow = GameController::instance;
    if (!b || !flow || !b->isStart || !b->isEnabled || Time::timeScale() <= 0.0f) return false;
    const Transform* body = b->playerTransform.Get();
    if (!body || !body->gameObject()->activeInHierarchy()) return false;
    if (sdk::Adverts::IsInterstitialShowing() || sdk::Adverts::IsRewardedShowing()) return false;
    const UIController* ui = flow->uiController.Get();
    return ui && ActiveSelf(ui->GameMenu) && !ActiveSelf(ui->gameOverPanel) && !ActiveSelf(ui->winPanel) &&
           !ActiveSelf(ui->pauseMenu);
}

// Lists what a player could press now, without the quit button. NextEvent picks by index, so the
// visiting order is part of what a seed reproduces.
std::vector<Monkey::ButtonSpot> Monkey::ReachableButtons() const {
    std::vector<ButtonSpot> spots;
    GameObject::VisitAll([&](GameObject* g) {
        if (!g->activeInHierarchy() || g->name() == QUIT_BUTTON) return;
        const Button* button = g->GetComponent<Button>();
        if (!button || !button->IsInteractable()) return;
        const std::optional<glm::vec2> centre = EventSystem::ScreenCenterOf(g);
        // The ray through the centre must come back to this very button; otherwise something
        // covers it and a tap there would go elsewhere.
        if (!centre || EventSystem::HandlerOf(EventSystem::Raycast(*centre)) != button) return;
        spots.push_back({g->name(), centre->x, static_cast<float>(Screen::height()) - centre->y});
    });
    return spots;
}

// The same test for a single button by name. out is written only on success, and the quit button
// is not excluded here, so callers must not ask for it.
bool Monkey::Reachable(const std::string& name, ButtonSpot& out) const {
    GameObject* g = EventSystem::FindButtonByName(name);
    const Button* button = g ? g->GetComponent<Button>() : nullptr;
    if (!button || !button->IsInteractable()) return false;
    const std::optional<glm::vec2> centre = EventSystem::ScreenCenterOf(g);
    if (!centre || EventSystem::HandlerOf(EventSystem::Raycast(*centre)) != button) return false;
    out = {name, centre->x, static_cast<float>(Screen::height()) - centre->y};
    return true;
}

}  // namespace game
