/*
 * Checks the Animator from controller to pose: state changes, triggers, exit times, playback time,
 * events, curves and warnings. A test builds a controller from clips, attaches it to an object
 * through the fixture, changes parameters and runs frames of fixed length. Parameters take effect
 * at the next advance, so most checks come after a frame. Events reach the object through methods
 * bound by name on a counting component.
 */
#include "engine/effects/Animator.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/effects/AnimationClip.h"

using namespace engine;

namespace {

using Key3 = AnimationClip::Key<glm::vec3>;

// Counts the calls that animation events make by name.
class HitCounter : public Behaviour {
public:
    // The names bound here are the strings that the clips pass to AddEvent; an event finds its
    // method by that text.
    HitCounter() {
        BindMethod("OnHit", [this] { ++hits; });
        BindMethod("OnStart", [this] { ++starts; });
        BindMethod("SwitchOff", [this] { gameObject()->SetActive(false); });
    }
    int hits = 0;
    int starts = 0;
};

std::shared_ptr<AnimationClip> Clip(const char* name, float lengthSec) {
    return std::make_shared<AnimationClip>(name, lengthSec);
}

// The ball's shape: bouncing until `Down`, down while it holds; "Hit" plays once on a trigger.
std::shared_ptr<AnimatorController> BallController(std::shared_ptr<AnimationClip> bounce = Clip("Bounce", 1.0f)) {
    auto c = std::make_shared<AnimatorController>("Ball");
    c->AddBool("Down");
    c->AddTrigger("Hit");
    c->AddState("Bounce", bounce);
    c->AddState("Down", Clip("Down", 1.0f));
    // The last two arguments are the playback speed and whether the state loops. Without looping,
    // "Hit" runs to its end and the exit-time transition can bring the ball back.
    c->AddState("Hit", Clip("Hit", 0.5f), 1.0f, false);
    c->AddTransition("Bounce", "Down").WhenTrue("Down");
    c->AddTransition("Down", "Bounce").WhenFalse("Down");
    c->AddAnyStateTransition("Hit").OnTrigger("Hit");
    // Exit time is in normalized units, so 1.0 means the end of the 0.5 s clip and not one second.
    c->AddTransition("Hit", "Bounce").ExitTime(1.0f);
    return c;
}

class AnimatorTest : public ::testing::Test {
protected:
    // Points `ball` and `counter` at the newest object; a second call leaves the earlier one alive
    // but no longer reachable through them.
    Animator* Make(std::shared_ptr<AnimatorController> controller) {
        ball = GameObject::Create("Ball");
        counter = ball->AddComponent<HitCounter>();
        return ball->AddComponent<Animator>(std::move(controller));
    }
    // With the default step, ten frames play a one-second clip once at speed 1.
    void Frames(int count, double dt = 0.1) {
        for (int i = 0; i < count; ++i) runtime.Frame(dt);
    }
    Runtime runtime;
    GameObject* ball = nullptr;
    HitCounter* counter = nullptr;
};

}  // namespace

TEST_F(AnimatorTest, ABoolSwitchesStateBothWays) {
    Animator* animator = Make(BallController());
    Frames(1);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Bounce"));
    animator->SetBool("Down", true);
    EXPECT_TRUE(animator->GetBool("Down"));
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Bounce")) << "switches at the next advance";
    Frames(1);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Down"));
    // The bool is still true after the switch; unlike a trigger, it is not used up by the
    // transition.
    Frames(3);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Down"));
    // A hashed name reaches the same parameter as the plain string.
    animator->SetBool(Animator::StringToHash("Down"), false);
    Frames(1);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Bounce"));
}

TEST_F(AnimatorTest, ATriggerIsConsumedByOneTransition) {
    auto c = std::make_shared<AnimatorController>();
    c->AddTrigger("FadeIn");
    c->AddState("A", Clip("A", 1.0f));
    c->AddState("B", Clip("B", 1.0f));
    c->AddTransition("A", "B").OnTrigger("FadeIn");
    // Both directions wait for the same trigger, so a trigger that stayed set would flip the state
    // on each advance.
    c->AddTransition("B", "A").OnTrigger("FadeIn");
    Animator* animator = Make(c);
    animator->SetTrigger("FadeIn");
    Frames(1);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("B"));
    // An odd number of frames matters: flipping back and forth three times from B would end in A
    // and fail the check.
    Frames(3);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("B")) << "used once, the trigger is gone";

    animator->SetTrigger("FadeIn");
    // No frame runs between the two calls, so the trigger is withdrawn before a transition can see
    // it.
    animator->ResetTrigger("FadeIn");
    Frames(1);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("B"));
}

TEST_F(AnimatorTest, AnyStateTriggerThenExitTimeReturns) {
    Animator* animator = Make(BallController());
    Frames(2);
    animator->SetTrigger("Hit");
    Frames(1);
    AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(info.IsName("Hit"));
    EXPECT_FLOAT_EQ(info.length, 0.5f);
    // One 0.1 s frame of a 0.5 s clip gives 0.2.
    EXPECT_NEAR(info.normalizedTime, 0.2f, 1e-5f) << "entered at 0 and advanced this frame";
    Frames(2);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Hit")) << "no re-entry while it plays";
    Frames(3);  // 0.6 s in: past its end
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Bounce"));
}

TEST_F(AnimatorTest, NormalizedTimeCountsLoopsAndKeepsCountingPastTheEnd) {
    auto c = std::make_shared<AnimatorController>();
    c->AddState("Loop", Clip("Loop", 2.0f));
    c->AddState("Once", Clip("Once", 1.0f), 2.0f, false);
    Animator* animator = Make(c);
    Frames(5);
    // Five frames make 0.5 s, a quarter of the 2 s clip. Twenty more make 2.5 s, or 1.25: the
    // whole part counts finished loops and the fraction is the place in the current one.
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f, 1e-5f);
    Frames(20);
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.25f, 1e-4f);
    animator->Play("Once");
    // Play switches state at once, without waiting for a frame as a parameter change does.
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
    Frames(3);
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.6f, 1e-5f) << "state speed 2";
    animator->speed = 0.5f;
    Frames(10);
    // The animator's speed multiplies the state's: 0.5 * 2 = 1, so ten frames add 1.0 to 0.6. The
    // clip does not loop, yet the count runs on past 1.
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.6f, 1e-4f);
}

TEST_F(AnimatorTest, EventsFireWhenPlaybackPassesThem) {
    struct EventCase {
        const char* label;
        float eventTimeSec;
        bool loop;
        int frames;  // of 0.1 s on a 1 s clip
        int expected;
    };
    // Trace of the counts: 32 frames reach 3.2 s and pass 0.5, 1.5 and 2.5, so three hits. 25
    // frames reach 2.5 s: an event at 0 fires on entry, at 1 s and at 2 s, while one at the clip's
    // end fires at 1 s and 2 s. The totals stop well away from an event time, so rounding in the
    // summed steps cannot change a count.
    const std::vector<EventCase> cases = {
        {"mid-clip, before it is reached", 0.5f, true, 4, 0},           {"mid-clip, once per loop", 0.5f, true, 32, 3},
        {"at the start: on entry and at each wrap", 0.0f, true, 25, 3}, {"at the end of a loop", 1.0f, true, 25, 2},
        {"mid-clip of a clip that does not loop", 0.5f, false, 32, 1},
    };
    for (const EventCase& c : cases) {
        auto clip = Clip("Bounce", 1.0f);
        clip->AddEvent(c.eventTimeSec, "OnHit");
        auto controller = std::make_shared<AnimatorController>();
        controller->AddState("Bounce", clip, 1.0f, c.loop);
        // Gives each case a new counter, so hits start again from zero.
        Make(controller);
        Frames(c.frames);
        EXPECT_EQ(counter->hits, c.expected) << c.label;
        Object::Destroy(ball);
        // A frame of zero length lets the destruction go through without adding playback time for
        // the next case.
        runtime.Frame(0.0);
    }
}

TEST_F(AnimatorTest, EntryEventsFireWhenAStateIsEnteredByATransition) {
    auto down = Clip("Down", 1.0f);
    down->AddEvent(0.0f, "OnStart");
    auto c = std::make_shared<AnimatorController>();
    c->AddBool("Down");
    c->AddState("Bounce", Clip("Bounce", 1.0f));
    // Not looping, so passing the clip's end cannot fire the event at 0 again; the 20 frames below
    // run well beyond it.
    c->AddState("Down", down, 1.0f, false);
    c->AddTransition("Bounce", "Down").WhenTrue("Down");
    Animator* animator = Make(c);
    Frames(3);
    EXPECT_EQ(counter->starts, 0);
    animator->SetBool("Down", true);
    Frames(1);
    EXPECT_EQ(counter->starts, 1);
    Frames(20);
    EXPECT_EQ(counter->starts, 1);
    // "Down" is already the current state, so this shows that Play restarts a state instead of
    // leaving it running.
    animator->Play("Down");
    Frames(1);
    EXPECT_EQ(counter->starts, 2) << "Play enters the state anew";
}

TEST_F(AnimatorTest, ClipsPoseTheObjectAndNamedChildren) {
    auto clip = Clip("Bounce", 1.0f);
    // The first argument names the child to pose; the empty path further down poses the animator's
    // own object.
    clip->AddTransformCurve("Model", AnimationClip::Property::LocalPosition,
                            {Key3{0.0f, {0, 0, 0}}, Key3{1.0f, {0, 1, 0}}});
    clip->AddTransformCurve("Model", AnimationClip::Property::LocalScale,
                            {Key3{0.0f, {1, 1, 1}}, Key3{1.0f, {2, 2, 2}}}, AnimationClip::Interpolation::Smooth);
    clip->AddTransformCurve("", AnimationClip::Property::LocalEulerAngles,
                            {Key3{0.0f, {0, 0, 0}}, Key3{1.0f, {0, 90, 0}}});
    // Starts at a value the curve cannot produce, so the check fails if the setter is not called.
    float alpha = -1.0f;
    clip->AddColorCurve("Model", {{0.0f, Color(1, 1, 1, 1)}, {1.0f, Color(1, 1, 1, 0)}},
                        [&alpha](GameObject&, const Color& c) { alpha = c.a; });
    auto c = std::make_shared<AnimatorController>();
    c->AddState("Bounce", clip, 1.0f, false);
    GameObject* root = GameObject::Create("Ball");
    GameObject* model = GameObject::Create("Model", root->transform());
    root->AddComponent<Animator>(c);

    runtime.Frame(0.25);
    runtime.Frame(0.25);
    // Half way through, the linear curves give 0.5 and 45 degrees. Smooth interpolation also gives
    // 0.5 at the midpoint, so the scale of 1.5 does not yet tell the two modes apart.
    EXPECT_NEAR(model->transform()->localPosition().y, 0.5f, 1e-5f);
    EXPECT_NEAR(model->transform()->localScale().x, 1.5f, 1e-5f);
    EXPECT_NEAR(root->transform()->localEulerAngles().y, 45.0f, 1e-3f);
    EXPECT_NEAR(alpha, 0.5f, 1e-5f);
    runtime.Frame(0.25);
    // Smooth-step is 3t^2 - 2t^3: at 0.75 that is 1.6875 - 0.84375 = 0.84375, where linear would
    // give 0.75.
    EXPECT_NEAR(model->transform()->localScale().x, 1.0f + 0.84375f, 1e-5f) << "smooth-step at 0.75";
    // Two frames of 0.3 s stay under the cap of a third of a second; one frame of 0.6 s would be
    // cut short. The total is 1.35 s, where a looping clip would show 0.35.
    runtime.Frame(0.3);
    runtime.Frame(0.3);
    EXPECT_FLOAT_EQ(model->transform()->localPosition().y, 1.0f) << "a clip that does not loop holds its end";
}

TEST_F(AnimatorTest, UnscaledModeRunsWhileTheGameIsPaused) {
    auto c = std::make_shared<AnimatorController>();
    c->AddState("Fade", Clip("Fade", 1.0f));
    Animator* scaled = Make(c);
    // Both animators share one controller, so playback time has to be kept per animator and not in
    // the controller.
    Animator* unscaled = Make(c);
    unscaled->updateMode = Animator::UpdateMode::UnscaledTime;
    Time::SetTimeScale(0.0f);
    Frames(5);
    EXPECT_FLOAT_EQ(scaled->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
    EXPECT_NEAR(unscaled->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-5f);
}

TEST_F(AnimatorTest, AnInactiveAnimatorDoesNotAdvanceAndStartsOverWhenActiveAgain) {
    Animator* animator = Make(BallController());
    animator->SetBool("Down", true);
    Frames(3);
    ASSERT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Down"));
    ball->SetActive(false);
    const float before = animator->GetCurrentAnimatorStateInfo(0).normalizedTime;
    Frames(3);
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, before);
    ball->SetActive(true);
    // Checked without running a frame: the activation itself brings back the first state and the
    // parameter defaults.
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Bounce"));
    EXPECT_FALSE(animator->GetBool("Down"));
}

TEST_F(AnimatorTest, UnknownNamesWarnOnceAndAreIgnored) {
    LogCapture log;
    Animator* animator = Make(BallController());
    animator->SetBool("Jump", true);
    animator->SetBool("Jump", false);
    // The third use of the unknown name; an unknown bool reads as false and adds no further
    // warning.
    EXPECT_FALSE(animator->GetBool("Jump"));
    animator->SetTrigger("Down");  // a bool, not a trigger
    Frames(1);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Bounce"));
    EXPECT_EQ(log.Texts(LogLevel::Warning),
              (std::vector<std::string>{"Animator on 'Ball': parameter 'Jump' does not exist",
                                        "Animator on 'Ball': parameter 'Down' is a bool, not a trigger"}));
}

TEST_F(AnimatorTest, AnEventThatSwitchesItsObjectOffEndsTheAdvance) {
    auto clip = Clip("Bounce", 1.0f);
    // Both events are due in the same advance and run in the order they were added, so the object
    // is already inactive when the second one comes up.
    clip->AddEvent(0.2f, "SwitchOff");
    clip->AddEvent(0.2f, "OnHit");
    auto c = std::make_shared<AnimatorController>();
    c->AddState("Bounce", clip);
    Make(c);
    Frames(3);
    EXPECT_FALSE(ball->activeSelf());
    EXPECT_EQ(counter->hits, 0) << "nothing more runs on an object that went inactive";
}
