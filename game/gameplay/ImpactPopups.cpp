/*
 * Plays pop-up texts and the cheer from a few timers. The state in slots[i] belongs to labels[i],
 * so both lists must keep the same length and order. Pop and Hold fill a slot through Start,
 * Advance ages it and frees it when its flight is over, and Show derives place, size and alpha
 * from the slot, so it can be called again at any moment. The cheer works the same way on the
 * single timer cheerAge, where a negative value means hidden.
 */
#include "game/gameplay/ImpactPopups.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tween/Ease.h"

namespace game {

using namespace engine;

namespace {

constexpr float PI = glm::pi<float>();
// The cheer: in over CHEER_IN_SEC, out (rising, fading) over the last CHEER_OUT_SEC.
constexpr float CHEER_IN_SEC = 0.3f;
// With CHEER_SEC at 1.4 the way out starts 1.0 s in.
constexpr float CHEER_OUT_SEC = 0.4f;
constexpr float CHEER_RISE = 110.0f;

// From 0 to 1 past an overshoot of about a tenth: a pop-up arriving.
float EaseOutBack(float t) {
    // c3 has to be c1 + 1: at t = 0, u is -1 and the sum 1 - c3 + c1 comes to 0.
    constexpr float c1 = 1.70158f, c3 = c1 + 1.0f;
    const float u = t - 1.0f;
    return 1.0f + c3 * u * u * u + c1 * u * u;
}

float EaseOutCubic(float t) { return tween::Evaluate(tween::Ease::OutCubic, t); }

// Scales the colour's own alpha, so a half transparent colour peaks at half.
Color Faded(const Color& c, float alpha) { return {c.r, c.g, c.b, c.a * alpha}; }

void SetLabel(const ImpactPopups::Label& label, std::string_view text) {
    if (Text* t = label.text.Get()) t->SetText(text);
}

void PaintLabel(const ImpactPopups::Label& label, const Color& color, float alpha) {
    if (Text* t = label.text.Get()) t->SetColor(Faded(color, alpha));
}

void ScaleLabel(const ImpactPopups::Label& label, float scale) {
    if (Text* t = label.text.Get()) t->transform()->SetLocalScale(glm::vec3(scale, scale, 1.0f));
}

}  // namespace

void ImpactPopups::Awake() {
    slots.assign(labels.size(), Slot{});
    for (const Label& label : labels) PaintLabel(label, Color::Clear(), 0.0f);
    cheerAge = -1.0f;
    ShowCheer();
}

void ImpactPopups::LateUpdate() { Advance(Time::deltaTime()); }

// The -1 Start can return fails the range check, so callers may pass its result on untested.
bool ImpactPopups::inUse(int slot) const {
    return slot >= 0 && slot < static_cast<int>(slots.size()) && slots[static_cast<size_t>(slot)].used;
}

// Prefers the first unused slot, then the one not held with the greatest age. Held slots are not
// taken over, so the number from Hold stays good until LetGo or Clear; -1 means that every slot is
// held or there are none.
int ImpactPopups::Take() {
    if (slots.size() != labels.size()) slots.resize(labels.size());
    int oldest = -1;
    for (size_t i = 0; i < slots.size(); ++i) {
        if (!slots[i].used) return static_cast<int>(i);
        if (!slots[i].held && (oldest < 0 || slots[i].age > slots[static_cast<size_t>(oldest)].age))
            oldest = static_cast<int>(i);
    }
    return oldest;
}

int ImpactPopups::Start(std::string_view text, glm::vec2 offset, float scale, const Color& color, bool held) {
    const int slot = Take();
    if (slot < 0) return -1;
    Slot& s = slots[static_cast<size_t>(slot)];
    s = Slot{};
    s.used = true;
    s.held = held;
    s.appearing = true;
    s.offset = offset;
    s.scale = scale;
    s.color = color;
    // A free pop-up flies from where the ball is now, even if the ball moves on.
    s.from = AnchorScreen();
    SetLabel(labels[static_cast<size_t>(slot)], text);
    Show(static_cast<size_t>(slot));
    return slot;
}

int ImpactPopups::Pop(std::string_view text, glm::vec2 offset, float scale, const Color& color) {
    return Start(text, offset, scale, color, false);
}

int ImpactPopups::Hold(std::string_view text, glm::vec2 offset, float scale, const Color& color) {
    return Start(text, offset, scale, color, true);
}

void ImpactPopups::Change(int slot, std::string_view text, float scale, float punch, const Color& color) {
    if (!inUse(slot)) return;
    Slot& s = slots[static_cast<size_t>(slot)];
    // While it is still arriving the arrival goes on; after that each change punches it.
    if (!s.appearing) {
        // Restarting popAge runs the punch curve in Show from its beginning; during the arrival it
        // would replay the entrance instead.
        s.popAge = 0.0f;
        s.punch = punch;
    }
    s.scale = scale;
    s.color = color;
    SetLabel(labels[static_cast<size_t>(slot)], text);
    Show(static_cast<size_t>(slot));
}

// A held slot does not age, so the flight starts here from zero, at the point the label already
// hangs from, and nothing jumps.
void ImpactPopups::LetGo(int slot) {
    if (!inUse(slot)) return;
    Slot& s = slots[static_cast<size_t>(slot)];
    if (!s.held) return;
    s.held = false;
    s.age = 0.0f;
    s.from = AnchorScreen();
}

void ImpactPopups::Cheer() {
    cheerAge = 0.0f;
    ShowCheer();
}

void ImpactPopups::Clear() {
    for (size_t i = 0; i < slots.size(); ++i) {
        slots[i] = Slot{};
        PaintLabel(labels[i], Color::Clear(), 0.0f);
    }
    cheerAge = -1.0f;
    ShowCheer();
}

void ImpactPopups::Advance(float deltaSec) {
    const float dt = std::max(deltaSec, 0.0f);
    for (size_t i = 0; i < slots.size(); ++i) {
        Slot& s = slots[i];
        if (!s.used) continue;
        s.popAge += dt;
        if (!s.held) s.age += dt;
        if (s.popAge >= POP_SEC) s.appearing = false;
        if (!s.held && s.age >= FLIGHT_SEC) {
            s = Slot{};
            PaintLabel(labels[i], Color::Clear(), 0.0f);
            continue;
        }
        Show(i);
    }
    if (cheerAge >= 0.0f) {
        cheerAge += dt;
        // The ShowCheer call below must see -1 to paint the cheer out, as later frames skip this
        // block.
        if (cheerAge >= CHEER_SEC) cheerAge = -1.0f;
        ShowCheer();
    }
}

void ImpactPopups::Show(size_t index) {
    const Slot& s = slots[index];
    const Label& label = labels[index];
    RectTransform* rect = label.rect.Get();
    if (!rect) return;
    const float pop = std::min(s.popAge / POP_SEC, 1.0f);
    // An arrival grows from 0.35 of the scale to all of it. A punch of 0.2, halfway through, gives
    // 1 + 0.2 * 1 * 0.75 = 1.15 times the scale.
    float size = s.scale;
    if (s.appearing)
        size *= 0.35f + 0.65f * EaseOutBack(pop);
    else if (pop < 1.0f)
        size *= 1.0f + s.punch * std::sin(pop * PI) * (1.0f - pop * 0.5f);
    const float flight = s.held ? 0.0f : std::min(s.age / FLIGHT_SEC, 1.0f);
    // Full strength for the first half of the flight, then out, shrinking a little as it goes.
    const float late = std::max(flight * 2.0f - 1.0f, 0.0f);
    // At flight 0.75, late is 0.5: the size is down to 0.85 and the alpha to 0.75.
    size *= 1.0f - 0.3f * late;
    const float units = UnitsToPixels();
    // The base is in screen pixels, while offset and rise are canvas units and need the factor.
    const glm::vec2 base = s.held ? AnchorScreen() : s.from;
    rect->SetPivotScreenPosition(base + (s.offset + glm::vec2(0.0f, RISE * EaseOutCubic(flight))) * units);
    ScaleLabel(label, size);
    PaintLabel(label, s.color, 1.0f - late * late);
}

void ImpactPopups::ShowCheer() {
    Text* text = cheer.text.Get();
    Image* glow = cheerGlow.Get();
    float alpha = 0.0f, size = 1.0f, rise = 0.0f;
    if (cheerAge >= 0.0f) {
        const float in = std::min(cheerAge / CHEER_IN_SEC, 1.0f);
        // At 1.2 s, out is 0.5, which leaves alpha 0.75.
        const float out = std::clamp((cheerAge - (CHEER_SEC - CHEER_OUT_SEC)) / CHEER_OUT_SEC, 0.0f, 1.0f);
        // In big past full size, a slow swell while it is read, then up and away.
        size = (0.3f + 0.7f * EaseOutBack(in)) * (1.0f + 0.06f * cheerAge);
        alpha = std::min(in * 3.0f, 1.0f) * (1.0f - out * out);
        rise = CHEER_RISE * EaseOutCubic(out);
        if (glow) {
            const float g = 0.6f + 0.6f * EaseOutCubic(in) + 0.1f * cheerAge;
            glow->transform()->SetLocalScale(glm::vec3(g, g, 1.0f));
        }
    }
    // Alpha goes back to 1 first: the text's stored colour carries the last fade, which would
    // otherwise multiply up frame after frame.
    PaintLabel(cheer, text ? Color(text->color().r, text->color().g, text->color().b, 1.0f) : Color::White(), alpha);
    ScaleLabel(cheer, size);
    if (RectTransform* rect = cheer.rect.Get()) rect->SetAnchoredPosition(glm::vec2(rect->anchoredPosition().x, rise));
    if (glow) {
        Color c = glow->color();
        c.a = cheerAge >= 0.0f ? alpha * (0.55f + 0.25f * std::sin(cheerAge * 9.0f)) : 0.0f;
        glow->SetColor(c);
    }
}

// Without a camera or a ball the pop-ups spring from the centre of the screen.
glm::vec2 ImpactPopups::AnchorScreen() const {
    const Camera* view = camera.Get();
    const Transform* ball = anchor.Get();
    if (!view || !ball) return {Screen::width() * 0.5f, Screen::height() * 0.5f};
    const glm::vec3 p = view->WorldToScreenPoint(ball->position());
    return {p.x, p.y};
}

float ImpactPopups::UnitsToPixels() const {
    const Canvas* c = canvas.Get();
    return c ? c->scaleFactor() : 1.0f;
}

}  // namespace game
