// The bare SDL2 + OpenGL ES 3 program the game is measured against: the same window and
// context as the game's, presenting cleared frames and nothing else.
#include <SDL.h>
#include <GLES3/gl3.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

namespace {

struct BaselineOptions {
    int width = 540;
    int height = 960;
    bool vsync = true;
    long long maxFrames = -1;  // -1: until the window is closed
    bool report = false;
};

const char* HELP =
    "usage: ringfall_baseline [options]\n"
    "  --size WxH     window size in pixels (default 540x960, portrait)\n"
    "  --no-vsync     present as fast as the driver allows\n"
    "  --frames N     exit after N presented frames\n"
    "  --report       print startup_s (process start to first presented frame) and fps\n"
    "                 (frames after the first over the time they took) when it exits\n"
    "Process start is RINGFALL_BENCH_T0_NS (CLOCK_REALTIME nanoseconds, set by the launcher)\n"
    "when set, otherwise the kernel's start time of the process (10 ms resolution).\n";

bool ParseSize(const char* text, int& width, int& height) {
    char tail = 0;
    return std::sscanf(text, "%dx%d%c", &width, &height, &tail) == 2 && width > 0 && height > 0;
}

// 0 on success, 1 to exit cleanly (help), 2 on a bad command line.
int Parse(int argc, char** argv, BaselineOptions& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--help" || arg == "-h") {
            std::fputs(HELP, stdout);
            return 1;
        } else if (arg == "--no-vsync") {
            o.vsync = false;
        } else if (arg == "--report") {
            o.report = true;
        } else if (arg == "--size" && hasValue) {
            if (!ParseSize(argv[++i], o.width, o.height)) {
                std::fprintf(stderr, "ringfall_baseline: --size takes WxH, e.g. 540x960\n");
                return 2;
            }
        } else if (arg == "--frames" && hasValue) {
            char* end = nullptr;
            o.maxFrames = std::strtoll(argv[++i], &end, 10);
            if (!end || *end || o.maxFrames < 1) {
                std::fprintf(stderr, "ringfall_baseline: --frames takes a positive count\n");
                return 2;
            }
        } else {
            std::fprintf(stderr, "ringfall_baseline: unknown option '%s' (see --help)\n", arg.c_str());
            return 2;
        }
    }
    return 0;
}

double ClockSec(clockid_t clock) {
    timespec ts{};
    clock_gettime(clock, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// Seconds since the process started, on the launcher's clock when it gave one.
double SecondsSinceProcessStart() {
    if (const char* t0 = std::getenv("RINGFALL_BENCH_T0_NS")) {
        const double startSec = static_cast<double>(std::strtoll(t0, nullptr, 10)) * 1e-9;
        if (startSec > 0.0) return ClockSec(CLOCK_REALTIME) - startSec;
    }
    // Field 22 of /proc/self/stat: start time in clock ticks after boot; the command name
    // in field 2 may hold spaces, so count from the closing parenthesis.
    std::ifstream stat("/proc/self/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const size_t close = text.rfind(')');
    if (close == std::string::npos) return -1.0;
    const char* p = text.c_str() + close + 2;
    for (int field = 3; field < 22 && *p; ++field) {
        p = std::strchr(p, ' ');
        if (!p) return -1.0;
        ++p;
    }
    const double ticks = std::strtod(p, nullptr);
    return ClockSec(CLOCK_BOOTTIME) - ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

}  // namespace

int main(int argc, char** argv) {
    BaselineOptions options;
    if (const int parsed = Parse(argc, argv, options)) return parsed == 1 ? 0 : 2;

    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "ringfall_baseline: cannot start SDL video: %s\n", SDL_GetError());
        return 1;
    }
    // The game's window and context: portrait, GL ES 3.0, 8-bit colour, 24-bit depth.
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "Portrait PortraitUpsideDown");
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_Window* window = SDL_CreateWindow("Ringfall baseline", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          options.width, options.height, SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        std::fprintf(stderr, "ringfall_baseline: cannot create the window: %s\n", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        std::fprintf(stderr, "ringfall_baseline: cannot create an OpenGL ES 3.0 context: %s\n", SDL_GetError());
        SDL_DestroyWindow(window);
        SDL_Quit();
        return 1;
    }
    // Swap-interval calls fail on some servers (Xvfb); the frames are then simply unpaced.
    SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);

    int drawableWidth = 0, drawableHeight = 0;
    SDL_GL_GetDrawableSize(window, &drawableWidth, &drawableHeight);
    glViewport(0, 0, drawableWidth, drawableHeight);

    long long frames = 0;
    double firstFrameSinceStartSec = 0.0;
    Uint64 firstFrameCounter = 0;
    Uint64 lastFrameCounter = 0;
    bool running = true;
    while (running) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (event.type == SDL_QUIT) running = false;
            if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE) running = false;
        }
        const float shade = static_cast<float>(frames % 256) / 255.0f;
        glClearColor(0.1f, 0.1f + 0.2f * shade, 0.2f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        SDL_GL_SwapWindow(window);
        lastFrameCounter = SDL_GetPerformanceCounter();
        if (++frames == 1) {
            firstFrameSinceStartSec = SecondsSinceProcessStart();
            firstFrameCounter = lastFrameCounter;
        }
        if (options.maxFrames > 0 && frames >= options.maxFrames) running = false;
    }

    if (options.report) {
        const double spanSec = static_cast<double>(lastFrameCounter - firstFrameCounter) /
                               static_cast<double>(SDL_GetPerformanceFrequency());
        const double fps = frames > 1 && spanSec > 0.0 ? static_cast<double>(frames - 1) / spanSec : 0.0;
        std::printf("startup_s=%.4f\nframes=%lld\nfps=%.1f\nsize=%dx%d\nvideo=%s\ngl=%s\n", firstFrameSinceStartSec,
                    frames, fps, drawableWidth, drawableHeight, SDL_GetCurrentVideoDriver(),
                    reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    }
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
