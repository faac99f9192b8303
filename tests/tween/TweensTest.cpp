/*
 * Drives tweens through whole engine frames and checks when they move, end, pause and call back.
 * The fixture owns a Runtime and initialises Tweens on it; a test then starts tweens, advances
 * time with Frames, and reads transforms or captured locals. Tweens is reached through static
 * calls, so its state belongs to no test object and Init must follow the creation of a Runtime.
 * Setters and completions run inside Frames or Kill, so the locals they capture must outlive the
 * tweens. Tests that count frames exactly use STEP, whose sums carry no rounding error.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "support/AllocationCounter.h"
#include "tween/TweenManager.h"
#include "tween/Tweens.h"

using namespace engine;
using tween::Ease;
using tween::TweenHandle;
using tween::Tweens;

namespace {

// Logs the frame in which a coroutine wait ends. It also serves as a plain component to destroy,
// in which case events stays null because Wait is never started.
class Recorder : public Behaviour {
public:
    // Not owned; must be set before Wait resumes and must outlive it.
    std::vector<std::string>* events = nullptr;
    Routine Wait(float sec) {
        co_await WaitForSeconds{sec};
        events->push_back("wait " + std::to_string(Time::frameCount()));
    }
};

// Starts a move from its first Update, to show when a tween made mid-frame first moves.
class StartsInUpdate : public Behaviour {
public:
    TweenHandle handle;
    void Update() override {
        // The empty handle marks that nothing was started yet, which keeps later Updates from
        // starting a second tween.
        if (!handle) handle = Tweens::MoveWorldX(transform(), 10.0f, 0.1f);
    }
};

// A step that adds up exactly in single precision, for tests that count frames to the end.
constexpr double STEP = 1.0 / 32.0;

class TweensTest : public ::testing::Test {
protected:
    // The runtime member is already constructed when SetUp runs, so Init has a live Runtime to
    // work with.
    void SetUp() override { Tweens::Init(); }
    // At the default step a 0.1 second tween takes five frames.
    void Frames(int n, double dt = 0.02) {
        for (int i = 0; i < n; ++i) runtime.Frame(dt);
    }
    // The position is in world space even under a parent, since the parent is attached before
    // SetPosition is called.
    Transform* Make(const std::string& name, glm::vec3 position = glm::vec3(0.0f), Transform* parent = nullptr) {
        GameObject* g = GameObject::Create(name, parent);
        g->transform()->SetPosition(position);
        return g->transform();
    }
    Runtime runtime;
};

// A tolerance of zero asks for equality, used where a value must be untouched or land exactly.
void ExpectVec(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace

TEST_F(TweensTest, ATweenAndAWaitOfTheSameLengthEndInTheSameFrameTweenFirst) {
    // Several of these steps do not divide 0.05 evenly: 0.02 reaches it in the third frame and
    // 0.035 in the second. Tween and wait must round up to the same frame each time.
    for (const double dt : {1.0 / 60.0, 0.02, 1.0 / 30.0, 0.01, 0.035}) {
        SCOPED_TRACE(dt);
        std::vector<std::string> events;
        Transform* ball = Make("Ball", {0, 2, 0});
        auto* recorder = ball->gameObject()->AddComponent<Recorder>();
        recorder->events = &events;
        std::vector<std::string>* log = &events;
        Tweens::MoveWorldY(ball, -1.5f, 0.05f, Ease::OutBounce).OnComplete([log, ball] {
            // The end value is set before the completion runs.
            log->push_back(ball->position().y == -1.5f ? "tween " + std::to_string(Time::frameCount()) : "not at end");
        });
        // Both are started between frames, so they count from the same moment.
        recorder->StartCoroutine(recorder->Wait(0.05f));
        // The cap of 20 frames turns a tween or wait that never ends into a failure instead of an
        // endless loop.
        for (int i = 0; i < 20 && events.size() < 2; ++i) Frames(1, dt);
        ASSERT_EQ(events.size(), 2u);
        EXPECT_EQ(events[0].substr(0, 6), "tween ");
        // Cutting off "tween " and "wait " leaves the two frame counts to compare.
        EXPECT_EQ(events[0].substr(6), events[1].substr(5)) << events[0] << " / " << events[1];
        // The extra frame lets the deferred deletion happen before events, which the recorder
        // points to, goes out of scope.
        Object::Destroy(ball->gameObject());
        Frames(1);
    }
}

TEST_F(TweensTest, ATweenFirstMovesInTheFrameAfterTheOneItWasStartedIn) {
    Transform* between = Make("Between");
    Tweens::MoveWorldX(between, 10.0f, 0.1f);
    auto* starter = Make("Starter")->gameObject()->AddComponent<StartsInUpdate>();
    Frames(1);  // `between` takes its first step; the starter's tween was made in this frame's Update
    // One step of 0.02 out of 0.1 seconds is a fifth of the way, so 2 of 10 units.
    EXPECT_NEAR(between->position().x, 2.0f, 1e-5f);
    // Proves the tween exists, so the zero position below means it has not stepped yet rather than
    // that it was never started.
    ASSERT_TRUE(Tweens::IsActive(starter->handle));
    EXPECT_EQ(starter->transform()->position().x, 0.0f);
    Frames(1);
    EXPECT_NEAR(starter->transform()->position().x, 2.0f, 1e-5f);
}

TEST_F(TweensTest, ADestroyedTargetEndsTheTweenWithoutTouchOrCompletion) {
    Transform* part = Make("Part");
    bool completed = false;
    const TweenHandle move = Tweens::MoveWorldX(part, 5.0f, 0.1f).OnComplete([&completed] { completed = true; });

    // A fade writing into a component: destroying the component ends it.
    auto* image = Make("Image")->gameObject()->AddComponent<Recorder>();
    int writes = 0;
    bool fadeCompleted = false;
    // The last argument ties the fade to the component's lifetime; the setter alone gives the
    // tween no object to watch.
    const TweenHandle fade = Tweens::AlphaFade(
                                 0.0f, 1.0f, 0.1f, [&writes](float) { ++writes; }, Ease::Linear, image)
                                 .OnComplete([&fadeCompleted] { fadeCompleted = true; });
    Frames(1);
    EXPECT_EQ(writes, 1);
    Object::Destroy(part->gameObject());
    Object::Destroy(image);
    Frames(1);  // still alive in this frame's tween phase; deleted at its end
    // Destroy only marks the objects, so the fade still writes once more in this frame.
    EXPECT_EQ(writes, 2);
    // Both tweens are gone by the end of the frame that deletes their targets, with no further
    // frame needed to notice it.
    EXPECT_FALSE(Tweens::IsActive(move));
    EXPECT_FALSE(Tweens::IsActive(fade));
    EXPECT_EQ(Tweens::ActiveCount(), 0);
    // Runs well past the 0.1 second length, so a late write or completion would show up.
    Frames(10);
    EXPECT_EQ(writes, 2);
    EXPECT_FALSE(completed);
    EXPECT_FALSE(fadeCompleted);
    EXPECT_FALSE(Tweens::Kill(move));
}

TEST_F(TweensTest, ARecycledSlotNeverAnswersForAnOldHandle) {
    float value = 0.0f;
    const TweenHandle killed = Tweens::Value(0, 1, 1.0f, [&value](float v) { value = v; });
    ASSERT_TRUE(Tweens::Kill(killed));
    const TweenHandle next = Tweens::Value(0, 1, 1.0f, [&value](float v) { value = v; });
    // The freed slot is handed out again at once, so the slot number alone cannot tell the two
    // handles apart.
    EXPECT_EQ(next.slot, killed.slot);
    EXPECT_FALSE(Tweens::IsActive(killed));
    EXPECT_FALSE(Tweens::Kill(killed));
    EXPECT_TRUE(Tweens::IsActive(next));

    // Lasts exactly one frame, to free a slot by finishing rather than by Kill. The tween behind
    // next still holds its own slot.
    const TweenHandle finished = Tweens::Value(0, 1, 0.02f, [&value](float v) { value = v; });
    Frames(1);
    EXPECT_FALSE(Tweens::IsActive(finished));
    const TweenHandle reuse = Tweens::Value(0, 1, 1.0f, [&value](float v) { value = v; });
    EXPECT_EQ(reuse.slot, finished.slot);
    EXPECT_FALSE(Tweens::IsActive(finished));
    // A stale handle must be ignored here, not applied to the tween that now lives in its slot.
    Tweens::Pause(finished);
    EXPECT_FALSE(Tweens::IsPaused(reuse));
    EXPECT_FALSE(Tweens::IsActive(TweenHandle{}));
}

TEST_F(TweensTest, PauseAllFreezesRunningTweensAndResumeAllContinuesThem) {
    Transform* panel = Make("Panel");
    int completedAtStep = -1;
    int step = 0;
    // 0.125 seconds is four steps of 1/32, so the panel moves 2 units a step. The completion reads
    // step while the loop is still in that frame, giving the index of the frame it ran in.
    const TweenHandle move =
        Tweens::MoveLocalX(panel, 8.0f, 0.125f).OnComplete([&completedAtStep, &step] { completedAtStep = step; });
    for (; step < 2; ++step) Frames(1, STEP);
    EXPECT_EQ(panel->localPosition().x, 4.0f);

    // Pausing marks the tweens running now; it is not a global switch that holds back later ones.
    Tweens::PauseAll();
    EXPECT_TRUE(Tweens::IsPaused(move));
    float later = 0.0f;
    Tweens::Value(0, 1, 0.0625f, [&later](float v) { later = v; });  // started after the pause: runs
    // Five paused frames, more than the two steps the new tween needs.
    for (; step < 7; ++step) Frames(1, STEP);
    EXPECT_EQ(panel->localPosition().x, 4.0f);
    EXPECT_EQ(later, 1.0f);
    EXPECT_TRUE(Tweens::IsActive(move));

    Tweens::ResumeAll();
    EXPECT_FALSE(Tweens::IsPaused(move));
    // The move takes its third step at step 7 and its fourth and last at step 8.
    for (; step < 12; ++step) Frames(1, STEP);
    EXPECT_EQ(panel->localPosition().x, 8.0f);
    EXPECT_EQ(completedAtStep, 8);  // the two steps left after the pause
}

TEST_F(TweensTest, AnUnscaledTweenRunsAtTimeScaleZero) {
    // The time scale is set through a static call, not on the fixture, so the test puts it back to
    // 1 at the end.
    Time::SetTimeScale(0.0f);
    Transform* ring = Make("Ring");
    float alpha = 0.0f;
    bool faded = false;
    Tweens::AlphaFade(0.0f, 1.0f, 0.5f, [&alpha](float a) { alpha = a; }).SetUnscaledTime().OnComplete([&faded] {
        faded = true;
    });
    const TweenHandle scaled = Tweens::Scale(ring, 2.0f, 0.1f);
    // Ten frames of 0.05 add up to just the fade's 0.5 seconds; rounding must not leave it a frame
    // short.
    Frames(10, 0.05);
    EXPECT_TRUE(faded);
    EXPECT_EQ(alpha, 1.0f);
    ExpectVec(ring->localScale(), glm::vec3(1.0f), 0.0f);
    // With no scaled time passing, the tween neither moves nor ends.
    EXPECT_TRUE(Tweens::IsActive(scaled));
    Time::SetTimeScale(1.0f);
}

TEST_F(TweensTest, CompletionsMayKillAndStartTweensIncludingThemselves) {
    float a = 0, b = 0, c = 0;
    bool bCompleted = false, cCompleted = false;
    TweenHandle first, second;
    // The completion below is built before second is assigned, so it holds the address and reads
    // the handle only when it runs.
    TweenHandle* secondRef = &second;
    TweenHandle* firstRef = &first;
    float* cRef = &c;
    bool* cDone = &cCompleted;
    first = Tweens::Value(0, 1, 0.04f, [&a](float v) { a = v; }).OnComplete([secondRef, firstRef, cRef, cDone] {
        // Runs in the second frame, before the second tween's step in that frame, which is why b
        // stops at 0.5.
        EXPECT_TRUE(Tweens::Kill(*secondRef));
        EXPECT_FALSE(Tweens::Kill(*firstRef));  // already ended
        Tweens::Value(0, 1, 0.04f, [cRef](float v) { *cRef = v; }).OnComplete([cDone] {
            *cDone = true;
            // Ends everything from inside a completion, while the tween phase is still under way.
            Tweens::KillAll();
        });
    });
    second = Tweens::Value(0, 1, 0.04f, [&b](float v) { b = v; }).OnComplete([&bCompleted] { bCompleted = true; });
    Frames(2);
    EXPECT_EQ(a, 1.0f);
    EXPECT_NEAR(b, 0.5f, 1e-6f);  // killed before its last step
    EXPECT_FALSE(bCompleted);
    EXPECT_FALSE(Tweens::IsActive(second));
    EXPECT_EQ(c, 0.0f);  // started in this frame's tween phase: moves from the next frame

    float d = 0.0f;
    // Lasts a full second, so after two frames only KillAll can have ended it.
    const TweenHandle other = Tweens::Value(0, 1, 1.0f, [&d](float v) { d = v; });
    // The tween started by the first completion takes its two steps here and then runs its own
    // completion.
    Frames(2);
    EXPECT_TRUE(cCompleted);
    EXPECT_EQ(c, 1.0f);
    EXPECT_FALSE(Tweens::IsActive(other));
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweensTest, KillWithCompleteJumpsToTheEndAndRunsTheCompletion) {
    Transform* coin = Make("Coin", {1, 1, 1});
    int completions = 0;
    const TweenHandle quiet = Tweens::MoveWorld(coin, {5, 5, 5}, 1.0f).OnComplete([&completions] { ++completions; });
    Frames(1);
    // Without the second argument, Kill leaves the target where it is and skips the completion.
    EXPECT_TRUE(Tweens::Kill(quiet));
    EXPECT_EQ(completions, 0);
    const glm::vec3 stopped = coin->position();
    Frames(3);
    ExpectVec(coin->position(), stopped, 0.0f);

    const TweenHandle loud = Tweens::MoveWorld(coin, {5, 5, 5}, 1.0f).OnComplete([&completions] { ++completions; });
    // No frame runs between start and kill, so the end value and the completion must both come
    // from within this call.
    EXPECT_TRUE(Tweens::Kill(loud, true));
    EXPECT_EQ(completions, 1);
    ExpectVec(coin->position(), {5, 5, 5}, 0.0f);
}

TEST_F(TweensTest, KillAllOfEndsOnlyThatOwnersTweensWithoutCompletions) {
    GameObject* ownerA = GameObject::Create("OwnerA");
    GameObject* ownerB = GameObject::Create("OwnerB");
    Transform* coin = Make("Coin");
    int completions = 0;
    // One counter serves all three owned tweens; the final value of 1 shows that neither of the
    // first owner's completions ran.
    auto count = [&completions] { ++completions; };
    Tweens::MoveWorldX(coin, 5.0f, 1.0f).SetOwner(ownerA).OnComplete(count);
    Tweens::Value(0, 1, 1.0f, [](float) {}).SetOwner(ownerA).OnComplete(count);
    const TweenHandle theirs = Tweens::Value(0, 1, 0.1f, [](float) {}).SetOwner(ownerB).OnComplete(count);
    // Acts on the same transform as one of ownerA's tweens, so it also shows that ending goes by
    // owner and not by target.
    const TweenHandle nobodys = Tweens::Scale(coin, 2.0f, 0.1f);
    Frames(1);
    EXPECT_EQ(Tweens::KillAllOf(ownerA), 2);
    EXPECT_EQ(Tweens::KillAllOf(ownerA), 0);
    EXPECT_EQ(Tweens::KillAllOf(nullptr), 0);  // tweens with no owner are nobody's to end
    EXPECT_EQ(Tweens::ActiveCount(), 2);
    EXPECT_TRUE(Tweens::IsActive(theirs));
    EXPECT_TRUE(Tweens::IsActive(nobodys));
    const float stoppedX = coin->position().x;
    // 0.2 seconds, enough for the other owner's 0.1 second tween to finish and be counted.
    Frames(10);
    EXPECT_EQ(coin->position().x, stoppedX);
    EXPECT_EQ(completions, 1);  // only the other owner's
}

TEST_F(TweensTest, KillAllOfFromACompletionEndsTheOwnersOtherTweensThatFrame) {
    GameObject* owner = GameObject::Create("Owner");
    float late = 0.0f;
    bool lateCompleted = false;
    // Both end in the same frame; the first's completion ends the second before its last step.
    Tweens::Value(0, 1, 0.04f, [](float) {}).SetOwner(owner).OnComplete([owner] {
        // The count is 1 and not 2 because the tween whose completion is running has already
        // ended.
        EXPECT_EQ(Tweens::KillAllOf(owner), 1);
    });
    Tweens::Value(0, 1, 0.04f, [&late](float v) { late = v; }).SetOwner(owner).OnComplete([&lateCompleted] {
        lateCompleted = true;
    });
    Frames(3);
    // Its only step was in the first frame, halfway through 0.04 seconds.
    EXPECT_NEAR(late, 0.5f, 1e-6f);
    EXPECT_FALSE(lateCompleted);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweensTest, RingPulseDipsWithBackInThenReturnsToOne) {
    Transform* ring = Make("Ring");
    // The way back starts from the completion, so up and back take 0.3 seconds in all, within the
    // 0.4 seconds run below.
    Tweens::Scale(ring, 1.2f, 0.15f, Ease::InBack).OnComplete([ring] { Tweens::Scale(ring, 1.0f, 0.15f); });
    float lowest = 1.0f, highest = 1.0f;
    for (int i = 0; i < 40; ++i) {
        Frames(1, 0.01);
        lowest = std::min(lowest, ring->localScale().x);
        highest = std::max(highest, ring->localScale().x);
    }
    // Back-in reaches about -0.375 near the middle, which puts the scale at about 1 - 0.375 * 0.2
    // = 0.925.
    EXPECT_LT(lowest, 0.95f);
    // Exact, because the last step sets the target value itself and the curve does not overshoot
    // it.
    EXPECT_EQ(highest, 1.2f);
    ExpectVec(ring->localScale(), glm::vec3(1.0f), 0.0f);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweensTest, PerAxisMovesOnOneObjectRunSideBySide) {
    Transform* tower = Make("Tower", {0, 5, 0});
    // With the parent turned, a world axis is not the same local axis. Each tween must therefore
    // change its own world axis and keep what the other one wrote.
    tower->SetLocalEulerAngles({0, 90, 0});
    Transform* part = Make("Part", {1, 6, 2}, tower);
    Tweens::MoveWorldX(part, 3.0f, 1.0f);
    Tweens::MoveWorldY(part, 16.0f, 1.0f);
    // Both axes in one tween take the same path.
    Transform* twin = Make("Twin", {1, 6, 2}, tower);
    Tweens::MoveWorldXY(twin, 3.0f, 16.0f, 1.0f);
    // Half a second is halfway: x goes from 1 to 2 on its way to 3, and y from 6 to 11 on its way
    // to 16.
    Frames(25, 0.02);
    ExpectVec(part->position(), {2.0f, 11.0f, 2.0f}, 1e-4f);
    ExpectVec(twin->position(), {2.0f, 11.0f, 2.0f}, 1e-4f);
    Frames(25, 0.02);
    ExpectVec(part->position(), {3.0f, 16.0f, 2.0f}, 1e-4f);
    ExpectVec(twin->position(), {3.0f, 16.0f, 2.0f}, 1e-5f);

    Tweens::MoveLocalZ(part, -4.0f, 0.1f);
    // Read before any frame runs, so it still holds the start values; only z may change.
    const glm::vec3 localBefore = part->localPosition();
    Frames(5);
    ExpectVec(part->localPosition(), {localBefore.x, localBefore.y, -4.0f});
}

TEST_F(TweensTest, RotateLocalTurnsEachAngleTheShortWayAndLandsOnTheTarget) {
    Transform* part = Make("Part");
    // From 0 to 350 degrees the short way is -10, so halfway is -5; 20 degrees is already short
    // and gives 10.
    Tweens::RotateLocal(part, {0.0f, 350.0f, 20.0f}, 0.1f);
    Frames(5, 0.01);
    const glm::quat half = Transform::EulerToQuat({0.0f, -5.0f, 10.0f});
    // A quaternion and its negative are the same rotation, so the dot product is compared by size
    // without its sign.
    EXPECT_NEAR(std::abs(glm::dot(part->localRotation(), half)), 1.0f, 1e-5f);
    Frames(5, 0.01);
    const glm::quat end = glm::normalize(Transform::EulerToQuat({0.0f, 350.0f, 20.0f}));
    EXPECT_NEAR(std::abs(glm::dot(part->localRotation(), end)), 1.0f, 1e-6f);
}

TEST_F(TweensTest, ColourFadesAndDelaysReadTheirStartWhenTheyBegin) {
    Color colour;
    Tweens::ColorFade(Color::Black(), Color::White(), 0.125f, [&colour](const Color& c) { colour = c; });
    // Two of four steps, so each channel is exactly half; alpha stays at 1 because both colours
    // are opaque.
    Frames(2, STEP);
    EXPECT_EQ(colour, Color(0.5f, 0.5f, 0.5f, 1.0f));
    Frames(2, STEP);
    EXPECT_EQ(colour, Color::White());

    Transform* coin = Make("Coin");
    Tweens::MoveWorldX(coin, 10.0f, 0.125f).SetDelay(0.125f);
    // Three of the four steps of delay.
    Frames(3, STEP);
    EXPECT_EQ(coin->position().x, 0.0f);
    coin->SetPosition({5, 0, 0});  // moved during the delay: the tween starts from here
    // The first frame uses up the delay and the second takes a quarter of the way from 5 to 10,
    // giving 6.25.
    Frames(2, STEP);
    EXPECT_EQ(coin->position().x, 6.25f);
    Frames(3, STEP);
    EXPECT_EQ(coin->position().x, 10.0f);
}

TEST_F(TweensTest, StartingAndCompletingTweensAllocatesNothingOnceWarm) {
    Transform* ball = Make("Ball");
    Transform* ring = Make("Ring");
    Transform* part = Make("Part", {0, 0, 0}, ring);
    int completions = 0;
    float volume = 1.0f;
    Color tint;
    // One round starts tweens of several kinds, chains one from a completion and kills one, so the
    // warm-up touches the same paths that are measured later.
    auto round = [&] {
        int* count = &completions;
        Tweens::MoveWorldY(ball, -0.5f, 0.05f, Ease::OutBounce).OnComplete([count] { ++*count; });
        Tweens::Scale(ring, 1.2f, 0.15f, Ease::InBack).OnComplete([ring, count] {
            ++*count;
            Tweens::Scale(ring, 1.0f, 0.15f);
        });
        Tweens::MoveWorldX(part, 2.0f, 0.1f).OnComplete([count] { ++*count; });
        Tweens::RotateLocal(part, {10, 20, 30}, 0.1f);
        Tweens::Value(1.0f, 0.0f, 0.1f, [&volume](float v) { volume = v; }).OnComplete([count] { ++*count; });
        Tweens::ColorFade(Color::Black(), Color::White(), 0.1f, [&tint](const Color& c) { tint = c; });
        const TweenHandle killed = Tweens::MoveLocalZ(ball, 3.0f, 1.0f);
        Tweens::Kill(killed);
        // 0.4 seconds outlasts the longest chain of 0.3, so each round ends with no tween left and
        // the next can reuse the slots.
        for (int i = 0; i < 20; ++i) Frames(1);
    };
    round();  // warm-up: the pool grows to its working size
    const int warmCompletions = completions;
    // Nothing but the two rounds may stand between the two readings, since other allocations would
    // be counted too.
    const long before = testsupport::AllocationCount();
    round();
    round();
    const long after = testsupport::AllocationCount();
    EXPECT_EQ(after - before, 0);
    // Equal counts per round show that the measured rounds did the same work as the warm-up.
    EXPECT_EQ(completions, warmCompletions * 3);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweensTest, MoveToTakesNamedParametersAndKeepsZ) {
    Transform* start = Make("Start", {1, 1, 7});
    // The parent sits away from the origin, so mistaking world targets for local ones would give
    // other positions.
    Transform* coin = Make("Coin", {2, 3, 7}, start);
    bool arrived = false;
    Tweens::MoveTo(coin->gameObject(), {{"x", 4.0f}, {"y", -2.0f}, {"time", 0.125f}, {"easetype", "linear"}})
        .OnComplete([&arrived] { arrived = true; });
    // Halfway: x from 2 to 4 gives 3, and y from 3 to -2 gives 0.5.
    Frames(2, STEP);
    ExpectVec(coin->position(), {3.0f, 0.5f, 7.0f});
    Frames(2, STEP);
    EXPECT_TRUE(arrived);
    ExpectVec(coin->position(), {4.0f, -2.0f, 7.0f});

    // Must exist before the call below for its warnings to be captured.
    LogCapture capture;
    Transform* other = Make("Other");
    const TweenHandle h = Tweens::MoveTo(
        other->gameObject(),
        {{"x", 1}, {"colour", 2.0f}, {"easetype", "wobbly"}, {"time", "soon"}, {"easetype", Ease::OutBounce}});
    EXPECT_TRUE(Tweens::IsActive(h));
    // Bad parameters are reported in the order given and do not stop the tween; the valid second
    // easetype adds no warning.
    const std::vector<std::string> expected = {
        "Tweens.MoveTo: unknown parameter \"colour\" ignored",
        "Tweens.MoveTo: unknown easetype \"wobbly\"; using linear",
        "Tweens.MoveTo: \"time\" needs a number; ignored",
    };
    EXPECT_EQ(capture.Texts(LogLevel::Warning), expected);
    // With neither x nor y there is nothing to move, so the handle is empty.
    EXPECT_FALSE(Tweens::MoveTo(other->gameObject(), {{"time", 1.0f}}).handle());
    // A null target also gives an empty result, on which OnComplete can still be chained.
    EXPECT_FALSE(Tweens::MoveWorldX(nullptr, 1.0f, 1.0f).OnComplete([] {}).handle());
}

TEST_F(TweensTest, TheRoutineRunnerIsOnePersistentBehaviourThatRunsRoutines) {
    // SetUp has already called Init; the second call must not add another runner, which the root
    // count below checks.
    Tweens::Init();
    Behaviour* runner = Tweens::RoutineRunner();
    ASSERT_NE(runner, nullptr);
    EXPECT_EQ(runner, Tweens::RoutineRunner());
    EXPECT_EQ(runner->gameObject()->scene(), runtime.PersistentScene());
    EXPECT_EQ(runtime.PersistentScene()->rootCount(), 1);

    struct Waiter {
        // A static coroutine keeps its parameters in its own frame, so they stay valid across the
        // wait.
        static Routine After(float sec, bool* done) {
            co_await WaitForSeconds{sec};
            *done = true;
        }
    };
    bool done = false;
    EXPECT_TRUE(runner->StartCoroutine(Waiter::After(0.05f, &done)));
    Frames(3);
    EXPECT_TRUE(done);
}

// Does without the fixture because one Runtime has to end before the next begins.
TEST(TweensRuntimeTest, ANewRuntimeDropsTheTweensOfTheOldOne) {
    int oldWrites = 0;
    {
        // Destroyed at the end of this block with its one-second tween still running.
        Runtime first;
        Tweens::Init();
        Tweens::Value(0, 1, 1.0f, [&oldWrites](float) { ++oldWrites; });
        first.Frame(0.02);
        EXPECT_EQ(oldWrites, 1);
    }
    Runtime second;
    Tweens::Init();
    EXPECT_EQ(Tweens::ActiveCount(), 0);
    float value = 0.0f;
    Tweens::Value(0, 1, 0.04f, [&value](float v) { value = v; });
    // One frame more than the new tween needs, and enough for a leftover old tween to write again.
    for (int i = 0; i < 3; ++i) second.Frame(0.02);
    EXPECT_EQ(oldWrites, 1);
    EXPECT_EQ(value, 1.0f);
}
