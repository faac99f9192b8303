#include "engine/backend/sdl/OpenAlAudioDevice.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <SDL.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>

#include "engine/audio/AudioClip.h"
#include "engine/audio/VorbisStream.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

constexpr int OUTPUT_CHANNELS = 2;
constexpr Uint16 OUTPUT_BUFFER_FRAMES = 1024;
// A streamed clip keeps this many pieces of this many frames queued: at 44.1 kHz about 1.1 s,
// more than a slow frame or a scene load takes, each piece decoded on the frame that frees one.
constexpr int STREAM_BUFFERS = 6;
constexpr long STREAM_PIECE_FRAMES = 8192;

}  // namespace

struct OpenAlAudioDevice::Mixer {
    // A clip decoded as it plays: its pieces take turns in the source's queue.
    struct Stream {
        std::unique_ptr<VorbisStream> decoder;
        std::string clipName;
        std::array<ALuint, STREAM_BUFFERS> buffers{};
        std::vector<std::int16_t> piece;
        ALenum format = AL_FORMAT_MONO16;
        bool loop = false;
        bool ended = false;
        bool decodedSinceRewind = false;  // a frame came out since the start or the last rewind
    };
    struct Voice {
        ALuint source = 0;
        std::uint64_t clipSerial = 0;  // whose buffer is attached; 0: none
        ALuint ownBuffer = 0;          // for a clip no shared_ptr owns, so the cache cannot track it
        std::unique_ptr<Stream> stream;
        int streamRate = 0;
    };
    struct CachedBuffer {
        std::weak_ptr<const AudioClip> owner;
        ALuint buffer = 0;
    };

    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    LPALCRENDERSAMPLESSOFT renderSamples = nullptr;
    SDL_AudioDeviceID output = 0;
    bool sdlAudioStarted = false;
    int sampleRate = DEFAULT_SAMPLE_RATE;
    std::unordered_map<int, Voice> voices;
    std::unordered_map<std::uint64_t, CachedBuffer> buffers;
    // The background output creates the context (OpenAL Soft 1.19 gives every context 256
    // voices, 7.6 MB) only once a sound device is open; until then each voice's last clip
    // waits here, so what was asked meanwhile can be started then.
    bool contextDeferred = false;
    std::map<int, std::shared_ptr<const AudioClip>> waitingVoices;
    // A background open: the worker fills pending* and then sets opened.
    // An SDL thread rather than std::thread: SDL frees its per-thread state (the error text
    // of a failed open) only for threads it created.
    SDL_Thread* opener = nullptr;
    std::atomic<bool> opened{false};
    SDL_AudioDeviceID pendingOutput = 0;
    bool pendingStarted = false;
    std::string pendingProblem;
    // With the context deferred, the opener also makes it once the device is open (about 6 ms
    // that would otherwise fall on a frame), or says why it could not.
    ALCcontext* pendingContext = nullptr;
    std::string pendingContextProblem;

    static void SDLCALL FillOutput(void* userdata, Uint8* stream, int len) {
        auto* self = static_cast<Mixer*>(userdata);
        self->renderSamples(self->device, stream, len / static_cast<int>(OUTPUT_CHANNELS * sizeof(float)));
    }

    // OpenAL's current context is process-wide; make ours current before each batch of calls.
    bool MakeCurrent() {
        if (!context) return false;
        if (alcGetCurrentContext() != context) alcMakeContextCurrent(context);
        return true;
    }

    // Returns the reason on failure, empty on success; with createContext false only the
    // loopback device is opened and checked (CreateContext follows).
    std::string OpenLoopback(int rate, bool createContext = true) {
        if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return "OpenAL has no ALC_SOFT_loopback";
        auto openLoopback =
            reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
        auto isFormatSupported = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
            alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
        renderSamples = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
        if (!openLoopback || !isFormatSupported || !renderSamples) return "OpenAL loopback functions missing";
        device = openLoopback(nullptr);
        if (!device) return "alcLoopbackOpenDeviceSOFT failed";
        if (!isFormatSupported(device, rate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT))
            return "OpenAL cannot render stereo float at " + std::to_string(rate) + " Hz";
        if (!createContext) {
            sampleRate = rate;
            return {};
        }
        return CreateContext(rate);
    }

    // The mixer's context on the loopback device, or nullptr with the reason. Reads only
    // `device`, so the background opener can make it while the main thread plays by the clock.
    ALCcontext* NewContext(int rate, std::string& problem) const {
        // No effects are used, so no voice needs send buffers (about 1 MB of mixer memory).
        const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                     ALC_STEREO_SOFT,
                                     ALC_FORMAT_TYPE_SOFT,
                                     ALC_FLOAT_SOFT,
                                     ALC_FREQUENCY,
                                     rate,
                                     ALC_HRTF_SOFT,
                                     ALC_FALSE,
                                     ALC_MAX_AUXILIARY_SENDS,
                                     0,
                                     0};
        ALCcontext* made = alcCreateContext(device, attributes);
        if (!made) problem = "alcCreateContext failed (error " + std::to_string(alcGetError(device)) + ")";
        return made;
    }

    // Returns the reason on failure, empty on success.
    std::string CreateContext(int rate) {
        std::string problem;
        context = NewContext(rate, problem);
        if (!context) return problem;
        alcMakeContextCurrent(context);
        sampleRate = rate;
        return {};
    }

    // Returns the reason on failure, empty on success; on success SDL is ready but paused.
    std::string OpenOutput(int rate) {
        const std::string problem = OpenSdlDevice(rate, true, output, sampleRate, sdlAudioStarted);
        return problem;
    }

    // Touches no field but the ones passed in, so a worker thread can run it. allowFrequencyChange
    // false: SDL converts to `rate`, for a mixer already running at it.
    std::string OpenSdlDevice(int rate, bool allowFrequencyChange, SDL_AudioDeviceID& device, int& haveRate,
                              bool& started) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return std::string("SDL audio: ") + SDL_GetError();
        started = true;
        SDL_AudioSpec want{};
        want.freq = rate;
        want.format = AUDIO_F32SYS;
        want.channels = OUTPUT_CHANNELS;
        want.samples = OUTPUT_BUFFER_FRAMES;
        want.callback = &Mixer::FillOutput;
        want.userdata = this;
        SDL_AudioSpec have{};
        device =
            SDL_OpenAudioDevice(nullptr, 0, &want, &have, allowFrequencyChange ? SDL_AUDIO_ALLOW_FREQUENCY_CHANGE : 0);
        if (device == 0) return std::string("SDL_OpenAudioDevice: ") + SDL_GetError();
        haveRate = have.freq;
        return {};
    }

    void StartOpenerThread() {
        opener = SDL_CreateThread(&Mixer::OpenInBackground, "ringfall-audio-open", this);
        if (!opener) {
            // No thread to be had: open here, as the synchronous output does.
            OpenInBackground(this);
        }
    }

    static int OpenInBackground(void* self) {
        auto* mixer = static_cast<Mixer*>(self);
        int haveRate = mixer->sampleRate;
        bool started = false;
        std::string problem = mixer->OpenSdlDevice(mixer->sampleRate, false, mixer->pendingOutput, haveRate, started);
        if (!problem.empty() && started) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        if (problem.empty() && mixer->contextDeferred)
            mixer->pendingContext = mixer->NewContext(mixer->sampleRate, mixer->pendingContextProblem);
        mixer->pendingStarted = problem.empty() && started;
        mixer->pendingProblem = std::move(problem);
        mixer->opened.store(true, std::memory_order_release);
        return 0;
    }

    // Main thread. True once a background open has been joined (or none was started).
    bool TakeOpenedOutput(bool wait) {
        if (!opener && !opened.load(std::memory_order_acquire)) return true;
        if (!wait && !opened.load(std::memory_order_acquire)) return false;
        if (opener) SDL_WaitThread(opener, nullptr);
        opener = nullptr;
        opened.store(false, std::memory_order_relaxed);
        output = pendingOutput;
        sdlAudioStarted = pendingStarted;
        if (!pendingProblem.empty()) Log::Warning("Audio: no sound device (" + pendingProblem + "); playing silently");
        pendingProblem.clear();
        return true;
    }

    void CloseOutput() {
        if (output != 0) SDL_CloseAudioDevice(output);  // waits for the callback to return
        output = 0;
        if (sdlAudioStarted) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        sdlAudioStarted = false;
    }

    void Detach(Voice& voice) {
        alSourceStop(voice.source);
        alSourcei(voice.source, AL_BUFFER, 0);
        voice.clipSerial = 0;
        if (voice.ownBuffer != 0) alDeleteBuffers(1, &voice.ownBuffer);
        voice.ownBuffer = 0;
        if (voice.stream) alDeleteBuffers(STREAM_BUFFERS, voice.stream->buffers.data());
        voice.stream.reset();
    }

    // Decodes the stream's next piece into buffer, from the start again past the end of a
    // looping clip, so the loop runs on without a gap. False once there is nothing to queue.
    bool FillPiece(Stream& stream, ALuint buffer, int sampleRate) {
        if (stream.ended) return false;
        const int channels = stream.decoder->Channels();
        long frames = 0;
        while (frames < STREAM_PIECE_FRAMES) {
            const long got =
                stream.decoder->Read(stream.piece.data() + frames * channels, STREAM_PIECE_FRAMES - frames);
            if (got < 0) {
                Log::Error("Audio: " + stream.clipName + ": damaged Vorbis data; the sound stops");
                stream.ended = true;
                break;
            }
            if (got > 0) {
                frames += got;
                stream.decodedSinceRewind = true;
                continue;
            }
            if (stream.loop && !stream.decodedSinceRewind) {
                // Whole pages that decode to nothing: rewinding again would never end.
                Log::Error("Audio: " + stream.clipName + ": the Vorbis data decodes to no sound; the sound stops");
                stream.ended = true;
                break;
            }
            if (!stream.loop || !stream.decoder->Rewind()) {
                stream.ended = true;
                break;
            }
            stream.decodedSinceRewind = false;
        }
        if (frames == 0) return false;
        alBufferData(buffer, stream.format, stream.piece.data(),
                     static_cast<ALsizei>(frames * channels * static_cast<long>(sizeof(std::int16_t))), sampleRate);
        return true;
    }

    // Starts a streamed clip on the voice: its first pieces queued, the rest decoded as they play.
    void PlayStream(Voice& voice, const AudioClip& clip, bool loop) {
        std::string problem;
        // The clip's bytes were checked whole when it loaded.
        auto decoder = VorbisStream::OpenChecked(clip.Encoded(), problem);
        if (!decoder) {
            Log::Error("Audio: " + clip.Name() + ": " + problem + "; the sound stays silent");
            return;
        }
        auto stream = std::make_unique<Stream>();
        stream->format = decoder->Channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
        stream->piece.resize(static_cast<size_t>(STREAM_PIECE_FRAMES * decoder->Channels()));
        stream->decoder = std::move(decoder);
        stream->clipName = clip.Name();
        stream->loop = loop;
        alGetError();
        alGenBuffers(STREAM_BUFFERS, stream->buffers.data());
        if (const ALenum error = alGetError(); error != AL_NO_ERROR) {
            Log::Error("Audio: cannot stream clip " + clip.Name() + " (error " + std::to_string(error) + ")");
            return;
        }
        for (ALuint buffer : stream->buffers)
            if (FillPiece(*stream, buffer, clip.SampleRate())) alSourceQueueBuffers(voice.source, 1, &buffer);
        voice.stream = std::move(stream);
        voice.streamRate = clip.SampleRate();
    }

    // Once a frame: each piece the source has played is decoded again and queued behind the others.
    void FeedStream(Voice& voice, bool shouldPlay) {
        Stream& stream = *voice.stream;
        ALint played = 0;
        alGetSourcei(voice.source, AL_BUFFERS_PROCESSED, &played);
        for (; played > 0; --played) {
            ALuint buffer = 0;
            alSourceUnqueueBuffers(voice.source, 1, &buffer);
            if (FillPiece(stream, buffer, voice.streamRate)) alSourceQueueBuffers(voice.source, 1, &buffer);
        }
        // Starved by a long frame: the queue ran dry and the source stopped; start it again.
        ALint state = AL_STOPPED, queued = 0;
        alGetSourcei(voice.source, AL_SOURCE_STATE, &state);
        alGetSourcei(voice.source, AL_BUFFERS_QUEUED, &queued);
        if (shouldPlay && state == AL_STOPPED && queued > 0) alSourcePlay(voice.source);
    }

    ALuint MakeBuffer(const AudioClip& clip) {
        alGetError();
        ALuint buffer = 0;
        alGenBuffers(1, &buffer);
        const auto& samples = clip.Samples();
        alBufferData(buffer, clip.Channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, samples.data(),
                     static_cast<ALsizei>(samples.size() * sizeof(std::int16_t)), clip.SampleRate());
        if (const ALenum error = alGetError(); error != AL_NO_ERROR) {
            Log::Error("Audio: cannot hand clip " + clip.Name() + " to OpenAL (error " + std::to_string(error) + ")");
            if (alIsBuffer(buffer)) alDeleteBuffers(1, &buffer);
            return 0;
        }
        return buffer;
    }

    void Apply(Voice& voice, const VoiceSettings& settings) {
        alSourcef(voice.source, AL_GAIN, settings.volume);
        alSourcef(voice.source, AL_PITCH, settings.pitch);
        // A stream loops by decoding from its start again; its source plays its queue once.
        if (voice.stream) voice.stream->loop = settings.loop;
        alSourcei(voice.source, AL_LOOPING, settings.loop && !voice.stream ? AL_TRUE : AL_FALSE);
    }
};

OpenAlAudioDevice::OpenAlAudioDevice(Output output, int sampleRate) : mixer(std::make_unique<Mixer>()) {
    std::string problem;
    int rate = sampleRate > 0 ? sampleRate : DEFAULT_SAMPLE_RATE;
    if (output == Output::SdlInBackground) {
        // The mixer runs at the asked rate; SDL converts to the device's. Its context waits
        // for the device: without one nothing would ever pull the mix.
        if (const std::string loopbackProblem = mixer->OpenLoopback(rate, false); !loopbackProblem.empty()) {
            if (mixer->device) alcCloseDevice(mixer->device);
            mixer->device = nullptr;
            mixer->context = nullptr;
            Log::Warning("Audio: no sound device (" + loopbackProblem + "); playing silently");
            return;
        }
        mixer->contextDeferred = true;
        mixer->StartOpenerThread();
        return;
    }
    if (output == Output::Sdl) {
        problem = mixer->OpenOutput(rate);
        if (problem.empty())
            rate = mixer->sampleRate;
        else
            mixer->CloseOutput();
    }
    if (const std::string loopbackProblem = mixer->OpenLoopback(rate); !loopbackProblem.empty()) {
        mixer->CloseOutput();
        if (mixer->device) alcCloseDevice(mixer->device);
        mixer->device = nullptr;
        mixer->context = nullptr;
        problem = problem.empty() ? loopbackProblem : problem + "; " + loopbackProblem;
    }
    if (!problem.empty()) Log::Warning("Audio: no sound device (" + problem + "); playing silently");
    if (mixer->output != 0) SDL_PauseAudioDevice(mixer->output, 0);
}

OpenAlAudioDevice::~OpenAlAudioDevice() {
    mixer->TakeOpenedOutput(true);
    mixer->CloseOutput();
    if (mixer->pendingContext) alcDestroyContext(std::exchange(mixer->pendingContext, nullptr));
    mixer->waitingVoices.clear();
    if (!mixer->MakeCurrent()) {
        if (mixer->device) alcCloseDevice(mixer->device);
        return;
    }
    for (auto& [id, voice] : mixer->voices) {
        mixer->Detach(voice);
        alDeleteSources(1, &voice.source);
    }
    for (auto& [serial, cached] : mixer->buffers) alDeleteBuffers(1, &cached.buffer);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(mixer->context);
    alcCloseDevice(mixer->device);
}

std::unique_ptr<AudioDevice> OpenAlAudioDevice::Create() {
    return std::make_unique<OpenAlAudioDevice>(Output::SdlInBackground);
}

bool OpenAlAudioDevice::HasMixer() const { return mixer->device != nullptr; }

bool OpenAlAudioDevice::HasOutput() const { return mixer->output != 0; }

void OpenAlAudioDevice::WaitForOutput() { TakeOutput(true); }

void OpenAlAudioDevice::TakeOutput(bool wait) {
    const bool pending = mixer->opener != nullptr || mixer->opened.load(std::memory_order_acquire);
    if (!mixer->TakeOpenedOutput(wait) || !pending) return;
    if (mixer->contextDeferred) StartDeferredMixer();
    // Requests made meanwhile are in the mix now; a pause meanwhile holds it.
    if (mixer->output != 0 && !AllPaused()) SDL_PauseAudioDevice(mixer->output, 0);
}

void OpenAlAudioDevice::StartDeferredMixer() {
    mixer->contextDeferred = false;
    std::map<int, std::shared_ptr<const AudioClip>> waiting = std::move(mixer->waitingVoices);
    mixer->waitingVoices.clear();
    if (mixer->output != 0) {
        if (mixer->pendingContext) {
            mixer->context = std::exchange(mixer->pendingContext, nullptr);
            alcMakeContextCurrent(mixer->context);
        } else {
            mixer->CloseOutput();
            Log::Warning("Audio: no sound device (" + mixer->pendingContextProblem + "); playing silently");
        }
    }
    if (!mixer->context) {
        // No device to pull a mix (the open has said why): play goes on by the clock alone.
        alcCloseDevice(mixer->device);
        mixer->device = nullptr;
        return;
    }
    // Each voice as the clock has it; a clip asked for meanwhile is heard from its beginning.
    MixerMasterVolume(MasterVolume());
    for (const auto& [id, clip] : waiting) {
        MixerCreateVoice(id);
        if (!clip || !(IsPlaying(id) || IsPaused(id))) continue;
        MixerPlay(id, *clip, VoiceSettings{Volume(id), Pitch(id), Loop(id)});
        if (IsPaused(id)) MixerPause(id);
    }
}

int OpenAlAudioDevice::SampleRate() const { return mixer->sampleRate; }

int OpenAlAudioDevice::CachedClipCount() const { return static_cast<int>(mixer->buffers.size()); }

void OpenAlAudioDevice::RenderForTest(float* out, int frames) {
    if (frames <= 0) return;
    if (!mixer->context || AllPaused()) {
        std::fill(out, out + static_cast<size_t>(frames) * OUTPUT_CHANNELS, 0.0f);
        return;
    }
    if (mixer->output != 0) SDL_LockAudioDevice(mixer->output);
    mixer->renderSamples(mixer->device, out, frames);
    if (mixer->output != 0) SDL_UnlockAudioDevice(mixer->output);
}

void OpenAlAudioDevice::MixerCreateVoice(int id) {
    if (mixer->contextDeferred) {
        mixer->waitingVoices.emplace(id, nullptr);
        return;
    }
    if (!mixer->MakeCurrent()) return;
    alGetError();
    ALuint source = 0;
    alGenSources(1, &source);
    if (const ALenum error = alGetError(); error != AL_NO_ERROR) {
        // The voice still keeps its state by the clock; it just makes no sound.
        Log::Error("Audio: OpenAL has no source for voice " + std::to_string(id) + " (error " + std::to_string(error) +
                   ")");
        return;
    }
    // Plain stereo: a source at the listener, no distance attenuation.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
    mixer->voices[id].source = source;
}

void OpenAlAudioDevice::MixerDestroyVoice(int id) {
    mixer->waitingVoices.erase(id);
    auto it = mixer->voices.find(id);
    if (it == mixer->voices.end() || !mixer->MakeCurrent()) return;
    mixer->Detach(it->second);
    alDeleteSources(1, &it->second.source);
    mixer->voices.erase(it);
}

void OpenAlAudioDevice::MixerPlay(int id, const AudioClip& clip, const VoiceSettings& settings) {
    if (auto waiting = mixer->waitingVoices.find(id); waiting != mixer->waitingVoices.end()) {
        // Held until the mixer starts; a clip nobody shares is copied, as the voice would own its data.
        std::shared_ptr<const AudioClip> held = clip.weak_from_this().lock();
        if (!held && clip.Encoded())
            held = std::make_shared<AudioClip>(clip.Name(), clip.SampleRate(), clip.Channels(), clip.Frames(),
                                               clip.Encoded());
        if (!held) held = std::make_shared<AudioClip>(clip.Name(), clip.SampleRate(), clip.Channels(), clip.Samples());
        waiting->second = std::move(held);
        return;
    }
    auto it = mixer->voices.find(id);
    if (it == mixer->voices.end() || !mixer->MakeCurrent()) return;
    Mixer::Voice& voice = it->second;
    mixer->Detach(voice);
    if (clip.Encoded()) {
        mixer->PlayStream(voice, clip, settings.loop);
        if (!voice.stream) return;
        voice.clipSerial = clip.Serial();
        mixer->Apply(voice, settings);
        alSourcePlay(voice.source);
        return;
    }

    ALuint buffer = 0;
    std::weak_ptr<const AudioClip> owner = clip.weak_from_this();
    if (owner.expired()) {
        buffer = voice.ownBuffer = mixer->MakeBuffer(clip);
    } else if (auto cached = mixer->buffers.find(clip.Serial()); cached != mixer->buffers.end()) {
        buffer = cached->second.buffer;
    } else if ((buffer = mixer->MakeBuffer(clip)) != 0) {
        mixer->buffers.emplace(clip.Serial(), Mixer::CachedBuffer{std::move(owner), buffer});
    }
    if (buffer == 0) return;

    alSourcei(voice.source, AL_BUFFER, static_cast<ALint>(buffer));
    voice.clipSerial = clip.Serial();
    mixer->Apply(voice, settings);
    alSourcePlay(voice.source);
}

void OpenAlAudioDevice::MixerPause(int id) {
    auto it = mixer->voices.find(id);
    if (it != mixer->voices.end() && mixer->MakeCurrent()) alSourcePause(it->second.source);
}

void OpenAlAudioDevice::MixerResume(int id) {
    auto it = mixer->voices.find(id);
    if (it != mixer->voices.end() && mixer->MakeCurrent() && it->second.clipSerial != 0)
        alSourcePlay(it->second.source);
}

void OpenAlAudioDevice::MixerStop(int id) {
    auto it = mixer->voices.find(id);
    if (it == mixer->voices.end() || !mixer->MakeCurrent()) return;
    // A stopped voice only starts again with Play, which opens its stream anew.
    if (it->second.stream)
        mixer->Detach(it->second);
    else
        alSourceStop(it->second.source);
}

void OpenAlAudioDevice::MixerSettings(int id, const VoiceSettings& settings) {
    auto it = mixer->voices.find(id);
    if (it != mixer->voices.end() && mixer->MakeCurrent()) mixer->Apply(it->second, settings);
}

void OpenAlAudioDevice::MixerPauseAll(bool paused) {
    // Holding back SDL's callback freezes the whole mix where it is, as the clock freezes.
    if (mixer->output != 0) SDL_PauseAudioDevice(mixer->output, paused ? 1 : 0);
}

void OpenAlAudioDevice::MixerMasterVolume(float volume) {
    if (mixer->MakeCurrent()) alListenerf(AL_GAIN, volume);
}

void OpenAlAudioDevice::MixerUpdate() {
    TakeOutput(false);
    // SDL marks a removed device stopped and calls back no more; the clock carries on alone.
    if (mixer->output != 0 && SDL_GetAudioDeviceStatus(mixer->output) == SDL_AUDIO_STOPPED) {
        Log::Warning("Audio: the sound device went away; playing silently");
        mixer->CloseOutput();
    }

    if (!mixer->MakeCurrent()) return;
    for (auto& [id, voice] : mixer->voices)
        if (voice.stream) mixer->FeedStream(voice, IsPlaying(id));
    // Free the data of clips nobody holds any more, once no voice is playing or holding them.
    for (auto it = mixer->buffers.begin(); it != mixer->buffers.end();) {
        if (!it->second.owner.expired()) {
            ++it;
            continue;
        }
        bool inUse = false;
        for (const auto& [id, voice] : mixer->voices)
            inUse = inUse || (voice.clipSerial == it->first && (IsPlaying(id) || IsPaused(id)));
        if (inUse) {
            ++it;
            continue;
        }
        for (auto& [id, voice] : mixer->voices)
            if (voice.clipSerial == it->first) mixer->Detach(voice);
        alDeleteBuffers(1, &it->second.buffer);
        it = mixer->buffers.erase(it);
    }
}

}  // namespace engine
