/*
 * Checks how mesh renderers resolve colour, when they enter and leave the render list, and how
 * cameras are picked and project points. The renderer tests share a fixture whose parts use one
 * mesh and one material, so a colour that leaks from one part shows up on the other. Overrides
 * travel through a MaterialPropertyBlock that is read from a renderer, changed and written back.
 * The registry and the main camera are state outside the objects, so those tests enable, disable
 * and destroy things in a fixed order and check after each step.
 */
#include "engine/render/MeshRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/RenderRegistry.h"
#include "support/AllocationCounter.h"

using namespace engine;

namespace {

// The two colours differ in r, g and b, so an equality check tells at once whether the material or
// an override is showing.
const Color RING_BLUE{0.1f, 0.3f, 0.9f, 1.0f};
const Color PRESET_RED{0.9f, 0.2f, 0.1f, 1.0f};

// Compares addresses only and does not dereference r.
bool Registered(const MeshRenderer* r) {
    const auto& list = RenderRegistry::MeshRenderers();
    return std::find(list.begin(), list.end(), r) != list.end();
}

// Two ring parts sharing one material, as the ring templates build them.
class MeshRendererTest : public ::testing::Test {
protected:
    // Each part gets its own GameObject but the same mesh and material pointers; the sharing is
    // what the override tests rely on.
    MeshRenderer* MakePart(const char* name) {
        GameObject* g = GameObject::Create(name);
        return g->AddComponent<MeshRenderer>(mesh, shared);
    }

    // Declared first, so it is constructed before the mesh and material and destroyed after them.
    Runtime runtime;
    // The third argument is the thickness: WorldBoundsFollowThePlacement expects half of 0.25,
    // that is 0.125, on either side of the position.
    std::shared_ptr<Mesh> mesh = MeshBuilder::AnnularSector(0.5f, 1.6f, 0.25f, 0.0f, 36.0f, 6);
    std::shared_ptr<Material> shared = std::make_shared<Material>("Ring", RING_BLUE);
};

TEST_F(MeshRendererTest, ColourOverrideLeavesTheSharedMaterialAndTheOtherPartAlone) {
    MeshRenderer* a = MakePart("Part0");
    MeshRenderer* b = MakePart("Part1");
    MaterialPropertyBlock block;
    // Reading before writing keeps overrides the renderer already has, since SetPropertyBlock
    // replaces the whole set, as the empty holder in the next test shows.
    a->GetPropertyBlock(block);
    block.SetColor("_Color", PRESET_RED);
    a->SetPropertyBlock(block);

    EXPECT_EQ(a->EffectiveColor(), PRESET_RED);
    EXPECT_EQ(b->EffectiveColor(), RING_BLUE);
    EXPECT_EQ(shared->color(), RING_BLUE);
    EXPECT_EQ(shared->GetColor("_Color"), RING_BLUE);
    EXPECT_TRUE(a->HasPropertyBlock());
    EXPECT_FALSE(b->HasPropertyBlock());

    // Changing the holder afterwards does not reach the renderer until it is written back.
    block.SetColor("_Color", Color::White());
    EXPECT_EQ(a->EffectiveColor(), PRESET_RED);
}

TEST_F(MeshRendererTest, ClearingOverridesFallsBackToTheMaterial) {
    MeshRenderer* a = MakePart("Part0");
    a->SetOverrideColor("_Color", PRESET_RED);
    Color read;
    ASSERT_TRUE(a->GetOverrideColor("_Color", read));
    EXPECT_EQ(read, PRESET_RED);
    // A name that was not overridden reports false even though the renderer has another override.
    EXPECT_FALSE(a->GetOverrideColor("_Emission", read));
    EXPECT_TRUE(a->HasAnyOverride());

    a->ClearOverrides();
    EXPECT_FALSE(a->HasAnyOverride());
    EXPECT_FALSE(a->GetOverrideColor("_Color", read));
    EXPECT_EQ(a->EffectiveColor(), RING_BLUE);

    // Writing an empty holder clears as well (an obstacle part after a coloured use).
    a->SetOverrideColor("_Color", PRESET_RED);
    a->SetPropertyBlock(MaterialPropertyBlock{});
    EXPECT_FALSE(a->HasPropertyBlock());
    EXPECT_EQ(a->EffectiveColor(), RING_BLUE);

    // A new shared material shows at once, overrides aside.
    auto obstacle = std::make_shared<Material>("Obstacle", Color::Black());
    a->SetSharedMaterial(obstacle);
    EXPECT_EQ(a->EffectiveColor(), Color::Black());
}

TEST_F(MeshRendererTest, ReusingAHolderAllocatesNothing) {
    MeshRenderer* a = MakePart("Part0");
    MeshRenderer* b = MakePart("Part1");
    MaterialPropertyBlock block;
    block.SetColor("_Color", PRESET_RED);
    // Both renderers take their first block before the count is read, so storage set up on first
    // use is not counted. The loop then only replaces the value of a name that is already present.
    a->SetPropertyBlock(block);
    b->SetPropertyBlock(block);
    const long before = testsupport::AllocationCount();
    for (int i = 0; i < 10; ++i) {
        a->GetPropertyBlock(block);
        block.SetColor("_Color", Color(0.1f * i, 0.0f, 0.0f));
        a->SetPropertyBlock(block);
        b->SetPropertyBlock(block);
    }
    EXPECT_EQ(testsupport::AllocationCount(), before);
}

TEST_F(MeshRendererTest, RenderListFollowsEnableActiveAndDestroy) {
    MeshRenderer* a = MakePart("Part0");
    MeshRenderer* b = MakePart("Part1");
    MeshRenderer* c = MakePart("Part2");
    EXPECT_TRUE(Registered(a) && Registered(b) && Registered(c));

    // Disabling the component and deactivating its object both take effect at once, with no frame
    // in between.
    a->SetEnabled(false);
    EXPECT_FALSE(Registered(a));
    EXPECT_TRUE(Registered(b) && Registered(c));
    b->gameObject()->SetActive(false);
    EXPECT_FALSE(Registered(b));
    a->SetEnabled(true);
    b->gameObject()->SetActive(true);
    EXPECT_TRUE(Registered(a) && Registered(b));

    Object::Destroy(c->gameObject());
    // The removal of a destroyed object is checked only after a frame has run.
    runtime.Frame(0.02);
    // With a and b both found, a size of 2 also proves that enabling them again left no duplicate
    // entry.
    EXPECT_EQ(RenderRegistry::MeshRenderers().size(), 2u);
    EXPECT_TRUE(Registered(a) && Registered(b));
}

TEST_F(MeshRendererTest, WorldBoundsFollowThePlacement) {
    MeshRenderer* a = MakePart("Part0");
    a->transform()->SetPosition({0.0f, 10.0f, 0.0f});
    const Bounds b = a->worldBounds();
    EXPECT_NEAR(b.min.y, 10.0f - 0.125f, 1e-5f);
    EXPECT_NEAR(b.max.y, 10.0f + 0.125f, 1e-5f);
}

// The untagged camera comes first in creation order, so it would win if the tag were ignored. At
// the end it is still enabled, yet the result is null: there is no fallback to an untagged camera.
TEST(CameraMain, IsTheFirstEnabledCameraTaggedMainCamera) {
    Runtime runtime;
    GameObject* untagged = GameObject::Create("Side");
    untagged->AddComponent<Camera>();
    GameObject* first = GameObject::Create("Main");
    first->SetTag("MainCamera");
    Camera* one = first->AddComponent<Camera>();
    GameObject* second = GameObject::Create("Other");
    second->SetTag("MainCamera");
    Camera* two = second->AddComponent<Camera>();

    EXPECT_EQ(Camera::main(), one);
    one->SetEnabled(false);
    EXPECT_EQ(Camera::main(), two);
    one->SetEnabled(true);
    // Re-enabled, it joins the list behind the other.
    EXPECT_EQ(Camera::main(), two);
    second->SetActive(false);
    EXPECT_EQ(Camera::main(), one);
    first->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST(CameraProjection, ScreenPointsRoundTripAndFollowTheCameraAxes) {
    Runtime runtime;
    GameObject* g = GameObject::Create("Camera");
    Camera* camera = g->AddComponent<Camera>();
    g->transform()->SetPosition({0.0f, 2.0f, -10.0f});

    // The point has the camera's x and y and lies 10 units ahead, from z -10 to 0. It lands in the
    // middle of the screen, and the returned z is that distance, not a 0 to 1 depth.
    const glm::vec3 ahead = camera->WorldToScreenPoint({0.0f, 2.0f, 0.0f});
    EXPECT_NEAR(ahead.x, camera->pixelWidth() * 0.5f, 1e-3f);
    EXPECT_NEAR(ahead.y, camera->pixelHeight() * 0.5f, 1e-3f);
    EXPECT_NEAR(ahead.z, 10.0f, 1e-4f);
    // Looking along +Z, world +X is to the right and +Y is up.
    const glm::vec3 rightUp = camera->WorldToScreenPoint({1.0f, 3.0f, 0.0f});
    EXPECT_GT(rightUp.x, ahead.x);
    EXPECT_GT(rightUp.y, ahead.y);

    for (bool ortho : {false, true}) {
        camera->SetOrthographic(ortho);
        const glm::vec3 world(0.7f, 1.4f, 3.0f);
        // ScreenToWorldPoint needs the z from the forward call: here it is 13, from z -10 to 3. In
        // perspective, x and y alone would only fix a ray.
        const glm::vec3 back = camera->ScreenToWorldPoint(camera->WorldToScreenPoint(world));
        EXPECT_NEAR(back.x, world.x, 1e-3f);
        EXPECT_NEAR(back.y, world.y, 1e-3f);
        EXPECT_NEAR(back.z, world.z, 1e-3f);
    }
}

}  // namespace
