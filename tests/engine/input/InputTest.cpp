/*
 * Feeds key and pointer changes into the static input state and checks what game code and the UI
 * read back. Button 0 merges Space with the real pointer, while pointer events and PointerHeld
 * follow the real pointer alone. Changes show at once within the frame, and BeginFrame clears the
 * edges and events but keeps what is held.
 */
#include "engine/input/Input.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The state is static and outlives each fixture, so it is reset on both sides of a test to
        // keep held keys from leaking into the next.
        Input::Reset();
        Input::BeginFrame();
    }
    void TearDown() override { Input::Reset(); }
};

}  // namespace

TEST_F(InputTest, SpaceHoldsThePlayPointerButNeverTheRealOne) {
    // The pointer hovers without being pressed; an up state that was already up queues no event.
    Input::SetPointer(false, 100.0f, 200.0f);
    Input::SetKey(KeyCode::Space, true);
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_FALSE(Input::PointerHeld());
    EXPECT_FALSE(Input::IsPointerForUi());
    EXPECT_EQ(Input::PointerEventCount(), 0) << "the UI must see nothing of Space";

    Input::BeginFrame();
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    Input::SetKey(KeyCode::Space, false);
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
}

TEST_F(InputTest, PointerAndSpaceTogetherGiveOneHoldWithOneDownAndOneUp) {
    Input::SetKey(KeyCode::Space, true);
    Input::BeginFrame();
    Input::SetPointer(true, 10.0f, 10.0f);
    EXPECT_FALSE(Input::GetMouseButtonDown(0)) << "already held by Space";
    EXPECT_TRUE(Input::PointerHeld());
    Input::BeginFrame();
    // Letting go of one source gives no up edge while the other holds; the edge comes when the
    // last one releases.
    Input::SetKey(KeyCode::Space, false);
    EXPECT_TRUE(Input::GetMouseButton(0)) << "the real pointer still holds";
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    Input::SetPointer(false, 10.0f, 10.0f);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
}

TEST_F(InputTest, ATapWithinOneFrameKeepsBothEdgesInOrderUntilTheNextFrame) {
    Input::SetPointer(true, 30.0f, 40.0f);
    Input::SetPointer(true, 31.0f, 41.0f);  // a move is not an event
    Input::SetPointer(false, 32.0f, 42.0f);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    // Three calls give two events, since only changes of the pressed state count. Each event keeps
    // the position of its own change, so the move to (31, 41) appears in neither.
    ASSERT_EQ(Input::PointerEventCount(), 2);
    EXPECT_TRUE(Input::GetPointerEvent(0).down);
    EXPECT_EQ(Input::GetPointerEvent(0).position, glm::vec2(30.0f, 40.0f));
    EXPECT_FALSE(Input::GetPointerEvent(1).down);
    EXPECT_EQ(Input::GetPointerEvent(1).position, glm::vec2(32.0f, 42.0f));
    EXPECT_LT(Input::GetPointerEvent(0).serial, Input::GetPointerEvent(1).serial);
    EXPECT_EQ(Input::mousePosition(), glm::vec2(32.0f, 42.0f));

    Input::BeginFrame();
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::PointerEventCount(), 0);
}

TEST_F(InputTest, BackReadsAsEscapeAndKeysKeepTheirOwnEdges) {
    // One physical key answers to both codes, and its release gives Escape the up edge too.
    Input::SetKey(KeyCode::Back, true);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKey(KeyCode::Back));
    EXPECT_FALSE(Input::GetKey(KeyCode::F11));
    Input::BeginFrame();
    Input::SetKey(KeyCode::Back, false);
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
    EXPECT_FALSE(Input::GetKey(KeyCode::Count)) << "out-of-range keys read as up";
    // An unknown button index also reads as not held.
    EXPECT_FALSE(Input::GetMouseButton(7));
}
