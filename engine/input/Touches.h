#pragma once

#include <cstdint>
#include <vector>

namespace engine {

// The fingers on the screen as the game reads them: the first finger down is the primary
// pointer (it plays and presses buttons) until it lifts; fingers that come down while it is
// held only count in Input::touchCount, neither playing nor moving it. Positions are screen
// pixels, origin bottom left.
class Touches {
public:
    void Down(std::int64_t finger, float x, float y);
    void Move(std::int64_t finger, float x, float y);
    void Up(std::int64_t finger, float x, float y);
    // Every finger forgotten (focus lost: the lifts will not arrive).
    void Reset();
    bool HasPrimary() const { return hasPrimary; }

private:
    std::vector<std::int64_t> down;
    bool hasPrimary = false;
    std::int64_t primary = 0;
};

}  // namespace engine
