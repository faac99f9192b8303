/*
 * Checks that the initialiser calls Init once on a listed asset that implements it, passes over
 * plain and null entries, and then removes its component but not its object.
 */
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "game/persistence/IInitialized.h"
#include "game/persistence/Initialiser.h"

using namespace game;

namespace {

struct CountingAsset : ConfigurationAsset, IInitialized {
    int inits = 0;
    void Init() override { ++inits; }
};
struct PlainAsset : ConfigurationAsset {};

}  // namespace

TEST(InitialiserTest, InitialisesAssetsThatNeedItSkipsOthersThenRemovesItself) {
    engine::Runtime runtime;
    auto counting = std::make_shared<CountingAsset>();
    engine::GameObject* object = engine::GameObject::Create("Initialiser");
    // Activation waits for the end of the batch, so the list is filled before the initialiser
    // reads it.
    runtime.BeginActivationBatch();
    auto* initialiser = object->AddComponent<Initialiser>();
    initialiser->m_InitObjects = {std::make_shared<PlainAsset>(), counting, nullptr};
    runtime.EndActivationBatch();
    EXPECT_EQ(counting->inits, 1);
    // The component is gone once this frame has run.
    runtime.Frame(0.02);
    EXPECT_EQ(object->GetComponent<Initialiser>(), nullptr);
    EXPECT_NE(engine::GameObject::Find("Initialiser"), nullptr) << "the object itself stays";
}
