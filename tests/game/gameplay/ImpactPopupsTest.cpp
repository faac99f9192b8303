/*
 * Checks a pool of four popup labels, built by hand under one root, with both short-lived and held
 * popups. The slot number returned by Hold() or Pop() is the handle for every later call and for
 * the text and alpha lookups. The tests never run a frame: popups age by explicit Advance() calls,
 * so where those calls stand decides which popup is older.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/gameplay/ImpactPopups.h"
#include "support/AllocationCounter.h"

using namespace engine;
using namespace game;

namespace {

constexpr float DT = 1.0f / 60.0f;

class ImpactPopupsTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameObject* root = GameObject::Create("Popups");
        popups = root->AddComponent<ImpactPopups>();
        for (int i = 0; i < 4; ++i) {
            GameObject* label = GameObject::Create("Popup" + std::to_string(i), root->transform());
            GameObject* text = GameObject::Create("Text", label->transform());
            popups->labels.push_back({RectTransform::Of(label), text->AddComponent<Text>()});
        }
    }
    std::string TextIn(int slot) const { return popups->labels[static_cast<size_t>(slot)].text->text(); }
    float AlphaOf(int slot) const { return popups->labels[static_cast<size_t>(slot)].text->color().a; }

    // A member, so it exists before SetUp() creates the first GameObject; gtest builds a new
    // fixture, and with it a new runtime, for each test.
    Runtime runtime;
    ImpactPopups* popups = nullptr;
};

}  // namespace

TEST_F(ImpactPopupsTest, AFullPoolReusesTheOldestFreePopupAndNeverTheHeldOne) {
    const int held = popups->Hold("x5", {0.0f, 0.0f}, 1.0f, Color::White());
    const int first = popups->Pop("+1", {0.0f, 0.0f}, 1.0f, Color::White());
    // Makes the first pop one frame older than the next two. Without this step the three would be
    // equally old and "the oldest" would have no single answer.
    popups->Advance(DT);
    popups->Pop("+1", {0.0f, 0.0f}, 1.0f, Color::White());
    popups->Pop("+1", {0.0f, 0.0f}, 1.0f, Color::White());
    for (int slot = 0; slot < popups->slotCount(); ++slot) EXPECT_TRUE(popups->inUse(slot));

    popups->Advance(DT);
    // All four slots are taken, so one must be given up. The held popup was taken before the
    // others, yet it has to be passed over.
    const int reused = popups->Pop("+2", {0.0f, 0.0f}, 1.0f, Color::White());
    EXPECT_EQ(reused, first) << "the oldest of the free ones";
    EXPECT_EQ(TextIn(reused), "+2");
    EXPECT_EQ(TextIn(held), "x5");

    // The free ones fly off and are gone; the held one stays until it is let go.
    for (int i = 0; i < 40; ++i) popups->Advance(DT);
    EXPECT_TRUE(popups->inUse(held));
    EXPECT_GT(AlphaOf(held), 0.0f);
    for (int slot = 0; slot < popups->slotCount(); ++slot) {
        if (slot != held) {
            EXPECT_FALSE(popups->inUse(slot)) << slot;
        }
    }
    popups->LetGo(held);
    for (int i = 0; i < 40; ++i) popups->Advance(DT);
    EXPECT_FALSE(popups->inUse(held));
    EXPECT_EQ(AlphaOf(held), 0.0f);
}

TEST_F(ImpactPopupsTest, PoppingChangingAndAgeingAllocateNothingOnceWarm) {
    const int held = popups->Hold("x5", {10.0f, 20.0f}, 1.2f, Color::White());
    auto play = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            if (i % 3 == 0) popups->Pop("+1", {70.0f, 70.0f}, 1.0f, Color::White());
            popups->Change(held, i % 2 ? "x123" : "x99", 1.2f, i % 10 == 0 ? 0.6f : 0.16f, Color::White());
            popups->Advance(DT);
        }
    };
    // Warm-up before the count is read: 20 pops go through the three free slots, and the held text
    // switches between three and four characters.
    play(60);
    const long before = testsupport::AllocationCount();
    play(600);
    EXPECT_EQ(testsupport::AllocationCount(), before);
}
