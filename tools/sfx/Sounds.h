#pragma once

#include <vector>

namespace sfx {

// Each returns mono samples at SAMPLE_RATE, peak-normalised, starting and ending in silence
// (the music instead repeats seamlessly: its last sample leads straight into its first).
std::vector<float> Smash();
std::vector<float> Bounce();
std::vector<float> Hit();
std::vector<float> Death();
std::vector<float> Win();
std::vector<float> FireStart();    // the sting as the fire state starts
std::vector<float> FireWarning();  // a soft tick, repeated as the fire runs out
std::vector<float> Coin();         // one landing coin; many play in a row
std::vector<float> Perfect();      // a level cleared in one hold
std::vector<float> Impact();       // the heavy thud of the death hit
std::vector<float> Music();

// The music loop: its tempo and its length in bars of four beats (72 s).
constexpr double MUSIC_BPM = 120.0;
constexpr int MUSIC_BARS = 36;

}  // namespace sfx
