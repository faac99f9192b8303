#include <gtest/gtest.h>

#include <map>
#include <string>

#include "content/GameSceneFixture.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/gameplay/ComboFire.h"
#include "game/gameplay/GameController.h"
#include "game/gameplay/PlayerController.h"
#include "game/persistence/ProjectData.h"
#include "game/services/AudioController.h"
#include "game/ui/ComboMeterDisplay.h"
#include "support/AllocationCounter.h"

using namespace engine;
using game::ComboFire;
using game::ComboMeterDisplay;
using scenetest::GameSceneFixture;

namespace {

using State = ComboMeterDisplay::State;

// The combo meter and the fire state in the real Game scene, on levels the test writes
// (bottom ring first). With the shipped settings a press fills the meter from its 3rd ring,
// reaches the combo at its 22nd (1.15 s in) and the fire lasts 2.5 s, the last 0.5 s of it
// the warning.
class ComboFireTest : public GameSceneFixture {
protected:
    // `clear` breakable rings on top of `obstacles` all-dark ones.
    void SetLevel(int clear, int obstacles) {
        SetLevels(1, obstacles, 1);
        for (int i = 0; i < clear; ++i) database->levels[0].levelPlatformsData.emplace_back(Ring(0));
        database->Init();
        LoadGame();
        ASSERT_TRUE(Click("TapToPlayButton"));
        Frames(1);
        holding.hold = true;
        pressedAt = Time::time();
    }
    // Frames until `seconds` after the press, counting the fire's sounds as they start.
    void RunTo(double seconds) {
        while (Time::time() - pressedAt < seconds - 1e-6) {
            runtime.Frame(scenetest::DT);
            CountStarts();
        }
    }
    void CountStarts() {
        const game::ProjectData& data = *Ball()->projectData;
        for (AudioSource* source : game::AudioController::instance->AudioSources()) {
            float& last = lastTimes[source];
            const bool started = source->isPlaying() && source->time() < last;
            last = source->isPlaying() ? source->time() : 1e9f;
            if (!started) continue;
            stings += source->clip() == data.fireStartAudioClip;
            ticks += source->clip() == data.fireWarningAudioClip;
        }
    }

    static game::PlayerController* Ball() { return Flow()->playerController.Get(); }
    static ComboFire* Fire() { return Ball()->GetComponent<ComboFire>(); }
    static bool MeterShown() { return Ball()->comboObject->activeInHierarchy(); }
    static State MeterState() { return Ball()->comboObject->GetComponent<ComboMeterDisplay>()->state(); }
    static bool TintShown() { return Fire()->camera->overlay().vignette.color.a > 0.0f; }
    static bool WordShown() { return Fire()->wordShowing() && Fire()->wordFace->color().a > 0.0f; }
    static int AuraParticles() {
        return Fire()->auraGlow->particleCount() + Fire()->auraFlames->particleCount() +
               Fire()->auraCore->particleCount();
    }

    // Nothing of the fire left on screen or in the world.
    static void ExpectPutOut() {
        EXPECT_FALSE(Fire()->onFire());
        EXPECT_FALSE(TintShown());
        EXPECT_FALSE(WordShown());
        EXPECT_EQ(AuraParticles(), 0);
        EXPECT_FALSE(Ball()->comboWarningObject->activeInHierarchy());
    }

    double pressedAt = 0.0;
    std::map<AudioSource*, float> lastTimes;
    int stings = 0;
    int ticks = 0;
};

struct Moment {
    double sec;  // after the press
    bool meter;
    State state;  // when the meter shows
    bool fire;
    bool warning;
    bool tint;
    bool word;
    bool aura;
    int pops;
};

TEST_F(ComboFireTest, TheMeterAndTheFireFollowTheBallThroughFillingFireWarningAndOff) {
    SetLevel(150, 0);
    const Moment moments[] = {
        {0.15, false, State::Off, false, false, false, false, false, 0},
        {0.6, true, State::Filling, false, false, false, false, false, 0},
        {1.05, true, State::Filling, false, false, false, false, false, 0},
        {1.3, true, State::Reached, true, false, true, true, true, 1},
        {2.6, true, State::Reached, true, false, true, false, true, 1},
        {3.3, true, State::Warning, true, true, true, false, true, 1},
        {3.6, true, State::Warning, true, true, true, false, true, 1},
        // The fire is out; its tint and last flames die down while the next build-up begins.
        {3.72, false, State::Off, false, false, true, false, true, 1},
        {4.3, true, State::Filling, false, false, false, false, false, 1},
        // The second fire pops the word once more.
        {5.0, true, State::Reached, true, false, true, true, true, 2},
    };
    for (const Moment& m : moments) {
        RunTo(m.sec);
        SCOPED_TRACE(m.sec);
        EXPECT_EQ(MeterShown(), m.meter);
        if (m.meter) {
            EXPECT_EQ(MeterState(), m.state);
        }
        EXPECT_EQ(Fire()->onFire(), m.fire);
        EXPECT_EQ(Fire()->warning(), m.warning);
        EXPECT_EQ(Ball()->comboWarningObject->activeInHierarchy(), m.warning);
        EXPECT_EQ(TintShown(), m.tint);
        EXPECT_EQ(WordShown(), m.word);
        EXPECT_EQ(AuraParticles() > 0, m.aura);
        EXPECT_EQ(Fire()->wordPops(), m.pops);
    }
}

TEST_F(ComboFireTest, TheStingSoundsAsFireStartsAndATickWithEachFlashOfTheWarning) {
    SetLevel(150, 0);
    ASSERT_TRUE(Ball()->projectData->fireStartAudioClip);
    ASSERT_TRUE(Ball()->projectData->fireWarningAudioClip);
    RunTo(1.1);
    EXPECT_EQ(stings, 0);
    RunTo(1.25);
    EXPECT_EQ(stings, 1);
    RunTo(3.1);
    EXPECT_EQ(ticks, 0);
    RunTo(3.8);  // the warning lasts 0.5 s: four flashes
    EXPECT_EQ(stings, 1);
    EXPECT_EQ(ticks, 4);
}

TEST_F(ComboFireTest, AWinDuringTheFirePutsItOutAtOnce) {
    SetLevel(40, 0);  // the last ring goes 0.9 s into the fire, while the word still shows
    RunTo(2.0);
    ASSERT_TRUE(Fire()->onFire());
    ASSERT_TRUE(WordShown());
    RunTo(2.2);
    ASSERT_TRUE(Shown("WinPanel"));
    EXPECT_FALSE(MeterShown());
    ExpectPutOut();
}

TEST_F(ComboFireTest, DeathWhileTheFireDiesDownAndTheReviveAfterLeaveNothingOfIt) {
    // The fire ends three rings above the dark ones: the run ends while its tint still fades.
    SetLevel(74, 10);
    RunTo(3.75);
    ASSERT_FALSE(Fire()->onFire());
    ASSERT_TRUE(TintShown());
    RunTo(3.95);
    ASSERT_TRUE(Shown("GameOverPanel"));
    EXPECT_FALSE(MeterShown());
    ExpectPutOut();

    holding.hold = false;
    UntilThePanelShows();
    ASSERT_TRUE(Click("ReviveAdsButton"));
    Run(5.2);
    ASSERT_TRUE(Flow()->revived);
    EXPECT_FALSE(MeterShown());
    ExpectPutOut();
    EXPECT_EQ(Fire()->wordPops(), 1);
}

TEST_F(ComboFireTest, FramesWithTheFireAllocateNothingOnceWarm) {
    // The interface is laid out and drawn into its list too, as in the game: the word's pop
    // and the meter's pulse change what is drawn every frame.
    EventSystem eventSystem;
    runtime.AddSystem(&eventSystem, SystemOrder::EventSystem);
    UiSystem ui;
    runtime.AddSystem(&ui, SystemOrder::Ui);
    SetLevel(400, 0);
    RunTo(7.5);  // two fires, their words, tints and warnings
    ASSERT_EQ(Fire()->wordPops(), 2);

    const long before = testsupport::AllocationCount();
    RunTo(12.5);  // the third fire from its start through its warning to its end, and the fourth's start
    const long allocations = testsupport::AllocationCount() - before;
    EXPECT_EQ(Fire()->wordPops(), 4);
    EXPECT_EQ(allocations, 0);
    runtime.UnloadAll();
    runtime.RemoveSystem(&ui);
    runtime.RemoveSystem(&eventSystem);
}

}  // namespace
