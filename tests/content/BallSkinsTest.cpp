/*
 * Checks the list of ball skins from several sides: the model each template makes, its material
 * and trail colour, its shop icon, and the painted texture. The fixture registers the templates
 * before each test and unloads the runtime after it. Looks are judged from pixels: Signature
 * reduces an icon to a few mean colours that can be compared in pairs, and single texels are
 * checked against the colour the skin should have at that point.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <set>
#include <string>

#include "content/BallSkins.h"
#include "content/GameplayTemplates.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Templates.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"

using namespace engine;
using content::BallSkins;

namespace {

class BallSkinsTest : public ::testing::Test {
protected:
    // Skin 0 shares the material of the gameplay ball, so the gameplay templates are registered
    // before the skins.
    void SetUp() override {
        content::GameplayTemplates::Register();
        BallSkins::Register();
    }
    // The tests leave the balls they instantiate in place and rely on this to clear them.
    void TearDown() override { runtime.UnloadAll(); }
    Runtime runtime;
};

// A coarse picture of an icon: the mean colour of each cell of a 4 x 4 grid.
std::array<float, 48> Signature(const Texture2D& texture) {
    // 48 values are 16 cells of three channels each; weight holds the summed alpha of each cell.
    std::array<float, 48> cells{};
    std::array<float, 16> weight{};
    for (int y = 0; y < texture.height(); ++y)
        for (int x = 0; x < texture.width(); ++x) {
            const Color c = texture.GetPixel(x, y);
            // Multiplying before the integer division keeps the fraction. In a picture of 128 x
            // 128, pixel (37, 71) gives row 284 / 128 = 2 and column 148 / 128 = 1, so cell 9.
            const size_t cell = static_cast<size_t>((y * 4 / texture.height()) * 4 + x * 4 / texture.width());
            // Weighting by alpha keeps the colour of clear pixels out of the mean.
            cells[cell * 3] += c.r * c.a;
            cells[cell * 3 + 1] += c.g * c.a;
            cells[cell * 3 + 2] += c.b * c.a;
            weight[cell] += c.a;
        }
    // A cell without any visible pixel has weight 0; the floor of 1 avoids dividing by it and
    // leaves the cell black.
    for (size_t i = 0; i < 16; ++i)
        for (size_t k = 0; k < 3; ++k) cells[i * 3 + k] /= std::max(weight[i], 1.0f);
    return cells;
}

TEST_F(BallSkinsTest, EverySkinIsABallModelWithItsOwnMaterial) {
    const auto templates = BallSkins::All();
    ASSERT_EQ(templates.size(), static_cast<size_t>(BallSkins::COUNT));
    for (int skin = 0; skin < BallSkins::COUNT; ++skin) {
        SCOPED_TRACE("skin " + std::to_string(skin));
        ASSERT_NE(templates[static_cast<size_t>(skin)], nullptr);
        GameObject* ball = Templates::Instantiate(templates[static_cast<size_t>(skin)]);
        EXPECT_TRUE(ball->CompareTag(content::GameplayTemplates::BALL_TAG));
        const MeshRenderer* renderer = ball->GetComponentInChildren<MeshRenderer>();
        ASSERT_NE(renderer, nullptr);
        EXPECT_NE(renderer->mesh(), nullptr);
        // Pointers are compared: the renderer must hold the skin's own material, not an equal
        // copy.
        EXPECT_EQ(renderer->sharedMaterial(), BallSkins::MaterialOf(skin));
        // The trail takes the skin's material, so its colour is the skin's trail colour.
        EXPECT_EQ(renderer->sharedMaterial()->color(), BallSkins::TrailColor(skin));
    }
    EXPECT_EQ(BallSkins::MaterialOf(0), content::GameplayTemplates::BallMaterial());
}

TEST_F(BallSkinsTest, SkinsLookDistinctInTheShop) {
    std::array<std::array<float, 48>, BallSkins::COUNT> signatures{};
    for (int skin = 0; skin < BallSkins::COUNT; ++skin) ASSERT_NE(BallSkins::Icon(skin), nullptr);
    // Painting comes before the first pixel is read; the loop above asks just for the icons to
    // exist.
    BallSkins::PaintAllIcons();
    for (int skin = 0; skin < BallSkins::COUNT; ++skin) {
        const auto icon = BallSkins::Icon(skin);
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->texture()->width(), BallSkins::ICON_SIZE);
        EXPECT_EQ(icon->texture()->GetPixel(0, 0).a, 0.0f);  // round, on a clear background
        signatures[static_cast<size_t>(skin)] = Signature(*icon->texture());
    }
    // Starting b after a compares each pair once and no skin with itself.
    for (int a = 0; a < BallSkins::COUNT; ++a)
        for (int b = a + 1; b < BallSkins::COUNT; ++b) {
            float distance = 0.0f;
            for (size_t i = 0; i < 48; ++i)
                distance += std::fabs(signatures[static_cast<size_t>(a)][i] - signatures[static_cast<size_t>(b)][i]);
            // The mean over 48 values must pass 0.02, a sum above 0.96. Two channel values that
            // differ by 0.5 are enough: 1.0 / 48 is about 0.021.
            EXPECT_GT(distance / 48.0f, 0.02f) << "skins " << a << " and " << b << " look alike";
        }
}

TEST_F(BallSkinsTest, FinishesAndPatternsVary) {
    std::set<BallSkins::Finish> finishes;
    int patterned = 0;
    // Skin 0 is left out, so the counts below must be reached by the other skins.
    for (int skin = 1; skin < BallSkins::COUNT; ++skin) {
        finishes.insert(BallSkins::FinishOf(skin));
        const auto material = BallSkins::MaterialOf(skin);
        if (material->mainTexture()) ++patterned;
        if (BallSkins::FinishOf(skin) == BallSkins::Finish::Matte)
            EXPECT_LT(material->specular(), 0.1f);
        else
            EXPECT_GT(material->specular(), 0.5f);
    }
    // The set drops repeats, so this asks for three different finishes, however many skins share
    // one.
    EXPECT_EQ(finishes.size(), 3u);
    EXPECT_GE(patterned, 6);
}

TEST_F(BallSkinsTest, PaintedSurfaceIsMaterialColourTimesTexture) {
    for (int skin : {3, 11, 14}) {
        const auto material = BallSkins::MaterialOf(skin);
        const auto& texture = material->mainTexture();
        ASSERT_NE(texture, nullptr);
        const int x = 37, y = 71;
        // The half moves the point to the middle of the texel, so SurfaceColor is asked about the
        // spot that texel covers. With a width of 128, x = 37 gives u = 37.5 / 128, about 0.293.
        const float u = (x + 0.5f) / texture->width(), v = (y + 0.5f) / texture->height();
        const Color want = BallSkins::SurfaceColor(skin, u, v);
        const Color texel = texture->GetPixel(x, y);
        EXPECT_NEAR(material->color().r * texel.r, want.r, 0.01f) << skin;
        EXPECT_NEAR(material->color().g * texel.g, want.g, 0.01f) << skin;
        EXPECT_NEAR(material->color().b * texel.b, want.b, 0.01f) << skin;
    }
}

TEST_F(BallSkinsTest, NumbersOutsideTheListGiveNothing) {
    // 18 is written out rather than taken from COUNT, so a list that grows to include skin 18
    // needs a higher number here.
    EXPECT_EQ(BallSkins::MaterialOf(18), nullptr);
    EXPECT_EQ(BallSkins::Icon(-1), nullptr);
    EXPECT_EQ(BallSkins::SpecialIcons().size(), 9u);
}

}  // namespace
