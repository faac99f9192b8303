/*
 * Checks the CPU side of textures and the loading of sprites from PNG files. Pixels are written as
 * float colours, stored as bytes with the bottom row first, and published by Apply, which raises
 * the generation. Loading goes from a Resources path through the PNG decoder to a Sprite, and a
 * failure there gives null and a log line that names the file. Tests that read real files point
 * the global assets root at a scratch folder and must put it back.
 */
#include "engine/render/Texture2D.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <filesystem>
#include <string>
#include <vector>

#include <stb/stb_image_write.h>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/render/Sprite.h"

using namespace engine;

namespace {

// The nine rows hold k / 8, so row 4 is 4 / 8 = 0.5. That is 127.5 in bytes, and the tolerance
// accepts rounding either way.
TEST(Texture2D, PixelsRoundTripThroughBytes) {
    Texture2D texture(1, 9);
    EXPECT_EQ(texture.GetPixel(0, 0), Color::Clear());
    for (int k = 0; k <= 8; ++k) texture.SetPixel(0, k, Color::Lerp(Color::Black(), Color::White(), k / 8.0f));
    // Row 4 of a black-to-white gradient is mid grey, within one step of 8 bits.
    const Color mid = texture.GetPixel(0, 4);
    EXPECT_NEAR(mid.r, 0.5f, 1.0f / 255);
    EXPECT_EQ(mid.a, 1.0f);
    EXPECT_EQ(texture.GetPixel(0, 0), Color::Black());
    EXPECT_EQ(texture.GetPixel(0, 8), Color::White());
    // Row 0 is the bottom row and comes first in memory.
    EXPECT_EQ(texture.pixelData()[0], 0);
    // Four bytes per pixel and a width of 1 put the red byte of row 8 at offset 32.
    EXPECT_EQ(texture.pixelData()[8 * 4], 255);
    // Out-of-range channels are clamped, not wrapped.
    texture.SetPixel(0, 1, Color(2.0f, -1.0f, 0.5f, 1.0f));
    EXPECT_EQ(texture.GetPixel(0, 1).r, 1.0f);
    EXPECT_EQ(texture.GetPixel(0, 1).g, 0.0f);
}

TEST(Texture2D, CoordinatesOutsideWrapByTheWrapMode) {
    Texture2D texture(4, 2);
    // Each column gets its own red value, 0, 0.25, 0.5 or 0.75, so a read that wraps to the wrong
    // column cannot match by chance.
    for (int x = 0; x < 4; ++x) texture.SetPixel(x, 0, Color(x / 4.0f, 0, 0));
    const struct {
        TextureWrapMode mode;
        int x;
        int expectX;
    } cases[] = {
        {TextureWrapMode::Repeat, 5, 1}, {TextureWrapMode::Repeat, -1, 3}, {TextureWrapMode::Repeat, 8, 0},
        {TextureWrapMode::Clamp, 5, 3},  {TextureWrapMode::Clamp, -7, 0},  {TextureWrapMode::Clamp, 2, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        texture.SetWrapMode(c.mode);
        EXPECT_EQ(texture.GetPixel(c.x, 0), texture.GetPixel(c.expectX, 0));
    }
    texture.SetWrapMode(TextureWrapMode::Clamp);
    // Writes follow the wrap mode too: on this 4 x 2 texture (10, 10) is clamped to (3, 1).
    texture.SetPixel(10, 10, Color::White());
    EXPECT_EQ(texture.GetPixel(3, 1), Color::White());
}

TEST(Texture2D, ApplyBumpsTheGenerationAndBadSizesAreRefused) {
    Texture2D texture(2, 2);
    const auto before = texture.generation();
    texture.SetPixel(0, 0, Color::White());
    EXPECT_EQ(texture.generation(), before);  // the CPU copy only, until Apply
    texture.Apply();
    EXPECT_GT(texture.generation(), before);

    LogCapture log;
    // Three colours for four pixels are refused as a whole: the call returns false, logs an error,
    // and the white pixel written earlier stays.
    EXPECT_FALSE(texture.SetPixels(std::vector<Color>(3)));
    EXPECT_EQ(texture.GetPixel(0, 0), Color::White());
    EXPECT_TRUE(texture.SetPixels(std::vector<Color>(4, Color(0, 1, 0))));
    EXPECT_EQ(texture.GetPixel(1, 1), Color(0, 1, 0));
    // A side over the limit does not throw; it leaves a texture of width 0 and logs the second of
    // the two errors counted below.
    Texture2D huge(Texture2D::MAX_SIZE + 1, 1);
    EXPECT_EQ(huge.width(), 0);
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
}

// A painter runs once, at the first read or write of the pixels; painting over the whole
// texture makes it unneeded.
TEST(Texture2D, APainterRunsOnceAtTheFirstUseOfThePixels) {
    int runs = 0;
    // The painter itself calls SetPixel on the texture it is painting. That inner use must not
    // start the painter again, or the count would pass 1.
    auto painter = [&runs](Texture2D& t) {
        ++runs;
        for (int x = 0; x < t.width(); ++x) t.SetPixel(x, 0, Color::White());
        t.Apply();
    };
    // firstByte shows the order of events. When one pixel is written, the painter goes first and
    // the write lands on top, giving 0; the other way round would give 255. Replacing every pixel
    // skips the painter, and 0.5 is stored as 128.
    const struct {
        const char* name;
        std::function<void(Texture2D&)> use;
        int runs;
        std::uint8_t firstByte;
    } cases[] = {
        {"read the bytes", [](Texture2D& t) { (void)t.pixelData(); }, 1, 255},
        {"read a pixel", [](Texture2D& t) { (void)t.GetPixel(1, 0); }, 1, 255},
        {"write a pixel", [](Texture2D& t) { t.SetPixel(0, 0, Color::Clear()); }, 1, 0},
        {"write them all", [](Texture2D& t) { t.SetPixels(std::vector<Color>(2, Color(0.5f, 0.5f, 0.5f, 1))); }, 0, 128},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        runs = 0;
        Texture2D texture(2, 1);
        texture.PaintOnFirstUse(painter);
        EXPECT_FALSE(texture.painted());
        // Taken before the first use. The painter calls Apply once, so the generation later
        // differs by exactly the number of runs, and by 0 when it was skipped.
        const std::uint64_t generation = texture.generation();
        c.use(texture);
        EXPECT_EQ(runs, c.runs);
        EXPECT_TRUE(texture.painted());
        // Reading the bytes is itself a use that would start a waiting painter, so this comes
        // after the checks of the run count and painted().
        EXPECT_EQ(texture.pixelData()[0], c.firstByte);
        EXPECT_EQ(texture.generation(), generation + static_cast<std::uint64_t>(c.runs)) << "the painter applies";
        (void)texture.GetPixel(0, 0);
        EXPECT_EQ(runs, c.runs) << "once";
    }
}

TEST(Texture2D, UnreadableImagesGiveNullAndOneErrorLine) {
    LogCapture log;
    EXPECT_EQ(Texture2D::FromPng({}, "empty.png"), nullptr);
    EXPECT_EQ(Texture2D::FromPng({0x89, 'P', 'N', 'G', 1, 2, 3}, "cut.png"), nullptr);
    ASSERT_EQ(log.Count(LogLevel::Error), 2);
    EXPECT_NE(log.Lines()[1].text.find("cut.png"), std::string::npos);
}

TEST(Texture2D, AHugeImageIsRefusedFromItsHeaderBeforeDecoding) {
    // A PNG signature and its IHDR chunk only: 12,000 x 12,000 RGBA, 576 MB once decoded.
    std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    // Width, then height, each as four bytes with the highest first, as PNG stores them: 12000 is
    // 0x2EE0, so 0, 0, 0x2E, 0xE0.
    for (int side = 0; side < 2; ++side)
        for (int shift : {24, 16, 8, 0}) png.push_back(static_cast<std::uint8_t>((12000 >> shift) & 0xff));
    // Bit depth 8, colour type 6 (RGBA), three zero method bytes, then four zeros in the place of
    // the chunk's checksum.
    for (std::uint8_t b : {8, 6, 0, 0, 0, 0, 0, 0, 0}) png.push_back(b);
    LogCapture log;
    // Decoding would fail on the missing image data with another message: this one comes from the header.
    EXPECT_EQ(Texture2D::FromPng(png, "huge.png"), nullptr);
    EXPECT_EQ(log.Texts(LogLevel::Error),
              std::vector<std::string>{"Texture2D: image huge.png is 12000 x 12000, outside 1..8192; not drawn"});
}

TEST(Sprite, MissingFileGivesNullAndNamesIt) {
    LogCapture log;
    EXPECT_EQ(Sprite::Load("NoSuchFolder/no_such_sprite"), nullptr);
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_NE(log.Lines()[0].text.find("Resources/NoSuchFolder/no_such_sprite.png"), std::string::npos);
}

// A scratch assets root with Resources/ in it, restored afterwards.
class SpriteFilesTest : public ::testing::Test {
protected:
    // The old root is saved before it is replaced, since TearDown needs it to undo the change for
    // later tests in the process.
    void SetUp() override {
        previousRoot = Assets::Root();
        // One folder per process: ctest runs the tests of this suite side by side.
        root = std::filesystem::path(::testing::TempDir()) / ("ringfall_sprite_test-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root / "Resources" / "Icons");
        Assets::SetRoot(root.string());
    }
    void TearDown() override {
        Assets::SetRoot(previousRoot);
        std::filesystem::remove_all(root);
    }
    // The folder must exist already; SetUp makes only Resources/Icons. A failed ASSERT here leaves
    // this helper but not the test that called it.
    void Write(const std::string& relative, const std::vector<unsigned char>& bytes) {
        FILE* f = std::fopen((root / relative).string().c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    std::string previousRoot;
    std::filesystem::path root;
};

TEST_F(SpriteFilesTest, PngLoadsWithItsTopRowOnTop) {
    // 2 x 2: top row red, bottom row blue.
    const unsigned char pixels[] = {255, 0, 0, 255, 255, 0, 0, 255, 0, 0, 255, 255, 0, 0, 255, 255};
    std::vector<unsigned char> png;
    // The encoder may hand over the data in several pieces, so the callback appends. The final 8
    // is the row stride: 2 pixels of 4 bytes.
    stbi_write_png_to_func(
        [](void* out, void* data, int size) {
            auto* v = static_cast<std::vector<unsigned char>*>(out);
            v->insert(v->end(), static_cast<unsigned char*>(data), static_cast<unsigned char*>(data) + size);
        },
        &png, 2, 2, 4, pixels, 8);
    Write("Resources/Icons/sound_on.png", png);

    auto sprite = Sprite::Load("Icons/sound_on");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->name(), "Icons/sound_on");
    EXPECT_EQ(sprite->rect(), (SpriteRect{0, 0, 2, 2}));
    // PNG stores the top row first while the texture has row 0 at the bottom, so the red row must
    // come out at y = 1. Without the flip the two colours would change places.
    EXPECT_EQ(sprite->texture()->GetPixel(0, 1), Color(1, 0, 0, 1));
    EXPECT_EQ(sprite->texture()->GetPixel(1, 0), Color(0, 0, 1, 1));
    // A second load of the same name gives back the same object, not an equal copy.
    EXPECT_EQ(Sprite::Load("Icons/sound_on"), sprite);
}

TEST_F(SpriteFilesTest, CorruptPngGivesNullAndOneErrorLineNamingIt) {
    // A valid signature followed by two stray bytes: the file opens, but there is no image to
    // decode.
    Write("Resources/Icons/broken.png", {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0});
    LogCapture log;
    EXPECT_EQ(Sprite::Load("Icons/broken"), nullptr);
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_NE(log.Lines()[0].text.find("Resources/Icons/broken.png"), std::string::npos);
}

TEST(Sprite, RectangleMapsIntoTextureCoordinates) {
    auto texture = std::make_shared<Texture2D>(200, 100);
    Sprite sprite(texture, {50, 25, 100, 50}, {0.5f, 0.5f}, 100.0f, {10, 0, 10, 0});
    // Edges divided by the texture size: 50 / 200 and 25 / 100 give 0.25, (50 + 100) / 200 and (25
    // + 50) / 100 give 0.75.
    EXPECT_EQ(sprite.uvRect(), glm::vec4(0.25f, 0.25f, 0.75f, 0.75f));
    EXPECT_TRUE(sprite.hasBorder());
    EXPECT_FALSE(Sprite::FromTexture(texture)->hasBorder());
    EXPECT_EQ(Sprite::FromTexture(texture)->rect(), (SpriteRect{0, 0, 200, 100}));
}

}  // namespace
