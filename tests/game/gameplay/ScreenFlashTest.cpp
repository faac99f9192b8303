/*
 * Checks how a flash's colour reaches the camera's overlay wash and fades from there. The fixture
 * puts the camera and the flash on one object, and the colour is read back from the camera. No
 * frame is run here, so time passes only through Advance.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "game/gameplay/ScreenFlash.h"

using namespace engine;
using namespace game;

namespace {

class ScreenFlashTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameObject* object = GameObject::Create("Camera");
        camera = object->AddComponent<Camera>();
        camera->SetWash(Color::White());  // whatever was there: the flash starts clear
        flash = object->AddComponent<ScreenFlash>();
    }
    Color Wash() const { return camera->overlay().wash; }
    // As a member it is constructed before SetUp runs, so it exists when the objects are created.
    Runtime runtime;
    Camera* camera = nullptr;
    ScreenFlash* flash = nullptr;
};

}  // namespace

TEST_F(ScreenFlashTest, StartsClearAndFadesAFlashToExactlyClear) {
    EXPECT_EQ(Wash().a, 0.0f);
    EXPECT_FALSE(camera->overlay().shown());

    flash->Flash(Color(1.0f, 0.5f, 0.25f, 0.8f), 0.5f);
    EXPECT_FLOAT_EQ(Wash().a, 0.8f);
    EXPECT_FLOAT_EQ(Wash().g, 0.5f);
    float last = Wash().a;
    // 40 steps of 1/60 s make about 0.67 s, so the loop also steps past the flash's 0.5 s end.
    for (int i = 0; i < 40; ++i) {
        flash->Advance(1.0f / 60.0f);
        EXPECT_LE(Wash().a, last);
        last = Wash().a;
    }
    EXPECT_EQ(Wash().a, 0.0f);
    EXPECT_FALSE(flash->flashing());
    EXPECT_FALSE(camera->overlay().shown()) << "a spent flash leaves the world's shaders without the overlay";
}

TEST_F(ScreenFlashTest, AWeakerFlashLeavesAStrongerOneAndAStrongerOneTakesOver) {
    flash->Flash(Color(1.0f, 1.0f, 1.0f, 0.6f), 1.0f);
    flash->Flash(Color(1.0f, 0.0f, 0.0f, 0.2f), 1.0f);
    EXPECT_FLOAT_EQ(Wash().a, 0.6f);
    EXPECT_FLOAT_EQ(Wash().g, 1.0f);
    flash->Advance(0.5f);  // down to a quarter, 0.15
    // A linear fade would still stand at 0.3 here and the red flash would lose again.
    flash->Flash(Color(1.0f, 0.0f, 0.0f, 0.2f), 1.0f);
    EXPECT_FLOAT_EQ(Wash().a, 0.2f);
    EXPECT_FLOAT_EQ(Wash().g, 0.0f);
    flash->Stop();
    EXPECT_EQ(Wash().a, 0.0f);
}
