/*
 * Tests how pressing, holding and releasing the pointer moves the ball down the tower, and what
 * follows from it: smashes, the combo meter, death, win, revive and the smash sound. A test first
 * describes the rings, optionally creates a flow controller, then calls StartRun, which builds the
 * tower and the ball and begins recording events. After that it feeds input and frames and
 * compares the recorded frame numbers and ring indices with the expected pace. Timing is counted
 * in steps of FRAMES_PER_STEP frames, where one step is 0.05 s. Tests that loop over cases call
 * Restart before each new run and clear the recordings they compare.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "GameplayFixture.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/effects/Animator.h"
#include "engine/effects/AnimatorController.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "game/gameplay/GameController.h"
#include "game/gameplay/PlayerController.h"
#include "game/persistence/ProjectData.h"
#include "game/services/AudioController.h"

using namespace engine;
using namespace game;
using gameplaytest::Bytes;
using gameplaytest::FRAMES_PER_STEP;
using gameplaytest::GameplayFixture;

namespace {

constexpr std::uint8_t B = 0;  // a breakable ring
constexpr std::uint8_t O = 1;  // an all-obstacle ring

// Adds a ball, its effects and an optional GameController to the tower of GameplayFixture. The
// order matters: choose the rings and change projectData first, then call MakeFlowController if
// the test needs one, and StartRun last.
class PlayerControllerTest : public GameplayFixture {
protected:
    // One ProjectData is shared by the ball and the flow controller, so a test can change the
    // combo settings in a single place before StartRun.
    PlayerControllerTest() { projectData = std::make_shared<ProjectData>(); }

    // Rings from the top down, B or O for each.
    void SetRings(const std::vector<std::uint8_t>& kinds) {
        // Each ring gets PARTS equal bytes, so the ball meets the same kind of part whatever the
        // tower's rotation. That keeps the outcome independent of the turning.
        std::vector<std::vector<std::uint8_t>> rings;
        for (std::uint8_t kind : kinds) rings.push_back(Bytes(PARTS, kind));
        SetLevelTopDown(rings);
    }
    void MakeFlowController(int score = 0, int bestScore = 0) {
        // The scores are stored before the controller is created, because it takes its starting
        // values from the prefs. With 12 stored, a loss later writes 0 to the prefs while
        // GameController::Score() still reports 12.
        PlayerPrefs::SetInt("playerScore", score);
        PlayerPrefs::SetInt("playerBestScore", bestScore);
        runtime.BeginActivationBatch();
        flow = GameObject::Create("GameController")->AddComponent<GameController>();
        flow->defaultPlatformMaterial = defaultMaterial;
        flow->obstaclePlatformMaterial = obstacleMaterial;
        flow->projectData = projectData;
        runtime.EndActivationBatch();
        // From here the two materials sit on the flow controller and the tower starts without any
        // of its own.
        tower->defaultPlatformMaterial = nullptr;
        tower->obstaclePlatformMaterial = nullptr;
    }
    // Builds the tower and the ball standing on its top ring, tap-to-start already used.
    void StartRun() {
        BuildTower();
        // Objects are created and wired inside one activation batch, so the references between
        // them are complete when the batch ends.
        runtime.BeginActivationBatch();
        GameObject* player = GameObject::Create("Player");
        ball = player->AddComponent<PlayerController>();
        GameObject* ballObject = GameObject::Create("Ball", player->transform());
        // Only the distance from the tower's axis is set here. The height comes from Init, which
        // stands the ball on the top ring.
        ballObject->transform()->SetPosition({0.0f, 0.0f, RingLayout::BALL_DISTANCE});
        auto controller = std::make_shared<AnimatorController>("Ball");
        controller->AddBool("Down");
        animator = ballObject->AddComponent<Animator>(controller);

        GameObject* shattered = GameObject::Create("Shattered", player->transform());
        for (int i = 0; i < 3; ++i) {
            GameObject* shard = GameObject::Create("Shard", shattered->transform());
            // The shards lie at x = 0, 0.1 and 0.2 and slightly above the model's origin, so none
            // of them sits exactly on it. The death test later expects each one to have a speed
            // above zero.
            shard->transform()->SetLocalPosition({0.1f * static_cast<float>(i), 0.05f, 0.0f});
            shard->AddComponent<Rigidbody>();
        }
        // The shattered model starts hidden and takes the ball's place only on death.
        shattered->SetActive(false);
        comboObject = GameObject::Create("Combo");
        comboObject->SetActive(false);
        comboFill = comboObject->AddComponent<Image>();
        comboWarning = GameObject::Create("ComboWarning");
        comboWarning->SetActive(false);

        ball->playerTransform = ballObject->transform();
        ball->playerAnimator = animator;
        ball->playerDestructedModel = shattered;
        ball->playerTrailParticleSystem = GameObject::Create("Trail")->AddComponent<ParticleSystem>();
        ball->comboParticleSystem = GameObject::Create("ComboTrail")->AddComponent<ParticleSystem>();
        ball->comboObject = comboObject;
        ball->comboFillbarImage = comboFill;
        ball->comboWarningObject = comboWarning;
        ball->projectData = projectData;
        ball->levelController = tower;
        runtime.EndActivationBatch();

        // Listeners are added after Init and before the tap to start, so the recordings cover the
        // run and nothing that Init may raise. The tap is made by calling its handler directly,
        // and the final frame lets the start settle before a test sends input.
        ball->Init();
        ball->onPlayerDestructPlatform.Add([this](Platform* ring) {
            smashFrames.push_back(Time::frameCount());
            // The index is copied at the moment of the event, so the record doesn't depend on what
            // becomes of the ring afterwards.
            smashed.push_back(ring->platformIndex);
        });
        ball->onPlayerDown.Add([this](bool state) { downEvents.push_back(state); });
        ball->_onClickTapToStart();
        Frame();
    }
    // Presses and returns the frame number of the press.
    long long PressNow() {
        Press();
        return Time::frameCount();
    }
    // A win also disables the ball but leaves it visible. Both conditions are therefore needed to
    // tell a death from a win.
    bool Dead() const { return !ball->isEnabled && !ball->playerTransform->gameObject()->activeSelf(); }
    float BallY() const { return ball->playerTransform->position().y; }

    std::shared_ptr<ProjectData> projectData;
    GameController* flow = nullptr;
    PlayerController* ball = nullptr;
    Animator* animator = nullptr;
    GameObject* comboObject = nullptr;
    GameObject* comboWarning = nullptr;
    Image* comboFill = nullptr;
    // Frame number of each smash, in step with smashed: entry k of both lists belongs to the same
    // ring. Restart doesn't empty them, so tests with several runs clear them by hand.
    std::vector<long long> smashFrames;
    std::vector<int> smashed;
    // States passed to onPlayerDown, in order. The end of a run also adds a false, even if the
    // pointer is still held.
    std::vector<bool> downEvents;
};

}  // namespace

TEST_F(PlayerControllerTest, InitStandsTheBallOnTheTopRing) {
    SetLevel(30);
    StartRun();
    // Rings are 0.5 apart and the ball rests 0.45 above its ring, so on ring 29 it stands at 29 *
    // 0.5 + 0.45 = 14.95.
    EXPECT_FLOAT_EQ(BallY(), 29 * 0.5f + 0.45f);
    EXPECT_FLOAT_EQ(ball->playerTransform->position().z, RingLayout::BALL_DISTANCE);
}

TEST_F(PlayerControllerTest, HoldingSmashesTheFirstRingAfterATenthThenOneRingEveryStep) {
    SetLevel(30);
    StartRun();
    const long long pressed = PressNow();
    EXPECT_TRUE(animator->GetBool("Down"));
    EXPECT_EQ(downEvents, std::vector<bool>{true});
    // Ten steps of holding leave room for nine smashes, since the first comes at step two. The
    // checks below work for the number actually recorded and need at least three.
    Frames(10 * FRAMES_PER_STEP);
    ASSERT_GE(smashFrames.size(), 3u);
    // 0.1 s after the press: one step of waiting, one step of dropping.
    EXPECT_EQ(smashFrames[0] - pressed, 2 * FRAMES_PER_STEP);
    for (size_t k = 1; k < smashFrames.size(); ++k) EXPECT_EQ(smashFrames[k] - smashFrames[k - 1], FRAMES_PER_STEP);
    // Indices count down from the top, so smash k must hit ring 29 - k. After nine smashes the
    // ball rests on ring 20, at 20 * 0.5 + 0.45 = 10.45.
    for (size_t k = 0; k < smashed.size(); ++k) EXPECT_EQ(smashed[k], 29 - static_cast<int>(k));
    // The ball rests on the ring below the last one smashed.
    EXPECT_NEAR(BallY(), (29 - static_cast<float>(smashed.size())) * 0.5f + 0.45f, 1e-4f);
}

// Guards against a second press adding its own series of steps to one still running, which would
// smash rings faster than one per step.
TEST_F(PlayerControllerTest, QuickReleaseAndPressDoesNotSpeedTheDescent) {
    // Press patterns as frames on which the pointer changes; it is held from the last press on.
    struct Pattern {
        const char* name;
        std::vector<int> toggles;  // frame offsets of press, release, press, ...
    };
    const Pattern patterns[] = {
        {"second press in the first wait", {0, 1, 2}},
        {"two quick re-presses", {0, 1, 2, 3, 4}},
        {"re-press during a drop", {0, 7, 8}},
        {"re-press right after a smash", {0, 6, 7}},
    };
    for (const Pattern& p : patterns) {
        SCOPED_TRACE(p.name);
        // Each pattern needs a fresh scene and empty records, or smashes of the previous pattern
        // would be measured against this one's last press.
        Restart();
        smashFrames.clear();
        smashed.clear();
        SetLevel(60);
        StartRun();
        long long lastPress = 0;
        bool down = false;
        // Each pass of the loop uses up one frame, whether it presses, releases or waits, so the
        // loop counter stays equal to the frame offset in the pattern.
        for (int frame = 0, next = 0; frame <= p.toggles.back(); ++frame) {
            if (next < static_cast<int>(p.toggles.size()) && p.toggles[next] == frame) {
                down = !down;
                ++next;
                if (down) {
                    lastPress = PressNow();
                } else {
                    Release();
                }
            } else {
                Frame();
            }
        }
        Frames(12 * FRAMES_PER_STEP);
        ASSERT_FALSE(smashFrames.empty());
        // No two smashes may be closer than one step, including a smash from an earlier press
        // followed by one from the last press.
        for (size_t k = 1; k < smashFrames.size(); ++k)
            EXPECT_GE(smashFrames[k] - smashFrames[k - 1], FRAMES_PER_STEP) << "smash " << k;
        // After the last press (and a drop of the press before that may still land), the pace
        // is that of one press: the first ring 0.1 s after it, then one ring a step.
        int fromLastPress = 0;
        for (long long f : smashFrames) {
            // A drop begun under an earlier press may still land within one step of the last
            // press. For {0, 7, 8} with three frames to a step, the drop that began at frame 6
            // lands at 9, before 8 + 3 = 11, and is skipped. The series of the last press then
            // starts at 8 + 6 = 14.
            if (f <= lastPress + FRAMES_PER_STEP) continue;
            EXPECT_EQ(f - lastPress, (2 + fromLastPress) * FRAMES_PER_STEP) << "smash frame " << f;
            ++fromLastPress;
        }
        // Twelve steps after the last press allow eleven smashes, at steps 2 to 12. Asking for ten
        // makes sure the loop above really compared something.
        EXPECT_GE(fromLastPress, 10);
    }
}

TEST_F(PlayerControllerTest, APressBeforeTapToStartDoesNothingButAReleaseIsHandled) {
    SetLevel(30);
    StartRun();
    // Both flags are put back to their state before the tap, because StartRun has already used
    // tap-to-start.
    ball->isStart = false;
    ball->isGameStarted = false;
    int started = 0;
    ball->onGameStarted.Add([&] { ++started; });
    Press();
    Frames(10);
    EXPECT_TRUE(smashed.empty());
    EXPECT_FALSE(ball->mouseDown);
    EXPECT_EQ(started, 0);
    Release();
    // The ignored press raised no event, so the single false comes from the release. Release
    // handling doesn't depend on the run having started.
    EXPECT_EQ(downEvents, std::vector<bool>{false});
    EXPECT_FALSE(animator->GetBool("Down"));
}

TEST_F(PlayerControllerTest, FirstPressRaisesGameStartedOnceWhenTapToStartDidNot) {
    SetLevel(30);
    StartRun();
    // Only isGameStarted is cleared while isStart stays set, so the first press itself has to
    // raise the event. The second tap shows that the flag then blocks a repeat.
    ball->isGameStarted = false;
    int started = 0;
    ball->onGameStarted.Add([&] { ++started; });
    Tap();
    Tap();
    EXPECT_EQ(started, 1);
    EXPECT_TRUE(ball->isGameStarted);
}

TEST_F(PlayerControllerTest, PressAndReleaseInOneFrameSmashesNothing) {
    SetLevel(30);
    StartRun();
    Tap();
    Frames(10 * FRAMES_PER_STEP);
    EXPECT_TRUE(smashed.empty());
    // Both events are still raised for a press that ends in its own frame, yet the waiting step is
    // cancelled, so no ring falls even after ten steps.
    EXPECT_EQ(downEvents, (std::vector<bool>{true, false}));
    EXPECT_TRUE(ball->isEnabled);
}

TEST_F(PlayerControllerTest, ObstacleAtTheFirstStepEndsTheRunAfterOneStep) {
    SetRings({O, B, B, B, B});
    MakeFlowController(12, 30);
    StartRun();
    const glm::vec3 ballPosition = ball->playerTransform->position();
    const long long pressed = PressNow();
    // Stops one frame short of the step to show that the ball is still alive, so the next frame
    // pins the death to exactly one step after the press.
    Frames(FRAMES_PER_STEP - 1);
    EXPECT_TRUE(ball->isEnabled);
    Frame();
    EXPECT_EQ(Time::frameCount() - pressed, FRAMES_PER_STEP);
    EXPECT_TRUE(Dead());
    EXPECT_TRUE(smashed.empty());
    // The pointer is still held here. The false comes from the death itself, which ends the press
    // and clears mouseDown.
    EXPECT_EQ(downEvents, (std::vector<bool>{true, false}));
    EXPECT_FALSE(ball->mouseDown);
    // The shattered ball stands in the ball's place, its shards blown apart.
    GameObject* model = ball->playerDestructedModel.Get();
    EXPECT_TRUE(model->activeSelf());
    EXPECT_EQ(model->transform()->position(), ballPosition);
    ASSERT_EQ(ball->destructRigidbodies.size(), 3u);
    for (const auto& shard : ball->destructRigidbodies) {
        EXPECT_TRUE(shard->gameObject()->activeSelf());
        EXPECT_GT(glm::length(shard->velocity()), 0.0f);
    }
    // The flow controller heard of it: a loss stores the running score as 0.
    EXPECT_EQ(PlayerPrefs::GetInt("playerScore", -1), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("playerBestScore", -1), 30);
    // Dead: further presses do nothing.
    Press();
    Frames(10);
    EXPECT_TRUE(smashed.empty());
}

TEST_F(PlayerControllerTest, LossKeepsTheBestScoreUnlessTheRunBeatIt) {
    struct Case {
        int score;
        int best;
        int storedBest;
    };
    // A best score of 30 survives a run of 12 and is replaced by a run of 31. The running score in
    // the prefs becomes 0 both times, while GameController::Score() keeps the points of the lost
    // run.
    for (const Case& c : {Case{12, 30, 30}, Case{31, 30, 31}}) {
        SCOPED_TRACE(c.score);
        PlayerPrefs::DeleteAll();
        Restart();
        SetRings({O, B});
        MakeFlowController(c.score, c.best);
        StartRun();
        Press();
        Frames(FRAMES_PER_STEP);
        ASSERT_TRUE(Dead());
        EXPECT_EQ(PlayerPrefs::GetInt("playerBestScore"), c.storedBest);
        EXPECT_EQ(GameController::BestScore(), c.storedBest);
        EXPECT_EQ(PlayerPrefs::GetInt("playerScore", -1), 0);
        EXPECT_EQ(GameController::Score(), c.score);
    }
}

TEST_F(PlayerControllerTest, AfterASmashAnObstacleGivesAGraceTimeToLiftTheFinger) {
    struct Case {
        int releaseAfterFrames;  // counted from the step that finds the obstacle; 0: never
        bool survives;
    };
    // The grace time is one step, which is three frames. Letting go one or two frames after the
    // obstacle is found saves the ball, while the third frame is already too late.
    const Case cases[] = {{1, true}, {2, true}, {3, false}, {0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.releaseAfterFrames);
        Restart();
        smashed.clear();
        smashFrames.clear();
        SetRings({B, B, O, B, B});
        StartRun();
        const long long pressed = PressNow();
        // Two smashes, the second at 3 steps; the third step finds the obstacle in that same frame.
        Frames(3 * FRAMES_PER_STEP);
        ASSERT_EQ(smashed.size(), 2u);
        ASSERT_EQ(Time::frameCount() - pressed, 3 * FRAMES_PER_STEP);
        if (c.releaseAfterFrames > 0) {
            // Release uses up a frame of its own, so waiting one frame less puts it on the frame
            // named by the case.
            Frames(c.releaseAfterFrames - 1);
            Release();
        }
        // Runs past the end of the grace time for every case. Without a release it ends one step
        // after the obstacle is found, and two more frames are left over.
        Frames(FRAMES_PER_STEP + 2);
        EXPECT_EQ(Dead(), !c.survives);
        EXPECT_EQ(smashed.size(), 2u);
        if (c.survives) {
            // Standing above the obstacle ring, which is still the head.
            EXPECT_EQ(tower->NextPlatform()->platformIndex, 2);
            EXPECT_NEAR(BallY(), 2 * 0.5f + 0.45f, 1e-4f);
        }
    }
}

TEST_F(PlayerControllerTest, ComboWithTheAssetDefaultsFillsFromTheThirdRingAndIsReachedOnTheTwentySecond) {
    ASSERT_EQ(projectData->comboStartColums, 2);
    ASSERT_EQ(projectData->comboRequireColums, 20);
    std::vector<std::uint8_t> rings(60, B);
    rings[24] = O;  // the 25th ring: smashed like any other once the combo is reached
    SetRings(rings);
    StartRun();
    // One smash is worth 1 / comboRequireColums of the meter, so 1 / 20 = 0.05. The first two
    // smashes add nothing, the third brings 0.05, and the 22nd brings 20 * 0.05 = 1, a full meter.
    EXPECT_FLOAT_EQ(ball->comboTimePerDestruct, 0.05f);
    EXPECT_FLOAT_EQ(ball->comboActiveTime, 2.5f);
    std::vector<float> timerAfterSmash;
    std::vector<bool> reachedAfterSmash;
    Press();
    size_t seen = 0;
    while (smashed.size() < 26) {
        Frame();
        // A frame with a new smash is recorded, and a frame without one checks that the meter
        // hasn't moved.
        if (smashed.size() != seen) {
            seen = smashed.size();
            timerAfterSmash.push_back(ball->comboTimer);
            reachedAfterSmash.push_back(ball->isComboReached);
            if (seen == 2) {
                EXPECT_FALSE(ball->isComboEnabled);
            }
            if (seen == 3) {
                EXPECT_TRUE(ball->isComboEnabled);
                EXPECT_TRUE(comboObject->activeSelf());
                EXPECT_EQ(comboFill->color(), Color::White());
            }
        } else if (seen >= 3 && seen < 22) {
            // Holding before the combo is reached leaves the meter where it is.
            EXPECT_FLOAT_EQ(ball->comboTimer, 0.05f * static_cast<float>(seen - 2));
        }
        // Ends the test with a failure instead of looping forever if the ball stops smashing.
        ASSERT_LT(Time::frameCount(), 1000);
    }
    // The lists start at 0, so entry 20 is the 21st smash, with the meter at 0.95, and entry 21 is
    // the 22nd, which fills it.
    EXPECT_FALSE(reachedAfterSmash[20]);
    EXPECT_TRUE(reachedAfterSmash[21]);
    EXPECT_EQ(comboFill->color(), Color(1.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_FALSE(ball->playerTrailParticleSystem->isPlaying());
    EXPECT_TRUE(ball->comboParticleSystem->isPlaying());
    // The obstacle ring was smashed, not deadly.
    EXPECT_TRUE(ball->isEnabled);
    // The 25th ring from the top of 60 has index 60 - 25 = 35. It shows that the obstacle itself
    // was smashed and not passed over.
    EXPECT_EQ(smashed[24], 60 - 25);

    // Reached, the meter drains even while held, and warns at 0.2.
    const float before = ball->comboTimer;
    Frame();
    // A full meter lasts comboActiveTime seconds, so a frame takes DT / 2.5 from it.
    EXPECT_NEAR(ball->comboTimer, before - static_cast<float>(gameplaytest::DT) / 2.5f, 1e-5f);
    Release();
    const float released = ball->comboTimer;
    Frame();
    EXPECT_NEAR(ball->comboTimer, released - static_cast<float>(gameplaytest::DT) / 2.5f, 1e-5f);
    // Once the meter is empty the combo ends as a whole: both flags, the display, the warning and
    // the count in a row are reset, and the normal trail plays again.
    while (ball->isComboEnabled) {
        Frame();
        ASSERT_LT(Time::frameCount(), 2000);
    }
    EXPECT_FALSE(ball->isComboReached);
    EXPECT_FALSE(comboObject->activeSelf());
    EXPECT_FALSE(comboWarning->activeSelf());
    EXPECT_EQ(ball->destructInARow, 0);
    EXPECT_TRUE(ball->playerTrailParticleSystem->isPlaying());
}

TEST_F(PlayerControllerTest, ReachedComboWarnsWhileHeldOnceTheMeterIsLow) {
    // With no rings to skip and one required, the first smash fills the meter at once. The
    // settings are changed before StartRun so that the ball starts with them.
    projectData->comboStartColums = 0;
    projectData->comboRequireColums = 1;
    projectData->comboActiveTime = 0.5f;
    SetLevel(60);
    StartRun();
    Press();
    Frames(2 * FRAMES_PER_STEP);
    ASSERT_TRUE(ball->isComboReached);
    EXPECT_FALSE(comboWarning->activeSelf());
    // 0.5 s drains the full meter: below 0.2 after 0.4 s of holding.
    Frames(20);
    EXPECT_GT(ball->comboTimer, 0.2f);
    EXPECT_FALSE(comboWarning->activeSelf());
    Frames(5);
    EXPECT_LE(ball->comboTimer, 0.2f);
    EXPECT_TRUE(comboWarning->activeSelf());
}

TEST_F(PlayerControllerTest, LastRingWinsAfterItsPlatformDestroyedEventAndBeforeAnyComboChange) {
    SetLevel(3);
    MakeFlowController(5, 0);
    flow->currentLevelIndex = 6;
    StartRun();
    Press();
    // Three rings fall at steps 2, 3 and 4. The fifth step shows that holding on after the win
    // changes nothing more.
    Frames(5 * FRAMES_PER_STEP);
    EXPECT_EQ(smashed, (std::vector<int>{2, 1, 0}));
    EXPECT_EQ(tower->PlatformsQueueCount(), 0);
    EXPECT_FALSE(ball->isEnabled);
    EXPECT_FALSE(ball->mouseDown);
    EXPECT_EQ(downEvents, (std::vector<bool>{true, false}));
    EXPECT_FALSE(animator->GetBool("Down"));
    // The third ring of a press would start the meter with the defaults; the win comes first.
    EXPECT_FALSE(ball->isComboEnabled);
    EXPECT_FALSE(comboObject->activeSelf());
    // The ball stays whole; the flow controller stored the progress.
    EXPECT_TRUE(ball->playerTransform->gameObject()->activeSelf());
    // Each ring adds a point, so 5 + 3 = 8. The stored level is the one after the index set above,
    // 6 + 1 = 7.
    EXPECT_EQ(GameController::Score(), 8);
    EXPECT_EQ(PlayerPrefs::GetInt("playerScore"), 8);
    EXPECT_EQ(PlayerPrefs::GetInt("lastLevel"), 7);
}

TEST_F(PlayerControllerTest, WithoutAFlowControllerTheBallJustStopsOnWinAndDeath) {
    SetLevel(2);
    StartRun();
    Press();
    // Both rings are gone after three steps, so four are enough to reach the win with no flow
    // controller to tell.
    Frames(4 * FRAMES_PER_STEP);
    EXPECT_EQ(smashed.size(), 2u);
    EXPECT_FALSE(ball->isEnabled);

    Restart();
    SetRings({O});
    StartRun();
    Press();
    Frames(FRAMES_PER_STEP);
    EXPECT_TRUE(Dead());
}

TEST_F(PlayerControllerTest, ReleaseAfterTwoRingsOverAnObstacleBouncesOnIt) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> rings;
        int releaseFrame;  // after the press
        int obstacleIndex;
        // The pulse is expected after two smashes in a row and not after one.
        bool pulses;
    };
    const Case cases[] = {
        // Released in the grace time after two smashes: the obstacle ring pulses.
        {"release after two", {B, B, O, B}, 3 * FRAMES_PER_STEP + 1, 1, true},
        {"release after one", {B, O, B, B}, 2 * FRAMES_PER_STEP + 1, 2, false},
        // Lifted during the second drop: the second smash finds the obstacle under the ball.
        {"late release in the drop", {B, B, O, B}, 2 * FRAMES_PER_STEP + 1, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        SetRings(c.rings);
        StartRun();
        Press();
        Frames(c.releaseFrame - 1);
        Release();
        Platform* obstacleRing = nullptr;
        // The obstacle is found by index in the queue, where it must still be, since it is never
        // smashed in these cases.
        for (const auto& ring : tower->platformsQueue)
            if (ring->platformIndex == c.obstacleIndex) obstacleRing = ring.Get();
        ASSERT_NE(obstacleRing, nullptr);
        float widest = 1.0f;
        for (int i = 0; i < 30; ++i) {
            Frame();
            // The pulse swells the ring and lets it shrink back, so the largest width is kept over
            // 30 frames. The scale must be exactly 1 again at the end.
            widest = std::max(widest, obstacleRing->transform()->localScale().x);
        }
        EXPECT_TRUE(ball->isEnabled);
        EXPECT_EQ(tower->NextPlatform(), obstacleRing) << "the ball stopped above the obstacle";
        EXPECT_EQ(widest > 1.0f, c.pulses);
        EXPECT_EQ(obstacleRing->transform()->localScale(), glm::vec3(1.0f));
    }
}

TEST_F(PlayerControllerTest, ReviveMakesTheBallWholeWhereItDiedAndTheObstacleStillKills) {
    SetRings({O, B, B});
    MakeFlowController();
    StartRun();
    const float diedAt = BallY();
    Press();
    Frames(FRAMES_PER_STEP);
    ASSERT_TRUE(Dead());
    // The pointer is lifted before the revive so that the next Press is a new one.
    Release();

    ball->Revive();
    EXPECT_TRUE(ball->isEnabled);
    EXPECT_TRUE(ball->playerTransform->gameObject()->activeSelf());
    EXPECT_FALSE(ball->playerDestructedModel->activeSelf());
    for (const auto& shard : ball->destructRigidbodies) EXPECT_FALSE(shard->gameObject()->activeSelf());
    EXPECT_TRUE(flow->revived);
    EXPECT_FLOAT_EQ(BallY(), diedAt);

    // Reviving leaves the obstacle at the head of the tower and gives no free pass through it, so
    // a new press kills after one step again.
    Press();
    Frames(FRAMES_PER_STEP);
    EXPECT_TRUE(Dead());
    EXPECT_TRUE(smashed.empty());
}

TEST_F(PlayerControllerTest, SmashPitchRisesFromTheTopRingToRingZero) {
    // 441 silent samples at 44100 Hz make a clip of 0.01 s, shorter than a step.
    std::vector<std::int16_t> samples(441, 0);
    projectData->destructAudioClip = std::make_shared<AudioClip>("smash", 44100, 1, samples);
    GameObject::Create("Audio")->AddComponent<AudioController>();
    SetLevel(50);
    StartRun();
    std::vector<float> pitches;
    ball->onPlayerDestructPlatform.Add([&](Platform*) {
        // The smash sound has just started on one of the sources.
        float played = 0.0f;
        for (AudioSource* source : AudioController::instance->AudioSources()) {
            if (source->clip() == projectData->destructAudioClip) played = source->pitch();
            // Clips are taken off the sources after each smash, so the next event can only find
            // the sound that was started for it.
            source->SetClip(nullptr);
        }
        pitches.push_back(played);
    });
    Press();
    Frames(60 * FRAMES_PER_STEP);
    ASSERT_EQ(pitches.size(), 50u);
    // With 50 rings the pitch fits 2 - index / 50: the top ring 49 gives 1.02 and ring 0 gives 2.
    EXPECT_NEAR(pitches.front(), 1.02f, 1e-5f);
    EXPECT_NEAR(pitches.back(), 2.0f, 1e-6f);
    for (size_t k = 1; k < pitches.size(); ++k) EXPECT_GT(pitches[k], pitches[k - 1]);
}

TEST_F(PlayerControllerTest, SoundOffPlaysNoSmashSound) {
    std::vector<std::int16_t> samples(441, 0);
    projectData->destructAudioClip = std::make_shared<AudioClip>("smash", 44100, 1, samples);
    GameObject::Create("Audio")->AddComponent<AudioController>();
    // The stored value 1 means the sound is off.
    PlayerPrefs::SetInt("Sound", 1);
    SetLevel(10);
    StartRun();
    Press();
    Frames(4 * FRAMES_PER_STEP);
    // Makes sure rings were smashed, as the check below would also pass if nothing had happened.
    ASSERT_FALSE(smashed.empty());
    for (AudioSource* source : AudioController::instance->AudioSources()) EXPECT_EQ(source->clip(), nullptr);
}

TEST_F(PlayerControllerTest, AfterARevivePartlyFilledMeterDrainsWithItsDisplayHidden) {
    // Each smash adds 1 / 10 of the meter from the first ring on, so three smashes leave it at
    // 0.3, well short of a full combo.
    projectData->comboStartColums = 0;
    projectData->comboRequireColums = 10;
    projectData->comboActiveTime = 1.0f;
    SetRings({B, B, B, O, B, B});
    StartRun();
    Press();
    Frames(6 * FRAMES_PER_STEP);  // three smashes, then the grace time runs out
    ASSERT_TRUE(Dead());
    EXPECT_NEAR(ball->comboTimer, 0.3f, 1e-5f);
    EXPECT_FALSE(comboObject->activeSelf());
    // Dead, the meter stands still.
    Frames(10);
    EXPECT_NEAR(ball->comboTimer, 0.3f, 1e-5f);
    Release();

    ball->Revive();
    int frames = 0;
    // The unfinished combo outlives the death and drains after the revive without its display. At
    // one second for a full meter, 0.3 lasts about 18 frames of 1/60 s.
    while (ball->isComboEnabled) {
        Frame();
        EXPECT_FALSE(comboObject->activeSelf());
        ASSERT_LT(++frames, 100);
    }
    EXPECT_NEAR(frames, 18, 1);  // 0.3 of a 1 s meter
    EXPECT_EQ(ball->destructInARow, 0);
    EXPECT_FALSE(comboObject->activeSelf());
}
