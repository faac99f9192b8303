#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "content/GameplayTemplates.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Templates.h"
#include "engine/physics/SphereCollider.h"

using namespace engine;

namespace {

class ShatteredBallTest : public ::testing::Test {
protected:
    void SetUp() override { content::GameplayTemplates::Register(); }
    void TearDown() override { runtime.UnloadAll(); }
    Runtime runtime;
};

// Pieces that start inside one another are thrown apart by the physics at once, whatever the
// burst asks for: every pair must start apart, with each piece's own size and turn.
TEST_F(ShatteredBallTest, NoTwoPiecesStartInsideEachOther) {
    GameObject* model = Templates::Instantiate(Templates::Find(content::GameplayTemplates::SHATTERED_BALL));
    model->SetActive(true);
    const std::vector<SphereCollider*> pieces = model->GetComponentsInChildren<SphereCollider>();
    ASSERT_EQ(pieces.size(), 27u);
    for (size_t a = 0; a < pieces.size(); ++a)
        for (size_t b = a + 1; b < pieces.size(); ++b) {
            const float apart = glm::distance(pieces[a]->WorldCenter(), pieces[b]->WorldCenter());
            EXPECT_GT(apart, pieces[a]->WorldRadius() + pieces[b]->WorldRadius())
                << "pieces " << a << " and " << b;
        }
}

}  // namespace
