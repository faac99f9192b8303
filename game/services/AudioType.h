#pragma once

namespace game {

// What a clip is played as: decides the volume multiplier, looping and the list it joins.
enum class AudioType { Music = 0, Sound = 1 };

}  // namespace game
