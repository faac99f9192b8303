/*
 * Checks how an AudioClip is made from WAV bytes, Ogg Vorbis bytes, float samples and the shipped
 * sound assets. The WAV tests build their input in memory: a WavSpec goes through MakeWav, and
 * most bad files are that result cut short, overwritten or given an unusable header field. The Ogg
 * tests start from the real music file and damage copies of it. A LogCapture is opened ahead of
 * the calls under test, since a good load must log nothing and a bad one must log one error and
 * return null. WholeSamples lets the shipped-sound checks treat PCM and compressed clips alike.
 */
#include "engine/audio/AudioClip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

#include "engine/audio/VorbisStream.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {

// Low byte first, as RIFF stores its numbers, whatever the byte order of the host: 0x1234 goes out
// as 34 12.
void PutU16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

// Shifts of 0, 8, 16 and 24 give the four bytes from lowest to highest, so a chunk size of 16 goes
// out as 10 00 00 00.
void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>((v >> shift) & 0xFF));
}

// Copies exactly four characters and no terminator, so the tag must have at least four; this is
// why "fmt " is written with its trailing space.
void PutTag(std::vector<std::uint8_t>& out, const char* tag) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(tag[i]));
}

// The defaults make a valid mono file, so a test changes just the field it is about. The samples
// include both ends of the 16-bit range, to show that neither sign nor size is lost on the way
// through.
struct WavSpec {
    std::uint16_t format = 1;
    std::uint16_t channels = 1;
    std::uint32_t sampleRate = 22050;
    std::uint16_t bits = 16;
    std::vector<std::int16_t> samples = {0, 1000, -1000, 32767, -32768, 7};
    bool extraChunkFirst = false;  // an odd-sized LIST chunk before fmt, as editors write
};

// Builds the body first, because the RIFF header needs its size. With the defaults the file is 56
// bytes: RIFF header at 0, WAVE at 8, fmt header at 12 and its fields at 20, data header at 36,
// samples from 44. The malformed cases cut at these offsets, so a change of layout here moves what
// they test. The samples are written as 16-bit whatever the bits field says, so a case with other
// bits changes the header alone.
std::vector<std::uint8_t> MakeWav(const WavSpec& wav) {
    std::vector<std::uint8_t> body;
    PutTag(body, "WAVE");
    if (wav.extraChunkFirst) {
        PutTag(body, "LIST");
        // The declared size leaves out the padding byte. A reader that moved on by 3 instead of 4
        // would look for the fmt tag one byte too early.
        PutU32(body, 3);
        body.insert(body.end(), {'a', 'b', 'c', 0});  // padded to even
    }
    PutTag(body, "fmt ");
    PutU32(body, 16);
    PutU16(body, wav.format);
    PutU16(body, wav.channels);
    PutU32(body, wav.sampleRate);
    // Bytes per second, then bytes per frame on the next line: 22050 * 1 * 16 / 8 = 44100 and 1 *
    // 16 / 8 = 2 for the defaults.
    PutU32(body, wav.sampleRate * wav.channels * wav.bits / 8);
    PutU16(body, static_cast<std::uint16_t>(wav.channels * wav.bits / 8));
    PutU16(body, wav.bits);
    PutTag(body, "data");
    PutU32(body, static_cast<std::uint32_t>(wav.samples.size() * 2));
    // The cast keeps the two's complement bits: -1000 becomes 0xFC18 and is stored as 18 FC.
    for (std::int16_t s : wav.samples) PutU16(body, static_cast<std::uint16_t>(s));
    std::vector<std::uint8_t> file;
    PutTag(file, "RIFF");
    // The RIFF size counts what follows its own eight bytes, 48 for the default 56-byte file.
    PutU32(file, static_cast<std::uint32_t>(body.size()));
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

// A clip's samples, decoded first when it is kept compressed.
std::vector<std::int16_t> WholeSamples(const AudioClip& clip) {
    // A clip with no encoded bytes holds its PCM directly, so there is nothing to decode.
    if (!clip.Encoded()) return clip.Samples();
    std::string problem;
    auto stream = VorbisStream::Open(clip.Encoded(), problem);
    // EXPECT rather than ASSERT, because a fatal assertion can't be used in a function that
    // returns a value; the null check below does the leaving.
    EXPECT_NE(stream, nullptr) << problem;
    if (!stream) return {};
    // The buffer is sized in samples, but Read counts in frames, so the channel count belongs here
    // and not in the call. A short read is reported as a failure instead of passing for silence at
    // the end.
    std::vector<std::int16_t> samples(static_cast<size_t>(stream->Frames() * stream->Channels()));
    EXPECT_EQ(stream->Read(samples.data(), static_cast<long>(stream->Frames())), stream->Frames());
    return samples;
}

}  // namespace

// The stereo file reuses the same six samples, which now make three frames, and puts an odd-sized
// chunk ahead of fmt. One log capture covers both loads, so the last line also proves that
// skipping the unknown chunk is silent.
TEST(AudioClipTest, ParsesMonoAndStereoPcm16) {
    LogCapture log;
    WavSpec mono;
    auto clip = AudioClip::FromWavBytes(MakeWav(mono), "Sounds/blip.wav");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->Name(), "blip");
    EXPECT_EQ(clip->SampleRate(), 22050);
    EXPECT_EQ(clip->Channels(), 1);
    EXPECT_EQ(clip->Frames(), 6);
    EXPECT_EQ(clip->Samples(), mono.samples);
    EXPECT_FLOAT_EQ(clip->LengthSec(), 6.0f / 22050.0f);

    WavSpec stereo;
    stereo.channels = 2;
    stereo.sampleRate = 44100;
    stereo.extraChunkFirst = true;
    clip = AudioClip::FromWavBytes(MakeWav(stereo), "two.wav");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->Channels(), 2);
    EXPECT_EQ(clip->Frames(), 3);
    EXPECT_EQ(clip->Samples(), stereo.samples);
    EXPECT_EQ(log.Lines().size(), 0u);
}

// Each case breaks one thing and names the message expected for it, without the common prefix. The
// text is compared whole, so a reworded message in the loader has to be changed here too.
TEST(AudioClipTest, MalformedFileGivesOneErrorLineAndNoClip) {
    struct Case {
        const char* label;
        // A function rather than ready bytes, so a case can adjust its file in a few statements;
        // it is called in the loop below, under the case's trace.
        std::function<std::vector<std::uint8_t>()> bytes;
        std::string error;
    };
    const std::vector<Case> cases = {
        {"empty", [] { return std::vector<std::uint8_t>{}; }, "not a RIFF/WAVE file"},
        {"not riff",
         [] {
             auto b = MakeWav({});
             std::memcpy(b.data(), "RIFX", 4);
             return b;
         },
         "not a RIFF/WAVE file"},
        {"truncated data",
         [] {
             auto b = MakeWav({});
             // Takes 5 of the 12 sample bytes and leaves the declared size alone, hence 7 present.
             b.resize(b.size() - 5);
             return b;
         },
         "truncated data chunk (12 bytes declared, 7 present)"},
        {"cut inside fmt",
         [] {
             auto b = MakeWav({});
             // The fmt fields fill bytes 20 to 35, so 30 leaves ten of their sixteen.
             b.resize(30);
             return b;
         },
         "truncated fmt chunk"},
        {"float samples",
         [] {
             WavSpec s;
             s.format = 3;
             s.bits = 32;
             return MakeWav(s);
         },
         "format 3 with 32 bits per sample, expected PCM 16-bit"},
        {"8-bit",
         [] {
             WavSpec s;
             s.bits = 8;
             return MakeWav(s);
         },
         "format 1 with 8 bits per sample, expected PCM 16-bit"},
        {"six channels",
         [] {
             WavSpec s;
             // The six default samples make one whole six-channel frame, so the size of the data
             // gives no other reason to refuse the file.
             s.channels = 6;
             return MakeWav(s);
         },
         "6 channels, expected mono or stereo"},
        {"zero rate",
         [] {
             WavSpec s;
             s.sampleRate = 0;
             return MakeWav(s);
         },
         "sample rate 0 out of range"},
        {"half a stereo frame",
         [] {
             WavSpec s;
             s.channels = 2;
             // Three samples are 6 bytes and a stereo frame is 4, which leaves half a frame over.
             s.samples = {1, 2, 3};
             return MakeWav(s);
         },
         "data chunk of 6 bytes is not whole frames"},
        {"no data chunk",
         [] {
             auto b = MakeWav({});
             b.resize(36);  // header and fmt only
             return b;
         },
         "no data chunk"},
        {"data before fmt",
         [] {
             std::vector<std::uint8_t> b;
             PutTag(b, "RIFF");
             PutU32(b, 16);
             PutTag(b, "WAVE");
             PutTag(b, "data");
             PutU32(b, 2);
             PutU16(b, 0);
             return b;
         },
         "no fmt chunk"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        LogCapture log;
        EXPECT_EQ(AudioClip::FromWavBytes(c.bytes(), "Sounds/bad.wav"), nullptr);
        EXPECT_EQ(log.Texts(LogLevel::Error), std::vector<std::string>{"AudioClip: Sounds/bad.wav: " + c.error});
        // Counts lines of all levels, so an extra warning beside the error fails the case as well.
        EXPECT_EQ(log.Lines().size(), 1u);
    }
}

// The Ogg Vorbis loader, over the shipped music and damaged copies of it: the whole file is
// checked at load, the clip keeps it compressed.
TEST(AudioClipTest, OggVorbisIsCheckedWholeAndKeptCompressed) {
    // The asserts stop the test here if the music can't be read, since the cases below are all cut
    // from or compared with its bytes, apart from the empty and WAV ones.
    const FileRead music = Assets::Read("Sounds/music.ogg");
    ASSERT_TRUE(music);
    const std::vector<std::uint8_t> good(music.Bytes().begin(), music.Bytes().end());
    {
        LogCapture log;
        auto clip = AudioClip::FromOggBytes(good, "Sounds/music.ogg");
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(log.Lines().size(), 0u);
        EXPECT_EQ(clip->Name(), "music");
        EXPECT_EQ(clip->Channels(), 1);
        EXPECT_EQ(clip->Frames(), 72 * 44100);
        // A compressed clip has no PCM samples; its Encoded bytes are the file unchanged.
        // WholeSamples relies on this to tell the two kinds apart.
        EXPECT_TRUE(clip->Samples().empty());
        ASSERT_NE(clip->Encoded(), nullptr);
        EXPECT_EQ(*clip->Encoded(), good);
    }
    // Where the second page (the comments and codebooks) starts.
    const size_t secondPage = [&] {
        // Starts at 4 to pass over the first page's own "OggS" mark. The bound keeps the four
        // compared bytes inside the file.
        for (size_t at = 4; at + 4 <= good.size(); ++at)
            if (std::memcmp(good.data() + at, "OggS", 4) == 0) return at;
        return good.size();
    }();
    // Works on a copy, so the cases don't disturb each other. XOR with a nonzero value is sure to
    // change the byte, and an Ogg page carries a checksum that one changed byte breaks.
    auto changed = [&](size_t at) {
        auto b = good;
        b[at] ^= 0x5a;
        return b;
    };
    struct Case {
        const char* label;
        std::vector<std::uint8_t> bytes;
        std::string error;
    };
    // Both halves are undamaged, so page checks alone would pass this file; it is refused for
    // holding a second stream.
    std::vector<std::uint8_t> twice = good;
    twice.insert(twice.end(), good.begin(), good.end());
    const std::vector<Case> cases = {
        {"empty", {}, "not an Ogg Vorbis file"},
        {"a WAV file", MakeWav({}), "not an Ogg Vorbis file"},
        {"cut in half", std::vector<std::uint8_t>(good.begin(), good.begin() + static_cast<long>(good.size() / 2)),
         "cut short: the stream's last page is missing"},
        {"a byte changed in the codebooks", changed(secondPage + 100),
         "damaged Ogg page after byte " + std::to_string(secondPage)},
        {"a byte changed in the sound", changed(good.size() / 2), "damaged Ogg page after byte "},
        {"two streams one after the other", twice, "more than one stream, expected one"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        LogCapture log;
        EXPECT_EQ(AudioClip::FromOggBytes(c.bytes, "Sounds/bad.ogg"), nullptr);
        ASSERT_EQ(log.Lines().size(), 1u);
        const std::vector<std::string> errors = log.Texts(LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u);
        // Compares only the start of the message, since the case with changed sound leaves the
        // byte offset open. The size check above must come first, or errors[0] could read an empty
        // vector.
        EXPECT_EQ(errors[0].rfind("AudioClip: Sounds/bad.ogg: " + c.error, 0), 0u) << errors[0];
    }
}

TEST(AudioClipTest, MissingAssetGivesOneErrorLine) {
    LogCapture log;
    EXPECT_EQ(AudioClip::Load("Sounds/no-such-sound.wav"), nullptr);
    EXPECT_EQ(log.Texts(LogLevel::Error),
              std::vector<std::string>{"AudioClip: Sounds/no-such-sound.wav: not found; the sound stays silent"});
}

// The scale is 32767 on both sides, so -1 gives -32767 and not -32768, and 0.5 gives 16383.5,
// rounded to 16384. Without the clamp 2.0 would scale to 65534, which wraps to -2 in 16 bits. NaN
// has no place in the range and becomes silence.
TEST(AudioClipTest, FloatSamplesAreClampedNotWrapped) {
    const std::vector<float> samples = {-2.0f, -1.0f, 0.0f, 0.5f, 1.0f, 2.0f, std::numeric_limits<float>::quiet_NaN()};
    AudioClip clip("made", 44100, 1, samples);
    EXPECT_EQ(clip.Samples(), (std::vector<std::int16_t>{-32767, -32767, 0, 16384, 32767, 32767, 0}));
}

// The shipped sounds: they parse, have the lengths the game expects, never clip, and start
// and end without a step (the music loop instead joins its end to its start smoothly).
TEST(AudioClipTest, ShippedSoundsAreCleanAndSeamless) {
    struct Case {
        const char* path;
        float minSec, maxSec;
        bool loops;
    };
    const Case cases[] = {
        {"Sounds/smash.wav", 0.08f, 0.2f, false},     {"Sounds/bounce.wav", 0.08f, 0.25f, false},
        {"Sounds/hit.wav", 0.05f, 0.2f, false},       {"Sounds/death.wav", 0.3f, 1.0f, false},
        {"Sounds/win.wav", 0.8f, 2.0f, false},        {"Sounds/music.ogg", 60.0f, 90.0f, true},
        {"Sounds/fire_start.wav", 0.4f, 0.8f, false}, {"Sounds/fire_warning.wav", 0.05f, 0.15f, false},
        {"Sounds/coin.wav", 0.08f, 0.16f, false},     {"Sounds/perfect.wav", 0.6f, 1.0f, false},
        {"Sounds/impact.wav", 0.2f, 0.4f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        LogCapture log;
        auto clip = AudioClip::Load(c.path);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(log.Lines().size(), 0u);
        EXPECT_EQ(clip->SampleRate(), 44100);
        EXPECT_GE(clip->LengthSec(), c.minSec);
        EXPECT_LE(clip->LengthSec(), c.maxSec);

        const std::vector<std::int16_t> s = WholeSamples(*clip);
        const int ch = clip->Channels();
        int peak = 0, largestStep = 0;
        for (size_t i = 0; i < s.size(); ++i) {
            // Widened to int first, so -32768 counts as 32768 and is caught as clipped.
            peak = std::max(peak, std::abs(static_cast<int>(s[i])));
            if (i >= static_cast<size_t>(ch)) largestStep = std::max(largestStep, std::abs(s[i] - s[i - ch]));
        }
        EXPECT_LT(peak, 32767) << "clipped";
        // A quarter of full scale, 8191 in whole numbers.
        EXPECT_GT(peak, 32767 / 4) << "too quiet";
        for (int k = 0; k < ch; ++k) {
            const int first = s[static_cast<size_t>(k)];
            // Samples are interleaved, so channel k ends ch - k places before the end: the last
            // sample for mono, the last but one for the left of a stereo pair.
            const int last = s[s.size() - static_cast<size_t>(ch - k)];
            if (c.loops) {
                // Across the seam the wave moves no more than it does from sample to sample close
                // by on either side of it: the loop plays on as if it had no end.
                int nearSeam = 0;
                // Takes the largest of the first 99 and last 99 steps within channel k. At i = 1
                // head is the channel's second sample and tail its last, and both then move away
                // from the seam by one frame a turn.
                for (size_t i = 1; i < 100; ++i) {
                    const size_t head = i * static_cast<size_t>(ch) + static_cast<size_t>(k);
                    const size_t tail = s.size() - static_cast<size_t>(ch - k) - (i - 1) * static_cast<size_t>(ch);
                    nearSeam = std::max({nearSeam, std::abs(s[head] - s[head - static_cast<size_t>(ch)]),
                                         std::abs(s[tail] - s[tail - static_cast<size_t>(ch)])});
                }
                EXPECT_LE(std::abs(first - last), nearSeam);
            } else {
                // About 0.2% of full scale, small enough that starting from or falling back to
                // silence makes no audible step.
                EXPECT_LE(std::abs(first), 64);
                EXPECT_LE(std::abs(last), 64);
            }
        }
    }
}
