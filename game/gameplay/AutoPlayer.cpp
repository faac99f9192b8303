/*
 * Plays levels from one call per frame, which steps between waiting for something playable,
 * playing, and a pause after the end. While playing, the scene is reduced to a view of ring arcs,
 * turn speed and combo meter, and the brain's answer to it becomes the state of the Space key. A
 * level's end is counted and reported once, the scene references are dropped, and the next level
 * comes from the load hook or from tapped buttons. Space is let go on each way out of play, so the
 * key can't stay down into a panel or another scene.
 */
#include "game/gameplay/AutoPlayer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "game/gameplay/GameController.h"
#include "game/gameplay/LevelController.h"
#include "game/gameplay/Platform.h"
#include "game/gameplay/PlayerController.h"
#include "game/gameplay/RingLayout.h"

namespace game {

using namespace engine;

namespace {

// A beat between a level's end and the next action, as a player would glance at the panel.
constexpr double AFTER_LEVEL_SEC = 0.3;
constexpr double TAP_INTERVAL_SEC = 0.25;
constexpr double BYTES_PER_MB = 1024.0 * 1024.0;
constexpr int RSS_LEVELS_COMPARED = 100;

// Wall-clock seconds: the game's own clock is a manual one when headless.
double WallSec() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

float YawDeg(const Transform* transform) {
    const glm::vec3 forward = transform->forward();
    return RingLayout::AzimuthDeg(forward.x, forward.z);
}

// The meter turns red when the combo is reached (PlayerController::DestructStep).
bool ShowsReached(const Image& bar) {
    // Thresholds leave room for a colour that is not exact: (0.95, 0.1, 0.1) counts as reached, an
    // orange with green at 0.5 does not.
    const Color& c = bar.color();
    return c.r > 0.9f && c.g < 0.2f && c.b < 0.2f;
}

// Formats may use fewer than three values, since snprintf ignores the surplus, but each conversion
// must be a floating-point one. Text beyond 159 characters is cut off.
std::string Format(const char* format, double a, double b = 0.0, double c = 0.0) {
    char buffer[160];
    std::snprintf(buffer, sizeof buffer, format, a, b, c);
    return buffer;
}

// The caller must keep from + count within the vector. An empty range gives 0 instead of dividing
// by zero.
double AverageMb(const std::vector<long long>& values, size_t from, size_t count) {
    if (count == 0) return 0.0;
    double sum = 0.0;
    for (size_t i = from; i < from + count; ++i) sum += static_cast<double>(values[i]);
    return sum / static_cast<double>(count) / BYTES_PER_MB;
}

}  // namespace

// The rings are allocated once here and refilled each frame, and the view points into them. A
// count of zero or less is finished at once, without a summary line; the clamp keeps a negative
// count from becoming a huge reservation.
AutoPlayer::AutoPlayer(int levels, Hooks h, int firstLevelIndex)
    : levelsToPlay(levels), hooks(std::move(h)), levelIndex(firstLevelIndex) {
    rings.resize(RINGS_SEEN);
    for (AutoPlayerBrain::Ring& ring : rings) ring.obstacles.reserve(16);
    residentPerLevel.reserve(static_cast<size_t>(std::max(levels, 0)));
    if (levelsToPlay <= 0) finished = true;
}

// The key state lives in the engine's input and would outlast the bot, so it is released here too.
AutoPlayer::~AutoPlayer() { SetHeld(false); }

void AutoPlayer::OnSceneUnloading() { SetHeld(false); }

// Passes on changes only, so callers can ask for a release in any state without sending the key
// again.
void AutoPlayer::SetHeld(bool down) {
    if (held == down) return;
    held = down;
    Input::SetKey(KeyCode::Space, down);
}

void AutoPlayer::Output(const std::string& line) const {
    if (hooks.output)
        hooks.output(line);
    else
        Log::Info(line);
}

int AutoPlayer::ShownLevelIndex() const {
    return GameController::instance ? GameController::CurrentLevelIndex() : levelIndex;
}

void AutoPlayer::OnPlatformEvents() {
    if (finished) return;
    if (!started) {
        // The clocks start at the first frame rather than in the constructor, so time spent before
        // it counts neither as run time nor towards giving up.
        started = true;
        startWallSec = WallSec();
        waitingSinceSec = Time::unscaledTime();
    }
    if (phase == Phase::Playing) {
        Play();
        return;
    }
    BetweenLevels();
}

bool AutoPlayer::FindPlay() {
    // The scene is searched only when the kept reference is empty, which is the case after each
    // level's end.
    LevelController* t = tower.Get();
    if (!t) {
        t = GameObject::FindObjectOfType<LevelController>();
        tower = t;
    }
    PlayerController* b = ball.Get();
    if (!b) {
        b = GameObject::FindObjectOfType<PlayerController>();
        ball = b;
    }
    if (!t || !b || !t->platformsContainer) return false;
    const Transform* body = b->playerTransform.Get();
    // A whole ball that takes presses, over a tower that still has rings.
    return body && body->gameObject()->activeInHierarchy() && b->isEnabled && b->isStart &&
           t->PlatformsQueueCount() > 0 && t->NextPlatform();
}

void AutoPlayer::BetweenLevels() {
    SetHeld(false);
    const double now = Time::unscaledTime();
    if (phase == Phase::Ended) {
        // The pause runs on unscaled time, unlike a level's length, which is measured with
        // Time::time().
        if (now < endedAtSec + AFTER_LEVEL_SEC) return;
        phase = Phase::Waiting;
        waitingSinceSec = now;
        if (hooks.loadLevel) {
            tower = nullptr;
            ball = nullptr;
            // The hook may return another index than the one asked for, and that one is used for
            // reports from here on. The search for the new tower and ball waits for a later frame.
            levelIndex = hooks.loadLevel(levelIndex);
            return;
        }
    }
    if (FindPlay()) {
        phase = Phase::Playing;
        brain.Reset();
        // Angles sampled on the previous tower would give a false turn speed, so the window starts
        // empty.
        turnSamples = 0;
        lastHead = -1;
        levelStartSec = Time::time();
        if (!hooks.loadLevel) levelIndex = ShownLevelIndex();
        return;
    }
    // The flow's panels: tap what leads on, at a player's pace.
    if (now >= waitingSinceSec + TAP_INTERVAL_SEC) {
        for (const char* name : FLOW_BUTTONS) {
            GameObject* button = EventSystem::FindButtonByName(name);
            const Selectable* control = button ? button->GetComponent<Selectable>() : nullptr;
            if (!control || !control->IsInteractable()) continue;
            // One successful tap ends the frame and restarts both the tap interval and the give-up
            // timer, so a flow that keeps offering buttons is not abandoned. A failed click lets
            // the next name be tried.
            if (EventSystem::Click(name)) {
                waitingSinceSec = now;
                return;
            }
        }
    }
    if (now > waitingSinceSec + NOTHING_TO_PLAY_SEC) {
        Log::Error("AutoPlayer: no level to play and no button to tap for " +
                   std::to_string(static_cast<int>(NOTHING_TO_PLAY_SEC)) + " s; giving up");
        Finish(true);
    }
}

void AutoPlayer::Play() {
    LevelController* t = tower.Get();
    PlayerController* b = ball.Get();
    if (!t || !b) {
        EndLevel(false, true);  // the scene went away under the ball
        return;
    }
    // The empty queue is tested before the ball, so a cleared tower is a win even if the ball is
    // already disabled in that frame.
    if (t->PlatformsQueueCount() == 0) {
        EndLevel(true, false);
        return;
    }
    const Transform* body = b->playerTransform.Get();
    if (!b->isEnabled || !body || !body->gameObject()->activeInHierarchy()) {
        EndLevel(false, false);
        return;
    }
    if (Time::time() - levelStartSec > LEVEL_TIMEOUT_SEC) {
        EndLevel(false, true);
        return;
    }
    // Without a view nothing is decided, and Space stays as it was.
    if (!BuildView()) return;
    switch (brain.Decide(view)) {
        case AutoPlayerBrain::Action::Press: SetHeld(true); break;
        case AutoPlayerBrain::Action::Release: SetHeld(false); break;
        case AutoPlayerBrain::Action::None: break;
    }
}

// Relies on Play having checked that the tower and the ball exist. Returns false when there is no
// container or no ring to look at.
bool AutoPlayer::BuildView() {
    LevelController* t = tower.Get();
    PlayerController* b = ball.Get();
    const Transform* container = t->platformsContainer.Get();
    if (!container) return false;

    // How the tower turns: its angle over the last few frames.
    const float yaw = YawDeg(container);
    if (turnSamples == 0) {
        unwrappedYawDeg = yaw;
    } else {
        float step = yaw - lastYawDeg;
        // Takes the shorter way round, so crossing the wrap is not read as nearly a full turn:
        // from 350 to 4 degrees the step is -346, which becomes 14. This holds while the tower
        // turns less than half a circle per frame.
        if (step > 180.0f) step -= 360.0f;
        if (step < -180.0f) step += 360.0f;
        unwrappedYawDeg += step;
    }
    lastYawDeg = yaw;
    const int slot = turnSamples % TURN_WINDOW_FRAMES;
    turnAngles[static_cast<size_t>(slot)] = unwrappedYawDeg;
    turnTimes[static_cast<size_t>(slot)] = Time::time();
    ++turnSamples;
    float turnDegPerSec = 0.0f;
    if (turnSamples >= 2) {
        // Once the window has wrapped, the slot to be written next holds the oldest sample. After
        // 13 samples the newest is in slot 0 and the oldest in slot 1; up to 12 samples the oldest
        // is still in slot 0.
        const int oldest = turnSamples > TURN_WINDOW_FRAMES ? turnSamples % TURN_WINDOW_FRAMES : 0;
        const double spanSec = Time::time() - turnTimes[static_cast<size_t>(oldest)];
        if (spanSec > 0.0)
            turnDegPerSec = static_cast<float>((unwrappedYawDeg - turnAngles[static_cast<size_t>(oldest)]) / spanSec);
    }

    // The dark parts of the rings nearest the ball, where they stand now.
    int seen = 0;
    const int queued = std::min(t->PlatformsQueueCount(), RINGS_SEEN);
    for (int i = 0; i < queued; ++i) {
        const Platform* ring = t->platformsQueue[static_cast<size_t>(i)].Get();
        // Stops instead of skipping, because the brain takes position i in the view as the i-th
        // ring below the ball.
        if (!ring) break;
        AutoPlayerBrain::Ring& out = rings[static_cast<size_t>(seen)];
        // Clearing keeps the capacity, so refilling seldom allocates.
        out.obstacles.clear();
        // Part angles are relative to the ring, so its yaw is added: a part from 30 to 60 degrees
        // on a ring turned by 90 is seen from 120 to 150.
        const float ringYaw = YawDeg(ring->transform());
        const int parts = static_cast<int>(ring->platformParts.size());
        for (int j = 0; j < parts; ++j) {
            const Transform* part = ring->platformParts[static_cast<size_t>(j)].Get();
            if (!part || !part->gameObject()->activeInHierarchy() ||
                !part->gameObject()->CompareTag(Platform::OBSTACLE_TAG))
                continue;
            out.obstacles.push_back(
                {ringYaw + RingLayout::PartStartDeg(j, parts), ringYaw + RingLayout::PartEndDeg(j, parts)});
        }
        ++seen;
    }
    if (seen == 0) return false;

    view.timeSec = Time::time();
    view.frameSec = Time::deltaTime();
    view.turnDegPerSec = turnDegPerSec;
    view.headRing = t->NextPlatform() ? t->NextPlatform()->platformIndex : lastHead;
    view.rings = rings.data();
    view.ringCount = seen;
    // Cleared first, so a hidden meter leaves no fill from an earlier frame.
    view.combo = {};
    const GameObject* meter = b->comboObject.Get();
    const Image* bar = b->comboFillbarImage.Get();
    if (meter && bar && meter->activeInHierarchy()) {
        view.combo.shown = true;
        view.combo.reached = ShowsReached(*bar);
        view.combo.fill = bar->fillAmount();
    }
    lastHead = view.headRing;
    return true;
}

void AutoPlayer::EndLevel(bool won, bool stalled) {
    SetHeld(false);
    const double playedSec = Time::time() - levelStartSec;
    const long long resident = hooks.residentBytes ? hooks.residentBytes() : 0;
    residentPerLevel.push_back(resident);
    ++sums.played;
    sums.playSec += playedSec;
    // The brain's counts start again with each level, so they are added to the totals here, before
    // the next Reset.
    sums.presses += brain.Presses();
    const std::string level = "autoplay: level " + std::to_string(levelIndex + 1);
    const std::string presses = " (" + std::to_string(brain.Presses()) + " presses";
    const std::string gambles =
        brain.Gambles() > 0 ? ", " + std::to_string(brain.Gambles()) + " without an opening" : "";
    const std::string memory = Format("), rss %.1f MB", static_cast<double>(resident) / BYTES_PER_MB);
    if (won) {
        ++sums.wins;
        Output(level + " won in " + Format("%.2f s", playedSec) + presses + gambles + memory);
        // Advances only after the report line was built from the old index. A death or stall keeps
        // the index, so the hook is asked for the same level again.
        if (hooks.loadLevel) ++levelIndex;
    } else if (stalled) {
        ++sums.stalls;
        Output(level + " stalled after " + Format("%.2f s", playedSec) + presses + gambles + memory);
    } else {
        ++sums.deaths;
        Output(level + " died on ring " + std::to_string(lastHead) + " after " + Format("%.2f s", playedSec) + presses +
               gambles + memory);
    }
    tower = nullptr;
    ball = nullptr;
    phase = Phase::Ended;
    endedAtSec = Time::unscaledTime();
    if (sums.played >= levelsToPlay) Finish(false);
}

std::string AutoPlayer::SummaryLine() const {
    const size_t n = residentPerLevel.size();
    // Up to 100 levels both averages cover the same levels and the change is 0. With 150 levels
    // they cover 1 to 100 and 51 to 150, so they share half; from 200 on they are separate.
    const size_t compared = std::min(n, static_cast<size_t>(RSS_LEVELS_COMPARED));
    const double firstMb = AverageMb(residentPerLevel, 0, compared);
    const double lastMb = AverageMb(residentPerLevel, n - compared, compared);
    const double changePercent = firstMb > 0.0 ? (lastMb - firstMb) / firstMb * 100.0 : 0.0;
    const double wallSec = started ? WallSec() - startWallSec : 0.0;
    return "autoplay: " + std::to_string(sums.played) + " levels: " + std::to_string(sums.wins) + " wins, " +
           std::to_string(sums.deaths) + " deaths, " + std::to_string(sums.stalls) + " stalls, " +
           std::to_string(sums.presses) + " presses; " + Format("%.2f s of play in %.2f s", sums.playSec, wallSec) +
           "; rss first " + std::to_string(compared) + " levels " + Format("%.1f MB", firstMb) + ", last " +
           std::to_string(compared) + " levels " + Format("%.1f MB (%+.1f %%)", lastMb, changePercent);
}

// Reached from a level's end or from giving up; the flag set here stops further frames, so the
// summary is written once.
void AutoPlayer::Finish(bool nothingToPlay) {
    SetHeld(false);
    gaveUp = nothingToPlay;
    finished = true;
    Output(SummaryLine());
}

}  // namespace game
