#include "engine/backend/sdl/GlRenderer.h"

#include <GLES3/gl3.h>
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>

#include <stb/stb_image_write.h>

#include "engine/backend/sdl/GlContextLoan.h"
#include "engine/backend/sdl/GlInstanceBuffer.h"
#include "engine/backend/sdl/GlMeshCache.h"
#include "engine/backend/sdl/GlShaderProgram.h"
#include "engine/backend/sdl/GlTextureCache.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/effects/EffectsSystem.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/effects/TrailRenderer.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {

// The mesh shader is built in four variants (LIGHTING, TEXTURED on or off): on the software
// rasterizer a fragment pays for every instruction of both sides of a branch, so unlit and
// untextured draws get shaders without the lighting and without the fetch from the white
// fallback texture. Diffuse light and the half vector are worked out per vertex (exact on the
// flat faces, and the curved ones turn by a few degrees a slice); the fragment keeps the
// highlight, which a vertex cannot carry across a wide face.
const char* LIT_VERTEX = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
// Per instance: one mesh renderer's model and normal matrices and colour.
layout(location = 4) in mat4 aModel;
layout(location = 8) in mat3 aNormalMatrix;
layout(location = 11) in vec4 aInstanceColor;
uniform mat4 uViewProjection;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPosition;
#ifdef TEXTURED
out vec2 vUv;
#endif
out vec4 vColor;
#ifdef LIGHTING
out vec3 vNormal;
out vec3 vHalfway;
#endif
void main() {
    vec4 world = aModel * vec4(aPosition, 1.0);
    vColor = aInstanceColor * aColor;
#ifdef LIGHTING
    vec3 n = normalize(aNormalMatrix * aNormal);
    vNormal = n;
    // The colour arrives lit: (texel * colour) * light is texel * (colour * light).
    vColor.rgb *= uAmbient + uLightColor * max(dot(n, uToLight), 0.0);
    vHalfway = normalize(uToLight + normalize(uCameraPosition - world.xyz));
#endif
#ifdef TEXTURED
    vUv = aUv;
#endif
    gl_Position = uViewProjection * world;
}
)";

const char* LIT_FRAGMENT = R"(
#ifdef TEXTURED
in vec2 vUv;
#endif
in vec4 vColor;
#ifdef LIGHTING
in vec3 vNormal;
in vec3 vHalfway;
#endif
uniform sampler2D uTexture;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform float uSpecular;
out vec4 fragColor;
void main() {
#ifdef TEXTURED
    vec4 base = vColor * texture(uTexture, vUv);
#else
    vec4 base = vColor;
#endif
#ifdef LIGHTING
    vec3 n = normalize(vNormal);
    // The 32nd power by squaring: pow() is a log and an exp per fragment in software.
    float h = max(dot(n, normalize(vHalfway)), 0.0);
    h *= h;
    h *= h;
    h *= h;
    h *= h;
    h *= h;
    float highlight = dot(n, uToLight) > 0.0 ? uSpecular * h : 0.0;
    fragColor = vec4(base.rgb + uLightColor * highlight, base.a);
#else
    fragColor = base;
#endif
#ifdef OVERLAY
    fragColor.rgb = Overlaid(fragColor.rgb);
#endif
}
)";

// The camera's overlay as two uniform mixes of a world fragment's colour: the wash, then the
// vignette's strength in the middle. A blended fragment mixed before blending gives what mixing
// the blend would (the mix is the same affine map of every colour it touches), so this is the
// picture of two full-screen layers at the cost of a few instructions. What the vignette adds
// towards the edges is drawn over the world as a pass of its own (DrawVignetteEdge): worked out
// per fragment (a radius and a curve) it cost the software rasterizer about 10 ms of CPU a
// frame, more than twice that untextured layer.
const char* OVERLAY_FRAGMENT = R"(
uniform vec4 uWash;      // rgb, amount
uniform vec4 uVignette;  // rgb, amount in the middle
vec3 Overlaid(vec3 color) { return mix(mix(color, uWash.rgb, uWash.a), uVignette.rgb, uVignette.a); }
)";

// Which parts of a shader a variant has.
struct ShaderSwitches {
    bool lighting = false, textured = false, overlay = false;
};

// The source of one variant of a shader stage: the version line, its switches, for a fragment
// stage its precision and the overlay's mixes, then the body.
std::string ShaderSource(const char* body, ShaderSwitches switches, const char* fragmentPrecision = nullptr) {
    std::string source = "#version 300 es\n";
    if (switches.lighting) source += "#define LIGHTING\n";
    if (switches.textured) source += "#define TEXTURED\n";
    if (switches.overlay) source += "#define OVERLAY\n";
    if (fragmentPrecision) source += std::string("precision ") + fragmentPrecision + " float;\n";
    if (switches.overlay && fragmentPrecision) source += OVERLAY_FRAGMENT;
    return source + body;
}

const char* SPRITE_VERTEX = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uViewProjection;
uniform vec4 uUvTransform;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = vec2(uUvTransform.x + aUv.x * uUvTransform.y, uUvTransform.z + aUv.y * uUvTransform.w);
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// Textured, and a variant without the texture for the UI's solid batches: a large solid quad
// (a veil over the whole screen) then costs no texel fetch per fragment.
const char* SPRITE_FRAGMENT = R"(
in vec2 vUv;
in vec4 vColor;
uniform vec4 uTint;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
#ifdef TEXTURED
    fragColor = vColor * uTint * texture(uTexture, vUv);
#else
    fragColor = vColor * uTint;
#endif
#ifdef OVERLAY
    fragColor.rgb = Overlaid(fragColor.rgb);
#endif
}
)";

constexpr long long SWEEP_EVERY_FRAMES = 300;
// GPU copies of meshes and textures nobody drew for this long are freed (their owners may be gone).
constexpr long long MAX_IDLE_FRAMES = 1800;
constexpr int FLOATS_PER_SPRITE_VERTEX = 9;  // position 3, uv 2, colour 4
// The grid the vignette's edge is drawn on, over the view: fine enough that its strength,
// interpolated across a cell, follows the curve.
constexpr int VIGNETTE_COLUMNS = 12;
constexpr int VIGNETTE_ROWS = 20;

struct DrawItem {
    const MeshRenderer* renderer;
    const Mesh* mesh;
    const Material* material;
    const Texture2D* texture;
    const glm::mat4* model;
    float depth;
};

// Items of one mesh, material and texture draw as one instanced run.
bool SameRun(const DrawItem& a, const DrawItem& b) {
    return a.mesh == b.mesh && a.material == b.material && a.texture == b.texture;
}

struct SpriteRange {
    GLuint texture;
    Color tint;
    GLsizei firstIndex;
    GLsizei indexCount;
    bool onTop = false;  // drawn without the depth test
};

// A vertex array over one streaming vertex buffer and one index buffer.
struct StreamBuffers {
    GLuint vao = 0, vbo = 0, ibo = 0;

    void Create(bool uiLayout) {
        glGenVertexArrays(1, &vao);
        glGenBuffers(1, &vbo);
        glGenBuffers(1, &ibo);
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
        if (uiLayout) {
            const GLsizei stride = sizeof(UiVertex);
            glEnableVertexAttribArray(GlMeshCache::POSITION);
            glVertexAttribPointer(GlMeshCache::POSITION, 2, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<const void*>(offsetof(UiVertex, position)));
            glEnableVertexAttribArray(GlMeshCache::UV);
            glVertexAttribPointer(GlMeshCache::UV, 2, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<const void*>(offsetof(UiVertex, uv)));
            glEnableVertexAttribArray(GlMeshCache::COLOR);
            glVertexAttribPointer(GlMeshCache::COLOR, 4, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<const void*>(offsetof(UiVertex, color)));
        } else {
            const GLsizei stride = FLOATS_PER_SPRITE_VERTEX * sizeof(float);
            glEnableVertexAttribArray(GlMeshCache::POSITION);
            glVertexAttribPointer(GlMeshCache::POSITION, 3, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<const void*>(0));
            glEnableVertexAttribArray(GlMeshCache::UV);
            glVertexAttribPointer(GlMeshCache::UV, 2, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<const void*>(3 * sizeof(float)));
            glEnableVertexAttribArray(GlMeshCache::COLOR);
            glVertexAttribPointer(GlMeshCache::COLOR, 4, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<const void*>(5 * sizeof(float)));
        }
        glBindVertexArray(0);
    }
    void Release() {
        if (vao) glDeleteVertexArrays(1, &vao);
        if (vbo) glDeleteBuffers(1, &vbo);
        if (ibo) glDeleteBuffers(1, &ibo);
        vao = vbo = ibo = 0;
    }
    void Forget() { vao = vbo = ibo = 0; }
};

void PushSpriteVertex(std::vector<float>& out, const glm::vec3& p, float u, float v, const Color& c) {
    out.insert(out.end(), {p.x, p.y, p.z, u, v, c.r, c.g, c.b, c.a});
}

// Outside the view when every corner lies beyond one of the clip planes.
bool OutsideFrustum(const Bounds& local, const glm::mat4& modelViewProjection) {
    int outside[6] = {0, 0, 0, 0, 0, 0};
    for (int i = 0; i < 8; ++i) {
        const glm::vec4 c =
            modelViewProjection * glm::vec4((i & 1) ? local.max.x : local.min.x, (i & 2) ? local.max.y : local.min.y,
                                            (i & 4) ? local.max.z : local.min.z, 1.0f);
        outside[0] += c.x < -c.w;
        outside[1] += c.x > c.w;
        outside[2] += c.y < -c.w;
        outside[3] += c.y > c.w;
        outside[4] += c.z < -c.w;
        outside[5] += c.z > c.w;
    }
    for (int n : outside)
        if (n == 8) return true;
    return false;
}

std::shared_ptr<Texture2D> MakeSoftDisc() {
    constexpr int SIZE = 32;
    auto disc = std::make_shared<Texture2D>(SIZE, SIZE, "ParticleDisc");
    disc->SetWrapMode(TextureWrapMode::Clamp);
    for (int y = 0; y < SIZE; ++y)
        for (int x = 0; x < SIZE; ++x) {
            const float dx = (x + 0.5f) / SIZE * 2.0f - 1.0f, dy = (y + 0.5f) / SIZE * 2.0f - 1.0f;
            const float d = std::sqrt(dx * dx + dy * dy);
            const float a = std::clamp((1.0f - d) * 3.0f, 0.0f, 1.0f);
            disc->SetPixel(x, y, {1.0f, 1.0f, 1.0f, a});
        }
    return disc;
}

// The fixed-function states the frame draws in, one setter each, so that the warm-up sets
// exactly what the frame does.
// The view mirrors z (the camera looks along its +Z), so outward faces wind clockwise on screen.
void UseOpaqueState() {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

// Meshes drawn in front: after the opaque scene, passing the depth test wherever they are and
// leaving their own depth, so the effects drawn later still hide behind them.
void UseInFrontState() { glDepthFunc(GL_ALWAYS); }
void EndInFrontState() { glDepthFunc(GL_LEQUAL); }

void UseTransparentState() {
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
}

// Trails and particles: transparent, seen from both sides.
void UseEffectsState() { glDisable(GL_CULL_FACE); }

void UseUiState() {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

void AppendPng(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

struct GlRenderer::Impl {
    bool ready = false;
    bool failed = false;
    bool isSuspended = false;
    bool dropCaches = false;  // low memory arrived while suspended
    long long frame = 0;
    FrameStats stats;

    // The camera's overlay as its shaders take it, worked out once a frame.
    struct OverlayValues {
        glm::vec4 wash{0.0f}, vignette{0.0f};
    };
    struct OverlayUniforms {
        GLint wash = -1, vignette = -1;
        void Find(const GlShaderProgram& program);
        void Set(const OverlayValues& values) const;
    };
    // Mesh shader variants, indexed by LitVariant(lighting, textured, overlay), all built at
    // start: compiled later, after the compiler has let its built-in functions go, they would
    // bring those back while the scene is loaded (about 5 MiB more at the peak, against about
    // 3 ms more before the first frame).
    struct LitProgram {
        GlShaderProgram program;
        GLint viewProjection, texture, toLight, lightColor, ambient, cameraPosition, specular;
        OverlayUniforms overlay;
    };
    static constexpr int LIT_VARIANTS = 8;
    static constexpr int OVERLAID = 4;
    static int LitVariant(bool lighting, bool textured, bool overlay = false) {
        return (lighting ? 1 : 0) | (textured ? 2 : 0) | (overlay ? OVERLAID : 0);
    }
    LitProgram lit[LIT_VARIANTS];
    // The textured sprite program of the UI and of particles and trails, and its overlaid
    // variant for the world's; the untextured one draws the UI's solid batches.
    struct SpriteProgram {
        GlShaderProgram program;
        GLint viewProjection, uvTransform, tint, texture;
        OverlayUniforms overlay;
    };
    SpriteProgram sprite, overlaidSprite;
    GlShaderProgram solidSprite;
    struct {
        GLint viewProjection, tint;
    } solidUniforms{};
    // The overlay of the pass being drawn; `overlaid` when it shows.
    bool overlaid = false;
    OverlayValues overlay;

    GlMeshCache meshes;
    GlInstanceBuffer instances;
    GlTextureCache textures;
    StreamBuffers particleBuffers, trailBuffers, uiBuffers;
    GLsizei particleQuadCapacity = 0;

    Material defaultMaterial{"Default"};
    std::shared_ptr<Texture2D> softDisc;

    std::vector<DrawItem> opaque, inFront, transparent, runOrdered;
    struct Run {
        size_t first, end;
    };
    std::vector<Run> runs;
    std::vector<float> spriteVertices;
    std::vector<std::uint32_t> trailIndices;
    std::vector<std::uint32_t> quadIndices;
    std::vector<SpriteRange> ranges;
    std::vector<UiVertex> vignetteVertices;
    std::vector<std::uint32_t> vignetteIndices;
    std::vector<std::string> pendingScreenshots;

    bool Init();
    // The next draw of the warm-up, if any is left: before the frame's clear.
    void WarmUpStep();
    struct WarmUpKit;
    std::unique_ptr<WarmUpKit> warmUpKit;
    // Read by the thread the context is lent to, set on this one before.
    int warmUpNext = 0;
    int warmUpWidth = 1, warmUpHeight = 1;
    long long warmUpFrame = 0;
    // The kit made, and the window's size and the frame taken for the steps to come.
    void PrepareWarmUp();
    // Draws the warm-up's step `index` in a corner of the window and clears that corner again.
    void DrawWarmUp(int index);
    // While what the first scene draws is still to build, a worker builds it whenever this
    // thread has other work before its next GL call.
    GlContextLoan loan;
    void LendIdleContext();
    // False when the last frame drew nothing and is not to be presented.
    bool drewFrame = true;
    void Release(bool deleteObjects);
    bool BuildLit(int variant);
    bool BuildSprite(SpriteProgram& program, bool overlaid);
    // The sprite program of particles and trails, with the overlay or without.
    SpriteProgram& WorldSprite(bool withOverlay) { return withOverlay ? overlaidSprite : sprite; }
    // Which renderers a scene pass draws: all of them in the view, or only the backdrops
    // across the whole window first, when the window is wider than the view.
    enum class ScenePass { View, WindowBackdrop };
    void PrepareOverlay(const Camera& camera);
    // What the camera's vignette adds towards the edges, over the view's world.
    void DrawVignetteEdge(const Camera& camera);
    void Render();
    void DrawScene(const Camera& camera, ScenePass pass);
    void OrderRunsNearFirst();
    void DrawMeshes(const std::vector<DrawItem>& items, const Camera& camera, const glm::mat4& viewProjection);
    void DrawParticles(const Camera& camera, const glm::mat4& viewProjection);
    void DrawTrails(const Camera& camera, const glm::mat4& viewProjection);
    void DrawSpriteRanges(StreamBuffers& buffers, const glm::mat4& viewProjection,
                          const std::vector<std::uint32_t>* indices);
    void DrawUi();
    void EnsureQuadIndices(GLsizei quads);
    GLuint TextureOr(const Texture2D* texture, const Texture2D& fallback);
};

void GlRenderer::Impl::OverlayUniforms::Find(const GlShaderProgram& program) {
    wash = program.Uniform("uWash");
    vignette = program.Uniform("uVignette");
}

void GlRenderer::Impl::OverlayUniforms::Set(const OverlayValues& values) const {
    glUniform4fv(wash, 1, glm::value_ptr(values.wash));
    glUniform4fv(vignette, 1, glm::value_ptr(values.vignette));
}

// A uniform a variant does not use has no location (-1), and setting it does nothing.
bool GlRenderer::Impl::BuildLit(int variant) {
    const ShaderSwitches on{(variant & 1) != 0, (variant & 2) != 0, (variant & OVERLAID) != 0};
    const std::string name =
        std::string(on.lighting ? "lit" : "unlit") + (on.textured ? " textured" : "") + (on.overlay ? " overlaid" : "");
    LitProgram& p = lit[variant];
    if (!p.program.Build(name, ShaderSource(LIT_VERTEX, on).c_str(), ShaderSource(LIT_FRAGMENT, on, "highp").c_str()))
        return false;
    const GlShaderProgram& g = p.program;
    p.viewProjection = g.Uniform("uViewProjection");
    p.texture = g.Uniform("uTexture");
    p.toLight = g.Uniform("uToLight");
    p.lightColor = g.Uniform("uLightColor");
    p.ambient = g.Uniform("uAmbient");
    p.cameraPosition = g.Uniform("uCameraPosition");
    p.specular = g.Uniform("uSpecular");
    p.overlay.Find(g);
    return true;
}

bool GlRenderer::Impl::BuildSprite(SpriteProgram& p, bool overlaid) {
    const ShaderSwitches on{false, true, overlaid};
    if (!p.program.Build(overlaid ? "sprite overlaid" : "sprite", ShaderSource(SPRITE_VERTEX, on).c_str(),
                         ShaderSource(SPRITE_FRAGMENT, on, "mediump").c_str()))
        return false;
    const GlShaderProgram& g = p.program;
    p.viewProjection = g.Uniform("uViewProjection");
    p.uvTransform = g.Uniform("uUvTransform");
    p.tint = g.Uniform("uTint");
    p.texture = g.Uniform("uTexture");
    p.overlay.Find(g);
    return true;
}

// The overlay's uniform part for the shaders.
void GlRenderer::Impl::PrepareOverlay(const Camera& camera) {
    const ScreenOverlay& o = camera.overlay();
    overlaid = o.shown();
    if (!overlaid) return;
    overlay.wash = {o.wash.r, o.wash.g, o.wash.b, std::clamp(o.wash.a, 0.0f, 1.0f)};
    const Color& v = o.vignette.color;
    overlay.vignette = {v.r, v.g, v.b, o.VignetteFloor()};
}

bool GlRenderer::Impl::Init() {
    if (ready) return true;
    if (failed) return false;
    bool built = BuildSprite(sprite, false) && BuildSprite(overlaidSprite, true) &&
                 solidSprite.Build("solid sprite", ShaderSource(SPRITE_VERTEX, {}).c_str(),
                                   ShaderSource(SPRITE_FRAGMENT, {}, "mediump").c_str());
    for (int v = 0; v < LIT_VARIANTS && built; ++v) built = BuildLit(v);
    if (!built) {
        // Logged by the program; drawing nothing beats drawing garbage every frame.
        failed = true;
        for (LitProgram& p : lit) p.program.Release();
        sprite.program.Release();
        overlaidSprite.program.Release();
        solidSprite.Release();
        return false;
    }
    // Every program is built: the compiler's resources (Mesa keeps several MB of built-in
    // functions) can go. A later compile would simply bring them back.
    glReleaseShaderCompiler();
    solidUniforms = {solidSprite.Uniform("uViewProjection"), solidSprite.Uniform("uTint")};
    instances.Create();
    particleBuffers.Create(false);
    trailBuffers.Create(false);
    uiBuffers.Create(true);
    particleQuadCapacity = 0;
    if (!softDisc) softDisc = MakeSoftDisc();
    opaque.reserve(512);
    runOrdered.reserve(512);
    runs.reserve(64);
    instances.Reserve(512);
    transparent.reserve(64);
    inFront.reserve(8);
    spriteVertices.reserve(4096);
    vignetteVertices.reserve(VIGNETTE_COLUMNS * VIGNETTE_ROWS * 4);
    vignetteIndices.reserve(VIGNETTE_COLUMNS * VIGNETTE_ROWS * 6);
    trailIndices.reserve(2048);
    ranges.reserve(64);
    warmUpNext = 0;
    ready = true;
    return true;
}

// A software rasterizer (llvmpipe) builds the machine code of a program for each fixed-function
// state and kind of texture at the first draw that needs it, a few milliseconds each. What the
// first scene (the menu) draws is built first, by a worker the context is lent to while this
// thread has other work before its next GL call: the start of the game's sound and services,
// the first frame (it has nothing to show, so it is neither drawn nor presented, and the first
// scene loads at its end), then the next frame's update and the layout of its UI. The rest
// (play's effects, transparency, other kinds of texture) is built one triangle of a few pixels
// a frame from the third frame on, on the frame's own thread before its clear: by the time the
// player starts a run, every state play uses is built, and no frame waits for more than one.
// Each triangle's corner is cleared again at once. A GPU driver compiles at link time, and
// there all this costs a dozen tiny draws.
struct GlRenderer::Impl::WarmUpKit {
    Mesh triangle{"WarmUp"};
    // The kinds of texture the frame samples: a repeating one (ball skins), clamped ones of
    // power-of-two and other sizes (sprites, images), and a glyph page.
    Texture2D repeating{2, 2, "WarmUpRepeat"};
    Texture2D odd{3, 3, "WarmUpOdd"};
    GLuint glyphs = 0;

    WarmUpKit() {
        triangle.SetVertices({{-1.0f, -1.0f, 0.5f}, {-0.99f, -1.0f, 0.5f}, {-1.0f, -0.99f, 0.5f}});
        triangle.SetNormals({{0.0f, 0.0f, -1.0f}, {0.0f, 0.0f, -1.0f}, {0.0f, 0.0f, -1.0f}});
        triangle.SetUVs({{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}});
        triangle.SetColors({Color::White(), Color::White(), Color::White()});
        // Both windings: the frame culls one, and a culled triangle may never reach the shader.
        triangle.SetTriangles({0, 1, 2, 0, 2, 1});
        repeating.SetWrapMode(TextureWrapMode::Repeat);
        odd.SetWrapMode(TextureWrapMode::Clamp);
        glGenTextures(1, &glyphs);
        glBindTexture(GL_TEXTURE_2D, glyphs);
        GlTextureCache::SetUpGlyphPage();
        const std::uint8_t coverage[4] = {255, 255, 255, 255};
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, 2, 2, 0, GL_RED, GL_UNSIGNED_BYTE, coverage);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    }
    ~WarmUpKit() {
        if (glyphs) glDeleteTextures(1, &glyphs);
    }
};

namespace {

// The states of the frame, each set up as the frame reaches it.
enum class WarmUpState { Opaque, InFront, Transparent, Effects, EffectsOnTop, Ui };
enum class WarmUpTexture { Clamped, Repeating, Odd, Glyphs };
// A lit variant (0 to 7), or one of the sprite programs.
constexpr int SPRITE = -1, SOLID_SPRITE = -2, OVERLAID_SPRITE = -3;
struct WarmUpDraw {
    WarmUpState state;
    int program;
    WarmUpTexture texture;
};
// What the menu draws first (the steps its first frame would otherwise build), then what the
// start of play adds; then, with the overlay (a flash, the fire's vignette), what play draws
// under it.
constexpr WarmUpDraw WARM_UP[] = {
    {WarmUpState::Opaque, 0, WarmUpTexture::Clamped},
    {WarmUpState::Opaque, 1, WarmUpTexture::Clamped},
    {WarmUpState::Effects, SPRITE, WarmUpTexture::Clamped},
    {WarmUpState::Ui, SPRITE, WarmUpTexture::Clamped},
    {WarmUpState::Ui, SPRITE, WarmUpTexture::Odd},
    {WarmUpState::Ui, SPRITE, WarmUpTexture::Glyphs},
    {WarmUpState::Ui, SOLID_SPRITE, WarmUpTexture::Clamped},
    {WarmUpState::Opaque, 2, WarmUpTexture::Clamped},
    {WarmUpState::Opaque, 3, WarmUpTexture::Clamped},
    {WarmUpState::Opaque, 2, WarmUpTexture::Repeating},
    {WarmUpState::Opaque, 3, WarmUpTexture::Repeating},
    {WarmUpState::Transparent, 0, WarmUpTexture::Clamped},
    {WarmUpState::Transparent, 1, WarmUpTexture::Clamped},
    {WarmUpState::Transparent, 2, WarmUpTexture::Clamped},
    {WarmUpState::Transparent, 3, WarmUpTexture::Clamped},
    {WarmUpState::InFront, 1, WarmUpTexture::Clamped},
    {WarmUpState::InFront, 3, WarmUpTexture::Repeating},
    {WarmUpState::EffectsOnTop, SPRITE, WarmUpTexture::Clamped},
    // Under the overlay play draws the sky and the tower, the ball (its skin plain or
    // textured) and the effects; a transparent mesh is an unlit effect. Each variant built
    // keeps its machine code, so only these are.
    {WarmUpState::Opaque, 4, WarmUpTexture::Clamped},
    {WarmUpState::Opaque, 5, WarmUpTexture::Clamped},
    {WarmUpState::InFront, 5, WarmUpTexture::Clamped},
    {WarmUpState::InFront, 7, WarmUpTexture::Repeating},
    {WarmUpState::Transparent, 4, WarmUpTexture::Clamped},
    {WarmUpState::Transparent, 6, WarmUpTexture::Clamped},
    {WarmUpState::Effects, OVERLAID_SPRITE, WarmUpTexture::Clamped},
    {WarmUpState::EffectsOnTop, OVERLAID_SPRITE, WarmUpTexture::Clamped},
};
constexpr int WARM_UP_STEPS = static_cast<int>(std::size(WARM_UP));
// The menu's steps, at the head of the list.
constexpr int FIRST_SCENE_STEPS = 7;
constexpr int WARM_UP_FIRST_FRAME = 3;

}  // namespace

void GlRenderer::Impl::WarmUpStep() {
    if (warmUpNext >= WARM_UP_STEPS || frame < WARM_UP_FIRST_FRAME) return;
    PrepareWarmUp();
    DrawWarmUp(warmUpNext++);
    if (warmUpNext >= WARM_UP_STEPS) warmUpKit.reset();
}

void GlRenderer::Impl::PrepareWarmUp() {
    warmUpWidth = std::max(1, Screen::windowWidth());
    warmUpHeight = std::max(1, Screen::windowHeight());
    warmUpFrame = frame;
    if (warmUpKit) return;
    // Everything the steps draw with, made and uploaded at once: the later steps (and the
    // worker) allocate nothing and only find what is cached.
    warmUpKit = std::make_unique<WarmUpKit>();
    textures.Get(warmUpKit->repeating, frame);
    textures.Get(warmUpKit->odd, frame);
    textures.Get(*softDisc, frame);
    meshes.Get(warmUpKit->triangle, frame);
}

void GlRenderer::Impl::LendIdleContext() {
    if (!ready || isSuspended || !loan.canLend() || loan.lent()) return;
    if (warmUpNext >= FIRST_SCENE_STEPS) {
        loan.ReturnWorkersMemory();
        return;
    }
    PrepareWarmUp();
    loan.Lend([this] {
        DrawWarmUp(warmUpNext++);
        return warmUpNext < FIRST_SCENE_STEPS;
    });
}

void GlRenderer::Impl::DrawWarmUp(int index) {
    const GlMesh* gpu = meshes.Get(warmUpKit->triangle, warmUpFrame);
    if (!gpu) return;
    const WarmUpDraw& step = WARM_UP[index];
    GLuint texture = 0;
    switch (step.texture) {
        case WarmUpTexture::Clamped: texture = textures.Get(*softDisc, warmUpFrame); break;
        case WarmUpTexture::Repeating: texture = textures.Get(warmUpKit->repeating, warmUpFrame); break;
        case WarmUpTexture::Odd: texture = textures.Get(warmUpKit->odd, warmUpFrame); break;
        case WarmUpTexture::Glyphs: texture = warmUpKit->glyphs; break;
    }
    glViewport(0, 0, warmUpWidth, warmUpHeight);
    glActiveTexture(GL_TEXTURE0);
    // Each state as the frame has it when it gets there.
    const WarmUpState state = step.state;
    UseOpaqueState();
    if (state == WarmUpState::InFront) UseInFrontState();
    if (state == WarmUpState::Transparent || state == WarmUpState::Effects || state == WarmUpState::EffectsOnTop)
        UseTransparentState();
    if (state == WarmUpState::Effects || state == WarmUpState::EffectsOnTop) UseEffectsState();
    if (state == WarmUpState::EffectsOnTop) glDisable(GL_DEPTH_TEST);
    if (state == WarmUpState::Ui) UseUiState();
    const glm::mat4 identity(1.0f);
    // The overlay's uniforms stay clear: a variant is built by its state, not its values.
    const OverlayValues clear;
    glBindVertexArray(gpu->vao);
    glBindTexture(GL_TEXTURE_2D, texture);
    if (step.program >= 0) {
        LitProgram& p = lit[step.program];
        p.program.Use();
        glUniformMatrix4fv(p.viewProjection, 1, GL_FALSE, glm::value_ptr(identity));
        glUniform1i(p.texture, 0);
        p.overlay.Set(clear);
        instances.Clear();
        instances.Push(glm::mat4(1.0f), glm::mat3(1.0f), Color::White());
        instances.Upload();
        instances.Point(0);
        glDrawElementsInstanced(GL_TRIANGLES, gpu->indexCount, GL_UNSIGNED_INT, nullptr, 1);
        instances.Clear();
    } else if (step.program == SOLID_SPRITE) {
        solidSprite.Use();
        glUniformMatrix4fv(solidUniforms.viewProjection, 1, GL_FALSE, glm::value_ptr(identity));
        glUniform4f(solidUniforms.tint, 1.0f, 1.0f, 1.0f, 1.0f);
        glDrawElements(GL_TRIANGLES, gpu->indexCount, GL_UNSIGNED_INT, nullptr);
    } else {
        const SpriteProgram& p = step.program == OVERLAID_SPRITE ? WorldSprite(true) : sprite;
        p.program.Use();
        glUniformMatrix4fv(p.viewProjection, 1, GL_FALSE, glm::value_ptr(identity));
        glUniform4f(p.uvTransform, 0.0f, 1.0f, 0.0f, 1.0f);
        glUniform4f(p.tint, 1.0f, 1.0f, 1.0f, 1.0f);
        glUniform1i(p.texture, 0);
        p.overlay.Set(clear);
        glDrawElements(GL_TRIANGLES, gpu->indexCount, GL_UNSIGNED_INT, nullptr);
    }
    glBindVertexArray(0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    // The triangle's corner goes back to the colour the frame cleared with (the worker draws
    // into the first frame before its swap).
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, warmUpWidth / 200 + 2, warmUpHeight / 200 + 2);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
}

void GlRenderer::Impl::Release(bool deleteObjects) {
    loan.Reclaim();
    if (warmUpKit && !deleteObjects) warmUpKit->glyphs = 0;  // gone with the context
    warmUpKit.reset();
    if (deleteObjects) {
        for (LitProgram& p : lit) p.program.Release();
        sprite.program.Release();
        overlaidSprite.program.Release();
        solidSprite.Release();
        meshes.ReleaseAll();
        textures.ReleaseAll();
        instances.Release();
        particleBuffers.Release();
        trailBuffers.Release();
        uiBuffers.Release();
    } else {
        for (LitProgram& p : lit) p.program.Forget();
        sprite.program.Forget();
        overlaidSprite.program.Forget();
        solidSprite.Forget();
        meshes.ForgetAll();
        textures.ForgetAll();
        instances.Forget();
        particleBuffers.Forget();
        trailBuffers.Forget();
        uiBuffers.Forget();
    }
    particleQuadCapacity = 0;
    ready = false;
}

GLuint GlRenderer::Impl::TextureOr(const Texture2D* texture, const Texture2D& fallback) {
    GLuint handle = texture ? textures.Get(*texture, frame) : 0;
    if (!handle) handle = textures.Get(fallback, frame);
    return handle;
}

void GlRenderer::Impl::Render() {
    drewFrame = true;
    if (loan.lent() && !isSuspended && ready) {
        // The UI's layout makes no GL call: while the lent warm-up is still building, it goes first.
        UiSystem* ui = UiSystem::Current();
        if (ui) ui->EnsureBuilt();
        // A frame with nothing to show (the first one, before the first scene has loaded) is
        // neither drawn nor presented, and the worker builds on.
        if (!Camera::main() && (!ui || ui->drawList().empty()) && pendingScreenshots.empty()) {
            ++frame;
            stats = FrameStats{};
            drewFrame = false;
            return;
        }
    }
    loan.Reclaim();
    if (isSuspended || !Init()) return;
    if (dropCaches) {
        meshes.ReleaseAll();
        textures.ReleaseAll();
        dropCaches = false;
    }
    ++frame;
    stats = FrameStats{};
    const int width = Screen::windowWidth(), height = Screen::windowHeight();
    if (width <= 0 || height <= 0) return;
    WarmUpStep();
    // The clear and the backdrops cover the whole window; the scene and the UI draw in the view.
    glViewport(0, 0, width, height);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDisable(GL_SCISSOR_TEST);
    const ScreenRect view = Screen::view();

    const Camera* camera = Camera::main();
    if (!camera) {
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else {
        // The overlay as it lies on the middle of the view: the world drawn over the clear
        // colour has it mixed in, and so does the clear colour.
        const Color bg = camera->overlay().shown() ? camera->overlay().Over(camera->backgroundColor(), {0.0f, 0.0f})
                                                   : camera->backgroundColor();
        switch (camera->clearFlags()) {
            case CameraClearFlags::SolidColor:
                glClearColor(bg.r, bg.g, bg.b, 1.0f);
                glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
                break;
            case CameraClearFlags::Depth: glClear(GL_DEPTH_BUFFER_BIT); break;
            case CameraClearFlags::Nothing: break;
        }
        if (!Screen::viewIsWindow()) DrawScene(*camera, ScenePass::WindowBackdrop);
    }
    glViewport(static_cast<GLint>(view.x), static_cast<GLint>(view.y), static_cast<GLsizei>(view.width),
               static_cast<GLsizei>(view.height));
    if (camera) {
        DrawScene(*camera, ScenePass::View);
        DrawVignetteEdge(*camera);
    }
    DrawUi();

    if (frame % SWEEP_EVERY_FRAMES == 0) {
        meshes.Sweep(frame, MAX_IDLE_FRAMES);
        textures.Sweep(frame, MAX_IDLE_FRAMES);
    }
}

void GlRenderer::Impl::DrawScene(const Camera& camera, ScenePass pass) {
    const glm::mat4 view = camera.worldToCameraMatrix();
    glm::mat4 projection = camera.projectionMatrix();
    if (pass == ScenePass::WindowBackdrop) {
        // The view's picture, carried from the view's rectangle to the same pixels of a
        // viewport over the whole window; beyond the view the camera sees on, to the sides.
        const ScreenRect v = Screen::view();
        const float w = static_cast<float>(Screen::windowWidth()), h = static_cast<float>(Screen::windowHeight());
        glm::mat4 toWindow(1.0f);
        toWindow[0][0] = v.width / w;
        toWindow[1][1] = v.height / h;
        toWindow[3][0] = (2.0f * v.x + v.width) / w - 1.0f;
        toWindow[3][1] = (2.0f * v.y + v.height) / h - 1.0f;
        projection = toWindow * projection;
    }
    const glm::mat4 viewProjection = projection * view;
    PrepareOverlay(camera);
    const unsigned mask = camera.cullingMask();
    // With the window's backdrops drawn already, the view pass leaves them out.
    const bool backdropsDrawn = !Screen::viewIsWindow();

    opaque.clear();
    inFront.clear();
    transparent.clear();
    for (const MeshRenderer* r : RenderRegistry::MeshRenderers()) {
        if (!r->isActiveAndEnabled()) continue;
        if (pass == ScenePass::WindowBackdrop ? !r->backdrop() : r->backdrop() && backdropsDrawn) continue;
        const GameObject* owner = r->gameObject();
        if (owner->layer() >= 0 && owner->layer() < 32 && !(mask & (1u << owner->layer()))) continue;
        const Mesh* mesh = r->mesh().get();
        if (!mesh || mesh->triangles().empty()) continue;
        const glm::mat4& model = r->transform()->localToWorldMatrix();
        if (OutsideFrustum(mesh->bounds(), viewProjection * model)) {
            ++stats.culled;
            continue;
        }
        const Material* material = r->sharedMaterial() ? r->sharedMaterial().get() : &defaultMaterial;
        const glm::vec3 centre = glm::vec3(model * glm::vec4(mesh->bounds().center(), 1.0f));
        const float depth = -(view * glm::vec4(centre, 1.0f)).z;
        const DrawItem item{r, mesh, material, material->mainTexture().get(), &model, depth};
        (material->transparent() ? transparent : r->drawnInFront() ? inFront : opaque).push_back(item);
    }
    // Opaque: runs of one mesh, material and texture (each one instanced draw), each near to far,
    // and the runs by their nearest item, so the depth test spares what lies behind: the ball
    // before the tower, the tower before the sky. Transparent: far to near.
    std::sort(opaque.begin(), opaque.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.material->unlit() != b.material->unlit()) return a.material->unlit() < b.material->unlit();
        if (a.texture != b.texture) return std::less<const Texture2D*>()(a.texture, b.texture);
        if (a.material != b.material) return a.material->id() < b.material->id();
        if (a.mesh != b.mesh) return a.mesh->id() < b.mesh->id();
        return a.depth < b.depth;
    });
    OrderRunsNearFirst();
    std::sort(transparent.begin(), transparent.end(),
              [](const DrawItem& a, const DrawItem& b) { return a.depth > b.depth; });

    UseOpaqueState();
    DrawMeshes(opaque, camera, viewProjection);
    if (!inFront.empty()) {
        UseInFrontState();
        DrawMeshes(inFront, camera, viewProjection);
        EndInFrontState();
    }
    UseTransparentState();
    DrawMeshes(transparent, camera, viewProjection);
    UseEffectsState();
    if (pass == ScenePass::View) {
        DrawTrails(camera, viewProjection);
        DrawParticles(camera, viewProjection);
    }
    glDepthMask(GL_TRUE);
}

void GlRenderer::Impl::OrderRunsNearFirst() {
    runs.clear();
    for (size_t first = 0, end = 0; first < opaque.size(); first = end) {
        end = first + 1;
        while (end < opaque.size() && SameRun(opaque[end], opaque[first])) ++end;
        runs.push_back({first, end});
    }
    // (std::sort: a stable sort would take a buffer from the heap every frame.)
    std::sort(runs.begin(), runs.end(), [this](const Run& a, const Run& b) {
        const float da = opaque[a.first].depth, db = opaque[b.first].depth;
        return da != db ? da < db : a.first < b.first;
    });
    runOrdered.clear();
    for (const Run& run : runs)
        runOrdered.insert(runOrdered.end(), opaque.begin() + static_cast<long>(run.first),
                          opaque.begin() + static_cast<long>(run.end));
    opaque.swap(runOrdered);
}

void GlRenderer::Impl::DrawMeshes(const std::vector<DrawItem>& items, const Camera& camera,
                                  const glm::mat4& viewProjection) {
    if (items.empty()) return;
    const Light* light = Light::main();
    glm::vec3 toLight(0.0f, 1.0f, 0.0f), lightColor(0.0f);
    if (light) {
        const glm::vec3 d = light->direction();
        if (glm::length(d) > 0.0f) toLight = -glm::normalize(d);
        const Color c = light->color();
        lightColor = glm::vec3(c.r, c.g, c.b) * light->intensity();
    }
    const Color ambient = Light::ambientColor();
    const glm::vec3 eye = camera.transform()->position();
    glActiveTexture(GL_TEXTURE0);

    // One instance per item, in the items' order; a run of items with one mesh and material is
    // one instanced draw (the software driver pays much of its cost per draw call).
    instances.Clear();
    for (const DrawItem& item : items)
        instances.Push(*item.model, glm::inverseTranspose(glm::mat3(*item.model)), item.renderer->EffectiveColor());
    instances.Upload();

    // A program keeps its uniforms, so each variant gets the frame's values once, when first used.
    unsigned preparedVariants = 0;
    const LitProgram* program = nullptr;
    const Texture2D* boundTexture = nullptr;
    bool textureBound = false;
    const Material* boundMaterial = nullptr;
    for (size_t first = 0, end = 0; first < items.size(); first = end) {
        const DrawItem& item = items[first];
        end = first + 1;
        while (end < items.size() && SameRun(items[end], item)) ++end;
        const GlMesh* gpu = meshes.Get(*item.mesh, frame);
        if (!gpu) continue;
        const int variant = LitVariant(!item.material->unlit(), item.texture != nullptr, overlaid);
        LitProgram& wanted = lit[variant];
        if (program != &wanted) {
            program = &wanted;
            program->program.Use();
            boundMaterial = nullptr;
            const unsigned bit = 1u << (program - lit);
            if (!(preparedVariants & bit)) {
                preparedVariants |= bit;
                if (overlaid) program->overlay.Set(overlay);
                glUniformMatrix4fv(program->viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
                glUniform3fv(program->toLight, 1, glm::value_ptr(toLight));
                glUniform3fv(program->lightColor, 1, glm::value_ptr(lightColor));
                glUniform3f(program->ambient, ambient.r, ambient.g, ambient.b);
                glUniform3fv(program->cameraPosition, 1, glm::value_ptr(eye));
                glUniform1i(program->texture, 0);
            }
        }
        const LitProgram& u = *program;
        // Each run starts elsewhere in the instance buffer, so its attributes are pointed anew.
        glBindVertexArray(gpu->vao);
        instances.Point(first);
        if (item.texture && (!textureBound || item.texture != boundTexture)) {
            glBindTexture(GL_TEXTURE_2D, TextureOr(item.texture, *Texture2D::White()));
            boundTexture = item.texture;
            textureBound = true;
        }
        if (item.material != boundMaterial) {
            glUniform1f(u.specular, item.material->specular());
            boundMaterial = item.material;
        }
        const GLsizei count = static_cast<GLsizei>(end - first);
        glDrawElementsInstanced(GL_TRIANGLES, gpu->indexCount, GL_UNSIGNED_INT, nullptr, count);
        stats.meshDraws += count;
        ++stats.meshBatches;
    }
    glBindVertexArray(0);
}

void GlRenderer::Impl::EnsureQuadIndices(GLsizei quads) {
    if (quads <= particleQuadCapacity) return;
    GLsizei capacity = std::max<GLsizei>(256, particleQuadCapacity);
    while (capacity < quads) capacity *= 2;
    quadIndices.resize(static_cast<size_t>(capacity) * 6);
    for (GLsizei q = 0; q < capacity; ++q) {
        const std::uint32_t v = static_cast<std::uint32_t>(q) * 4;
        std::uint32_t* i = quadIndices.data() + static_cast<size_t>(q) * 6;
        i[0] = v, i[1] = v + 1, i[2] = v + 2, i[3] = v, i[4] = v + 2, i[5] = v + 3;
    }
    glBindVertexArray(particleBuffers.vao);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(quadIndices.size() * sizeof(std::uint32_t)),
                 quadIndices.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
    particleQuadCapacity = capacity;
}

void GlRenderer::Impl::DrawParticles(const Camera& camera, const glm::mat4& viewProjection) {
    const std::vector<ParticleSystem*>& systems = EffectsSystem::Get().ParticleSystems();
    if (systems.empty()) return;
    spriteVertices.clear();
    ranges.clear();
    const glm::vec3 right = camera.transform()->right();
    const glm::vec3 up = camera.transform()->up();
    GLsizei quads = 0;
    // The systems drawn on top come last, over everything the others left.
    for (const bool onTop : {false, true})
        for (const ParticleSystem* system : systems) {
            if (!system || !system->isActiveAndEnabled() || system->Particles().empty()) continue;
            if (system->main.drawOnTop != onTop) continue;
            const Material* material = system->material.get();
            const Texture2D* texture =
                material && material->mainTexture() ? material->mainTexture().get() : softDisc.get();
            const GLsizei first = quads;
            for (const Particle& p : system->Particles()) {
                const float half = p.size * 0.5f;
                const float rad = p.rotationDeg * 3.14159265f / 180.0f;
                const float c = std::cos(rad), s = std::sin(rad);
                const glm::vec3 r = (right * c + up * s) * half;
                const glm::vec3 u = (up * c - right * s) * half;
                PushSpriteVertex(spriteVertices, p.position - r - u, 0, 0, p.color);
                PushSpriteVertex(spriteVertices, p.position - r + u, 0, 1, p.color);
                PushSpriteVertex(spriteVertices, p.position + r + u, 1, 1, p.color);
                PushSpriteVertex(spriteVertices, p.position + r - u, 1, 0, p.color);
                ++quads;
            }
            ranges.push_back({TextureOr(texture, *softDisc), material ? material->color() : Color::White(), first * 6,
                              (quads - first) * 6, onTop});
        }
    if (quads == 0) return;
    stats.particleQuads = quads;
    EnsureQuadIndices(quads);
    DrawSpriteRanges(particleBuffers, viewProjection, nullptr);
}

// Uploads the frame's sprite vertices (and indices, when given) into `buffers` and draws each
// range with its texture and tint through the sprite shader.
void GlRenderer::Impl::DrawSpriteRanges(StreamBuffers& buffers, const glm::mat4& viewProjection,
                                        const std::vector<std::uint32_t>* indices) {
    const SpriteProgram& p = WorldSprite(overlaid);
    p.program.Use();
    glUniformMatrix4fv(p.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform4f(p.uvTransform, 0.0f, 1.0f, 0.0f, 1.0f);
    glUniform1i(p.texture, 0);
    if (&p == &overlaidSprite) p.overlay.Set(overlay);
    glBindVertexArray(buffers.vao);
    glBindBuffer(GL_ARRAY_BUFFER, buffers.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(spriteVertices.size() * sizeof(float)), spriteVertices.data(),
                 GL_STREAM_DRAW);
    if (indices)
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices->size() * sizeof(std::uint32_t)),
                     indices->data(), GL_STREAM_DRAW);
    bool depthOff = false;
    for (const SpriteRange& range : ranges) {
        if (range.onTop != depthOff) {
            depthOff = range.onTop;
            if (depthOff)
                glDisable(GL_DEPTH_TEST);
            else
                glEnable(GL_DEPTH_TEST);
        }
        glBindTexture(GL_TEXTURE_2D, range.texture);
        glUniform4f(p.tint, range.tint.r, range.tint.g, range.tint.b, range.tint.a);
        glDrawElements(GL_TRIANGLES, range.indexCount, GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(static_cast<size_t>(range.firstIndex) * sizeof(std::uint32_t)));
    }
    if (depthOff) glEnable(GL_DEPTH_TEST);
    glBindVertexArray(0);
}

// Cells of the grid where the vignette adds nothing (the middle) are left out; the rest is one
// untextured draw over the view, each cell's corners carrying the strength there. It goes
// through the UI's buffers, layout and solid program, which the menu has drawn with already:
// nothing new is built for it in play. (The UI fills the buffers again after it.)
void GlRenderer::Impl::DrawVignetteEdge(const Camera& camera) {
    const ScreenOverlay& o = camera.overlay();
    if (o.vignette.color.a <= 0.0f) return;
    vignetteVertices.clear();
    vignetteIndices.clear();
    Color color = o.vignette.color;
    const auto point = [](int column, int row) {
        return glm::vec2(2.0f * static_cast<float>(column) / VIGNETTE_COLUMNS - 1.0f,
                         2.0f * static_cast<float>(row) / VIGNETTE_ROWS - 1.0f);
    };
    for (int row = 0; row < VIGNETTE_ROWS; ++row)
        for (int column = 0; column < VIGNETTE_COLUMNS; ++column) {
            const glm::vec2 corners[4] = {point(column, row), point(column, row + 1), point(column + 1, row + 1),
                                          point(column + 1, row)};
            float strength[4];
            bool adds = false;
            for (int i = 0; i < 4; ++i) {
                strength[i] = o.VignetteEdgeAt(corners[i]);
                adds = adds || strength[i] > 0.0f;
            }
            if (!adds) continue;
            const auto first = static_cast<std::uint32_t>(vignetteVertices.size());
            for (int i = 0; i < 4; ++i) {
                color.a = strength[i];
                vignetteVertices.push_back({corners[i], glm::vec2(0.0f), color});
            }
            vignetteIndices.insert(vignetteIndices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
        }
    if (vignetteIndices.empty()) return;
    UseUiState();
    solidSprite.Use();
    const glm::mat4 identity(1.0f);
    glUniformMatrix4fv(solidUniforms.viewProjection, 1, GL_FALSE, glm::value_ptr(identity));
    glUniform4f(solidUniforms.tint, 1.0f, 1.0f, 1.0f, 1.0f);
    glBindVertexArray(uiBuffers.vao);
    glBindBuffer(GL_ARRAY_BUFFER, uiBuffers.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vignetteVertices.size() * sizeof(UiVertex)),
                 vignetteVertices.data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(vignetteIndices.size() * sizeof(std::uint32_t)),
                 vignetteIndices.data(), GL_STREAM_DRAW);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(vignetteIndices.size()), GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
}

void GlRenderer::Impl::DrawTrails(const Camera& camera, const glm::mat4& viewProjection) {
    const std::vector<TrailRenderer*>& trails = EffectsSystem::Get().Trails();
    if (trails.empty()) return;
    spriteVertices.clear();
    trailIndices.clear();
    ranges.clear();
    const glm::vec3 eye = camera.transform()->position();
    const glm::vec3 fallbackSide = camera.transform()->right();
    std::uint32_t vertexCount = 0;
    for (const TrailRenderer* trail : trails) {
        if (!trail || !trail->isActiveAndEnabled() || trail->pointCount() < 2) continue;
        const Material* material = trail->material.get();
        const Color tint = material ? material->color() : Color::White();
        const Texture2D* texture = material ? material->mainTexture().get() : nullptr;
        const GLsizei firstIndex = static_cast<GLsizei>(trailIndices.size());
        const int n = trail->pointCount();
        for (int i = 0; i < n; ++i) {
            const TrailRenderer::Point& point = trail->PointAt(i);
            const glm::vec3 prev = trail->PointAt(std::max(0, i - 1)).position;
            const glm::vec3 next = trail->PointAt(std::min(n - 1, i + 1)).position;
            const float t = trail->NormalizedAgeOf(point);
            const Color color = trail->ColorAt(t);
            glm::vec3 side = glm::cross(next - prev, eye - point.position);
            const float len = glm::length(side);
            side = len > 1e-6f ? side / len : fallbackSide;
            side *= trail->WidthAt(t) * 0.5f;
            const float v = static_cast<float>(i) / static_cast<float>(n - 1);
            PushSpriteVertex(spriteVertices, point.position - side, 0.0f, v, color);
            PushSpriteVertex(spriteVertices, point.position + side, 1.0f, v, color);
            if (i + 1 < n) {
                const std::uint32_t a = vertexCount + 2 * static_cast<std::uint32_t>(i);
                trailIndices.insert(trailIndices.end(), {a, a + 1, a + 2, a + 1, a + 3, a + 2});
                ++stats.trailSegments;
            }
        }
        vertexCount += 2 * static_cast<std::uint32_t>(n);
        ranges.push_back({TextureOr(texture, *Texture2D::White()), tint, firstIndex,
                          static_cast<GLsizei>(trailIndices.size()) - firstIndex});
    }
    if (ranges.empty()) return;
    DrawSpriteRanges(trailBuffers, viewProjection, &trailIndices);
}

void GlRenderer::Impl::DrawUi() {
    UiSystem* ui = UiSystem::Current();
    if (!ui) return;
    ui->EnsureBuilt();
    const UiDrawList& list = ui->drawList();
    if (list.empty()) return;

    UseUiState();
    const glm::mat4 pixels =
        glm::ortho(0.0f, static_cast<float>(Screen::width()), 0.0f, static_cast<float>(Screen::height()), -1.0f, 1.0f);
    // A program keeps its uniforms: both get theirs once, and the batches switch between them.
    solidSprite.Use();
    glUniformMatrix4fv(solidUniforms.viewProjection, 1, GL_FALSE, glm::value_ptr(pixels));
    glUniform4f(solidUniforms.tint, 1.0f, 1.0f, 1.0f, 1.0f);
    sprite.program.Use();
    glUniformMatrix4fv(sprite.viewProjection, 1, GL_FALSE, glm::value_ptr(pixels));
    glUniform4f(sprite.tint, 1.0f, 1.0f, 1.0f, 1.0f);
    glUniform1i(sprite.texture, 0);
    bool solidInUse = false;
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(uiBuffers.vao);
    glBindBuffer(GL_ARRAY_BUFFER, uiBuffers.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.vertices().size() * sizeof(UiVertex)),
                 list.vertices().data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.indices().size() * sizeof(std::uint32_t)),
                 list.indices().data(), GL_STREAM_DRAW);

    // The UI system owns the atlas it drew with and lets us mark its pages uploaded.
    const GlyphAtlas* atlas = list.glyphAtlas();
    GlyphAtlas* markable = atlas ? ui->glyphAtlas() : nullptr;
    if (markable != atlas) markable = nullptr;

    for (const UiBatch& batch : list.batches()) {
        if (batch.indexCount == 0) continue;
        const bool solid = batch.texture.kind == UiTextureKind::Solid;
        if (solid != solidInUse) {
            (solid ? solidSprite : sprite.program).Use();
            solidInUse = solid;
        }
        if (solid) {
            glDrawElements(
                GL_TRIANGLES, static_cast<GLsizei>(batch.indexCount), GL_UNSIGNED_INT,
                reinterpret_cast<const void*>(static_cast<size_t>(batch.firstIndex) * sizeof(std::uint32_t)));
            ++stats.uiBatches;
            continue;
        }
        GLuint handle = 0;
        // UI uv runs down from the image's top row; textures and sprites keep row 0 at the bottom.
        glm::vec4 uvTransform(0.0f, 1.0f, 1.0f, -1.0f);
        switch (batch.texture.kind) {
            case UiTextureKind::Solid: break;  // drawn above
            case UiTextureKind::Texture:
                if (batch.texture.texture) handle = textures.Get(*batch.texture.texture, frame);
                break;
            case UiTextureKind::Sprite:
                if (const Sprite* s = batch.texture.sprite; s && s->texture()) {
                    handle = textures.Get(*s->texture(), frame);
                    const glm::vec4 r = s->uvRect();
                    uvTransform = {r.x, r.z - r.x, r.w, -(r.w - r.y)};
                }
                break;
            case UiTextureKind::GlyphPage:
                if (atlas) handle = textures.GlyphPage(*atlas, markable, batch.texture.glyphPage);
                // Atlas rows go up top first, so its v needs no flip.
                uvTransform = {0.0f, 1.0f, 0.0f, 1.0f};
                break;
        }
        if (!handle) handle = textures.Get(*Texture2D::White(), frame);
        glBindTexture(GL_TEXTURE_2D, handle);
        glUniform4fv(sprite.uvTransform, 1, glm::value_ptr(uvTransform));
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(static_cast<size_t>(batch.firstIndex) * sizeof(std::uint32_t)));
        ++stats.uiBatches;
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);
}

GlRenderer::GlRenderer() : impl(std::make_unique<Impl>()) {}

GlRenderer::~GlRenderer() = default;

bool GlRenderer::Init() { return impl->Init(); }

void GlRenderer::Shutdown() {
    if (!impl->isSuspended)
        impl->Release(true);
    else
        impl->Release(false);
}

bool GlRenderer::initialised() const { return impl->ready; }

bool GlRenderer::warmedUp() const { return impl->ready && !impl->loan.lent() && impl->warmUpNext >= WARM_UP_STEPS; }

void GlRenderer::SetContextSwitch(std::function<bool(bool current)> contextSwitch) {
    impl->loan.SetSwitch(std::move(contextSwitch));
}

void GlRenderer::LendIdleContext() { impl->LendIdleContext(); }

void GlRenderer::ReclaimContext() { impl->loan.Reclaim(); }

bool GlRenderer::drewFrame() const { return impl->drewFrame; }

void GlRenderer::OnRender() {
    if (impl->isSuspended) return;
    impl->Render();
    if (impl->pendingScreenshots.empty() || !impl->ready) return;
    for (const std::string& path : impl->pendingScreenshots) SaveScreenshot(path);
    impl->pendingScreenshots.clear();
}

void GlRenderer::Render() { impl->Render(); }

void GlRenderer::OnLowMemory() { impl->dropCaches = true; }

void GlRenderer::SetSuspended(bool value) {
    impl->loan.Reclaim();
    impl->isSuspended = value;
}
bool GlRenderer::suspended() const { return impl->isSuspended; }

void GlRenderer::OnContextLost() {
    Log::Info("GlRenderer: GL context lost; rebuilding GL objects");
    impl->Release(false);
    impl->failed = false;
}

void GlRenderer::CheckContext() {
    impl->loan.Reclaim();
    if (impl->ready && !glIsProgram(impl->lit[0].program.handle())) OnContextLost();
}

bool GlRenderer::ReadPixels(int x, int y, int width, int height, std::vector<std::uint8_t>& rgba) {
    if (impl->isSuspended || width <= 0 || height <= 0 || x < 0 || y < 0 || x + width > Screen::windowWidth() ||
        y + height > Screen::windowHeight())
        return false;
    impl->loan.Reclaim();
    rgba.resize(static_cast<size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return glGetError() == GL_NO_ERROR;
}

bool GlRenderer::SaveScreenshot(const std::string& pngPath) {
    const int width = Screen::windowWidth(), height = Screen::windowHeight();
    std::vector<std::uint8_t> pixels;
    if (!ReadPixels(0, 0, width, height, pixels)) {
        Log::Error("GlRenderer: cannot read the framebuffer for screenshot " + pngPath);
        return false;
    }
    // GL rows run bottom up, PNG rows top down; the window has no see-through pixels.
    const size_t row = static_cast<size_t>(width) * 4;
    std::vector<std::uint8_t> flipped(pixels.size());
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* src = pixels.data() + static_cast<size_t>(height - 1 - y) * row;
        std::uint8_t* dst = flipped.data() + static_cast<size_t>(y) * row;
        std::copy(src, src + row, dst);
        for (size_t i = 3; i < row; i += 4) dst[i] = 255;
    }
    std::vector<std::uint8_t> png;
    if (!stbi_write_png_to_func(AppendPng, &png, width, height, 4, flipped.data(), static_cast<int>(row))) {
        Log::Error("GlRenderer: cannot encode screenshot " + pngPath);
        return false;
    }
    SDL_RWops* out = SDL_RWFromFile(pngPath.c_str(), "wb");
    if (!out) {
        Log::Error("GlRenderer: cannot write screenshot " + pngPath + ": " + SDL_GetError());
        return false;
    }
    const size_t written = SDL_RWwrite(out, png.data(), 1, png.size());
    const bool closed = SDL_RWclose(out) == 0;
    if (written != png.size() || !closed) {
        Log::Error("GlRenderer: screenshot " + pngPath + " was not written whole");
        return false;
    }
    Log::Info("GlRenderer: screenshot " + pngPath + " (" + std::to_string(width) + " x " + std::to_string(height) +
              ")");
    return true;
}

void GlRenderer::RequestScreenshot(const std::string& pngPath) { impl->pendingScreenshots.push_back(pngPath); }

const GlRenderer::FrameStats& GlRenderer::lastFrame() const { return impl->stats; }

}  // namespace engine
