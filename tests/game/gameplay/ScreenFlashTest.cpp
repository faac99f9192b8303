#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Image.h"
#include "game/gameplay/ScreenFlash.h"

using namespace engine;
using namespace game;

namespace {

class ScreenFlashTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameObject* object = GameObject::Create("Flash");
        image = object->AddComponent<Image>();
        flash = object->AddComponent<ScreenFlash>();
    }
    Runtime runtime;
    Image* image = nullptr;
    ScreenFlash* flash = nullptr;
};

}  // namespace

TEST_F(ScreenFlashTest, StartsClearTakesNoTouchesAndFadesAFlashToExactlyClear) {
    EXPECT_EQ(image->color().a, 0.0f);
    EXPECT_FALSE(image->raycastTarget());

    flash->Flash(Color(1.0f, 0.5f, 0.25f, 0.8f), 0.5f);
    EXPECT_FLOAT_EQ(image->color().a, 0.8f);
    EXPECT_FLOAT_EQ(image->color().g, 0.5f);
    float last = image->color().a;
    for (int i = 0; i < 40; ++i) {
        flash->Advance(1.0f / 60.0f);
        EXPECT_LE(image->color().a, last);
        last = image->color().a;
    }
    EXPECT_EQ(image->color().a, 0.0f);
    EXPECT_FALSE(flash->flashing());
}

TEST_F(ScreenFlashTest, AWeakerFlashLeavesAStrongerOneAndAStrongerOneTakesOver) {
    flash->Flash(Color(1.0f, 1.0f, 1.0f, 0.6f), 1.0f);
    flash->Flash(Color(1.0f, 0.0f, 0.0f, 0.2f), 1.0f);
    EXPECT_FLOAT_EQ(image->color().a, 0.6f);
    EXPECT_FLOAT_EQ(image->color().g, 1.0f);
    flash->Advance(0.5f);  // down to a quarter, 0.15
    flash->Flash(Color(1.0f, 0.0f, 0.0f, 0.2f), 1.0f);
    EXPECT_FLOAT_EQ(image->color().a, 0.2f);
    EXPECT_FLOAT_EQ(image->color().g, 0.0f);
    flash->Stop();
    EXPECT_EQ(image->color().a, 0.0f);
}
