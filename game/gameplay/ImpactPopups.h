#pragma once

#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/Object.h"

namespace engine {
class Camera;
class Canvas;
class Image;
class RectTransform;
class Text;
class Transform;
}  // namespace engine

namespace game {

// Short texts that pop out beside the ball: free ones ("+1") jump out, rise and fade; a held
// one (the streak, "x12") stays with the ball, punching at every change, until it is let go and
// flies off the same way. And the cheer: one big localized word with a glow behind it. The
// labels are a pool the content builds once; a pop-up takes a free label, or the oldest free
// one when all are busy; nothing is allocated while they play.
class ImpactPopups : public engine::Behaviour {
public:
    static constexpr float POP_SEC = 0.16f;
    static constexpr float FLIGHT_SEC = 0.45f;
    // Canvas units a pop-up rises over its flight.
    static constexpr float RISE = 120.0f;
    static constexpr float CHEER_SEC = 1.4f;

    // One label of the pool: a text (drawn scaled, Text::SetDrawnScaled, so a pop lays nothing
    // out again, and with its shadow) in a rectangle of the canvas that places it.
    struct Label {
        engine::Ref<engine::RectTransform> rect;
        engine::Ref<engine::Text> text;
    };

    ImpactPopups() = default;
    ImpactPopups(const ImpactPopups&) = delete;
    ImpactPopups& operator=(const ImpactPopups&) = delete;

    // On creation: every label and the cheer hidden.
    void Awake() override;
    // Every frame, once the camera and the ball have moved: every pop-up in play moves on.
    void LateUpdate() override;

    // A free pop-up at the ball, `offset` canvas units from it. Returns its slot.
    int Pop(std::string_view text, glm::vec2 offset, float scale, const engine::Color& color);
    // A pop-up that stays with the ball until LetGo. Returns its slot.
    int Hold(std::string_view text, glm::vec2 offset, float scale, const engine::Color& color);
    // A new text, size and colour for a held pop-up, with a punch: 0.2 is a nudge, 0.6 a kick.
    void Change(int slot, std::string_view text, float scale, float punch, const engine::Color& color);
    // The held pop-up flies off and fades like a free one.
    void LetGo(int slot);
    // The cheer pops in big at the centre of the screen, glows, then rises away.
    void Cheer();
    // Every pop-up and the cheer gone at once.
    void Clear();
    // Moves everything on by `deltaSec`.
    void Advance(float deltaSec);

    bool inUse(int slot) const;
    bool cheering() const { return cheerAge >= 0.0f; }
    int slotCount() const { return static_cast<int>(slots.size()); }

    std::vector<Label> labels;
    Label cheer;
    engine::Ref<engine::Image> cheerGlow;
    engine::Ref<engine::Canvas> canvas;
    engine::Ref<engine::Camera> camera;
    // What the pop-ups spring from: the ball.
    engine::Ref<engine::Transform> anchor;

private:
    struct Slot {
        float age = 0.0f;
        float popAge = 0.0f;
        float punch = 0.0f;
        float scale = 1.0f;
        glm::vec2 offset{0.0f};
        glm::vec2 from{0.0f};  // screen pixels, where a flight starts
        engine::Color color = engine::Color::White();
        bool used = false;
        bool held = false;
        bool appearing = false;
    };

    int Take();
    int Start(std::string_view text, glm::vec2 offset, float scale, const engine::Color& color, bool held);
    void Show(size_t index);
    void ShowCheer();
    glm::vec2 AnchorScreen() const;
    float UnitsToPixels() const;

    std::vector<Slot> slots;
    float cheerAge = -1.0f;
};

}  // namespace game
