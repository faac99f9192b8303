// The bare SDL2 + OpenGL ES 3 program the game is measured against: the same window and
// context as the game's, presenting cleared frames and nothing else; with --lit it also draws
// one turning lit mesh (a torus of 2 304 triangles across about two thirds of the width) through one shader,
// the smallest program a player would compare a 3D game with.
#include <GLES3/gl3.h>
#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

// The defaults stand unless Parse overwrites them; main treats a maxFrames that isn't positive as
// no limit.
struct BaselineOptions {
    int width = 540;
    int height = 960;
    bool vsync = true;
    long long maxFrames = -1;  // -1: until the window is closed
    bool report = false;
    bool lit = false;
};

const char* HELP =
    "usage: ringfall_baseline [options]\n"
    "  --size WxH     window size in pixels (default 540x960, portrait)\n"
    "  --no-vsync     present as fast as the driver allows\n"
    "  --frames N     exit after N presented frames\n"
    "  --lit          also draw a turning lit mesh through one shader\n"
    "  --report       print startup_s (process start to first presented frame) and fps\n"
    "                 (frames after the first over the time they took) when it exits\n"
    "Process start is RINGFALL_BENCH_T0_NS (CLOCK_REALTIME nanoseconds, set by the launcher)\n"
    "when set, otherwise the kernel's start time of the process (10 ms resolution).\n";

// The trailing %c detects leftover text: "540x960" converts two items and passes, "540x960px"
// converts three and "540" only one, so both fail. Width and height may already be overwritten on
// failure, so the caller must not go on with them.
bool ParseSize(const char* text, int& width, int& height) {
    char tail = 0;
    return std::sscanf(text, "%dx%d%c", &width, &height, &tail) == 2 && width > 0 && height > 0;
}

// 0 on success, 1 to exit cleanly (help), 2 on a bad command line.
int Parse(int argc, char** argv, BaselineOptions& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option that needs a value but comes last matches no branch that takes one, and ends
        // up reported as unknown.
        const bool hasValue = i + 1 < argc;
        if (arg == "--help" || arg == "-h") {
            std::fputs(HELP, stdout);
            return 1;
        } else if (arg == "--no-vsync") {
            o.vsync = false;
        } else if (arg == "--lit") {
            o.lit = true;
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
            // *end rejects trailing characters such as "10x"; an empty argument parses as 0 and is
            // caught by the lower bound.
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
    // A value that is missing, not a number or zero leaves startSec at 0 or unset, and the
    // kernel's record is used instead.
    if (const char* t0 = std::getenv("RINGFALL_BENCH_T0_NS")) {
        const double startSec = static_cast<double>(std::strtoll(t0, nullptr, 10)) * 1e-9;
        if (startSec > 0.0) return ClockSec(CLOCK_REALTIME) - startSec;
    }
    // Field 22 of /proc/self/stat: start time in clock ticks after boot; the command name
    // in field 2 may hold spaces, so count from the closing parenthesis.
    std::ifstream stat("/proc/self/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The last ')' is searched for, since the command name may itself contain parentheses.
    const size_t close = text.rfind(')');
    if (close == std::string::npos) return -1.0;
    // Skips the parenthesis and the space after it, so for "123 (my app) S 1 ..." p points at "S",
    // which is field 3.
    const char* p = text.c_str() + close + 2;
    // Each pass moves p to the start of the next field, so after 19 passes from field 3 it stands
    // on field 22.
    for (int field = 3; field < 22 && *p; ++field) {
        p = std::strchr(p, ' ');
        if (!p) return -1.0;
        ++p;
    }
    const double ticks = std::strtod(p, nullptr);
    // The boot-time clock counts from boot as the ticks do, so the two can be subtracted. At 100
    // ticks a second, 123456 ticks are a start 1234.56 s after boot.
    return ClockSec(CLOCK_BOOTTIME) - ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// The #version line has to come first in the source, so it follows the opening parenthesis
// directly. mat3(uModel) is enough for the normals because Draw passes a pure rotation; a model
// matrix with uneven scale would need the inverse transpose. The eye at z = 3 must agree with the
// offset folded into Draw's projection matrix.
const char* LIT_VERTEX = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat4 uViewProjection;
out vec3 vNormal;
out vec3 vToEye;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vNormal = mat3(uModel) * aNormal;
    vToEye = vec3(0.0, 0.0, 3.0) - world.xyz;
    gl_Position = uViewProjection * world;
}
)";

const char* LIT_FRAGMENT = R"(#version 300 es
precision highp float;
in vec3 vNormal;
in vec3 vToEye;
out vec4 fragColor;
void main() {
    vec3 n = normalize(vNormal);
    vec3 toLight = normalize(vec3(0.4, 0.8, 0.6));
    float diffuse = max(dot(n, toLight), 0.0);
    float highlight = pow(max(dot(n, normalize(toLight + normalize(vToEye))), 0.0), 32.0);
    fragColor = vec4(vec3(0.95, 0.45, 0.3) * (0.3 + 0.7 * diffuse) + vec3(0.5 * highlight), 1.0);
}
)";

// A compile error is printed but doesn't stop the program: the shader name is returned either way.
GLuint Compile(GLenum kind, const char* source) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        std::fprintf(stderr, "ringfall_baseline: shader: %s\n", log);
    }
    return shader;
}

// A torus round the z axis: position and normal per vertex, and its triangle indices.
struct LitMesh {
    // Build fills these in and Draw only reads them, so Build has to run first, with the GL
    // context current. There is no destructor; the GL objects last until main deletes the context.
    GLuint program = 0, vao = 0, vbo = 0, ibo = 0;
    GLint model = -1, viewProjection = -1;
    GLsizei indexCount = 0;

    void Build() {
        // 48 * 24 quads of two triangles give 2304 triangles and 6912 indices. The outer radius is
        // 0.35 + 0.15 = 0.5 and the hole's radius 0.2.
        constexpr int RING = 48, TUBE = 24;
        constexpr float MAJOR = 0.35f, MINOR = 0.15f, TAU = 6.2831853f;
        std::vector<float> vertices;
        std::vector<GLuint> indices;
        // Both loops include their end value, repeating the first row at the seam, so there are 49
        // * 25 = 1225 vertices and the index loops need no wrap-around.
        for (int i = 0; i <= RING; ++i) {
            const float u = TAU * static_cast<float>(i) / RING;
            for (int j = 0; j <= TUBE; ++j) {
                const float v = TAU * static_cast<float>(j) / TUBE;
                // The unit normal also gives the position: a point on the circle of radius MAJOR,
                // moved MINOR along the normal.
                const float nx = std::cos(v) * std::cos(u), ny = std::cos(v) * std::sin(u), nz = std::sin(v);
                vertices.insert(vertices.end(), {MAJOR * std::cos(u) + MINOR * nx, MAJOR * std::sin(u) + MINOR * ny,
                                                 MINOR * nz, nx, ny, nz});
            }
        }
        for (int i = 0; i < RING; ++i)
            for (int j = 0; j < TUBE; ++j) {
                // a and b are the same tube step on neighbouring ring steps: for i = 0, j = 0 they
                // are 0 and 25, giving triangles (0, 25, 1) and (1, 25, 26). Both run
                // counterclockwise seen from outside, which back-face culling relies on.
                const GLuint a = i * (TUBE + 1) + j, b = a + TUBE + 1;
                indices.insert(indices.end(), {a, b, a + 1, a + 1, b, b + 1});
            }
        indexCount = static_cast<GLsizei>(indices.size());
        program = glCreateProgram();
        glAttachShader(program, Compile(GL_VERTEX_SHADER, LIT_VERTEX));
        glAttachShader(program, Compile(GL_FRAGMENT_SHADER, LIT_FRAGMENT));
        glLinkProgram(program);
        model = glGetUniformLocation(program, "uModel");
        viewProjection = glGetUniformLocation(program, "uViewProjection");
        glGenVertexArrays(1, &vao);
        glGenBuffers(1, &vbo);
        glGenBuffers(1, &ibo);
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(),
                     GL_STATIC_DRAW);
        // The vertex array records this binding because it is bound now; that is why Draw needs to
        // bind only the vertex array.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLuint)), indices.data(),
                     GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        // Each vertex is six floats, 24 bytes: the position at byte 0 and the normal at byte 12.
        // The locations 0 and 1 must match the layout qualifiers in LIT_VERTEX.
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float),
                              reinterpret_cast<const void*>(3 * sizeof(float)));
        glBindVertexArray(0);
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_CULL_FACE);
    }

    // Column-major matrices: a turn about two axes, and a perspective looking down -z from z = 3.
    void Draw(long long frame, float aspect) const {
        // The angles come from the frame number, not from a clock, so frame 100 is turned by 2.0
        // and 1.3 radians in every run, however fast it presents.
        const float a = 0.02f * static_cast<float>(frame), b = 0.013f * static_cast<float>(frame);
        const float ca = std::cos(a), sa = std::sin(a), cb = std::cos(b), sb = std::sin(b);
        // Turns by a about z first, then by b about x; each group of four values is one column.
        const float turn[16] = {ca, sa * cb, sa * sb, 0, -sa, ca * cb, ca * sb, 0, 0, -sb, cb, 0, 0, 0, 0, 1};
        // A vertical field of view of 0.9 radians makes f about 2.07.
        const float f = 1.0f / std::tan(0.5f * 0.9f), near = 0.1f, far = 10.0f;
        // The perspective is already multiplied by a move of -3 along z, which is where the last
        // column's extra terms come from. The resulting w is 3 - z, the distance in front of the
        // eye. With aspect 540 / 960 = 0.5625, the mesh's edge at x = 0.5, z = 0 lands at 0.5 *
        // 2.07 / 0.5625 / 3, about 0.61 of the half width.
        const float projection[16] = {f / aspect,
                                      0,
                                      0,
                                      0,
                                      0,
                                      f,
                                      0,
                                      0,
                                      0,
                                      0,
                                      (far + near) / (near - far),
                                      -1,
                                      0,
                                      0,
                                      2 * far * near / (near - far) - 3.0f * (far + near) / (near - far),
                                      3.0f};
        glUseProgram(program);
        glUniformMatrix4fv(model, 1, GL_FALSE, turn);
        glUniformMatrix4fv(viewProjection, 1, GL_FALSE, projection);
        glBindVertexArray(vao);
        glDrawElements(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT, nullptr);
        glBindVertexArray(0);
    }
};

}  // namespace

int main(int argc, char** argv) {
    BaselineOptions options;
    // Runs before SDL starts, so the help text and command-line errors need no display.
    if (const int parsed = Parse(argc, argv, options)) return parsed == 1 ? 0 : 2;

    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "ringfall_baseline: cannot start SDL video: %s\n", SDL_GetError());
        return 1;
    }
    // The game's window and context: portrait, GL ES 3.0, 8-bit colour, 24-bit depth.
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "Portrait PortraitUpsideDown");
    // These attributes must be set before SDL_CreateWindow, which uses them to choose the window's
    // pixel format.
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

    // On a high-DPI display the drawable can have more pixels than the requested window size, so
    // the viewport and aspect use this one. It is read once, as the window isn't created
    // resizable.
    int drawableWidth = 0, drawableHeight = 0;
    SDL_GL_GetDrawableSize(window, &drawableWidth, &drawableHeight);
    glViewport(0, 0, drawableWidth, drawableHeight);
    LitMesh mesh;
    if (options.lit) mesh.Build();

    long long frames = 0;
    double firstFrameSinceStartSec = 0.0;
    Uint64 firstFrameCounter = 0;
    Uint64 lastFrameCounter = 0;
    bool running = true;
    // The flag is tested only here, so a frame during which quit arrives is still drawn, presented
    // and counted.
    while (running) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (event.type == SDL_QUIT) running = false;
            if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE) running = false;
        }
        // The green channel climbs from 0.1 to 0.3 over 256 frames and then starts again; in 8-bit
        // colour that is one step about every five frames.
        const float shade = static_cast<float>(frames % 256) / 255.0f;
        glClearColor(0.1f, 0.1f + 0.2f * shade, 0.2f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        if (options.lit) mesh.Draw(frames, static_cast<float>(drawableWidth) / static_cast<float>(drawableHeight));
        SDL_GL_SwapWindow(window);
        lastFrameCounter = SDL_GetPerformanceCounter();
        // The swap has returned by now, so startup includes presenting the first frame. The same
        // counter reading opens the fps span, which keeps startup work out of the frame rate.
        if (++frames == 1) {
            firstFrameSinceStartSec = SecondsSinceProcessStart();
            firstFrameCounter = lastFrameCounter;
        }
        if (options.maxFrames > 0 && frames >= options.maxFrames) running = false;
    }

    if (options.report) {
        // N frames enclose N - 1 intervals: 601 frames with 10 s between the first and last swap
        // give 600 / 10 = 60 fps. With fewer than two frames there is no interval and fps is
        // reported as 0.
        const double spanSec = static_cast<double>(lastFrameCounter - firstFrameCounter) /
                               static_cast<double>(SDL_GetPerformanceFrequency());
        const double fps = frames > 1 && spanSec > 0.0 ? static_cast<double>(frames - 1) / spanSec : 0.0;
        // Printed before the teardown below, because glGetString needs the current context and the
        // video driver's name needs SDL's video subsystem running.
        std::printf("startup_s=%.4f\nframes=%lld\nfps=%.1f\nsize=%dx%d\nvideo=%s\ngl=%s\n", firstFrameSinceStartSec,
                    frames, fps, drawableWidth, drawableHeight, SDL_GetCurrentVideoDriver(),
                    reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    }
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
