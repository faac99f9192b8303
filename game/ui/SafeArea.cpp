/*
 * Turns the safe area from pixels into anchor fractions, polling for changes each frame and
 * storing what was last applied.
 */
#include "game/ui/SafeArea.h"

#include "engine/ui/RectTransform.h"

using namespace engine;

namespace game {

void SafeArea::Awake() {
    rectTransform = RectTransform::Of(gameObject());
    ApplySafeArea();
}

void SafeArea::Update() {
    const ScreenRect area = Screen::safeArea();
    if (area != lastSafeArea || Screen::orientation() != lastOrientation || Screen::width() != lastResolution.x ||
        Screen::height() != lastResolution.y)
        ApplySafeArea();
}

void SafeArea::ApplySafeArea() {
    const ScreenRect r = Screen::safeArea();
    lastSafeArea = r;
    lastOrientation = Screen::orientation();
    lastResolution = {Screen::width(), Screen::height()};
    // Without a size there is nothing to divide by; the anchors then stay as they are until a
    // later change.
    if (!rectTransform || lastResolution.x <= 0 || lastResolution.y <= 0) return;
    const float w = static_cast<float>(lastResolution.x);
    const float h = static_cast<float>(lastResolution.y);
    // With h = 2000, y = 100 and height = 1800, the vertical anchors are 0.05 and 0.95.
    rectTransform->SetAnchorMin({r.x / w, r.y / h});
    rectTransform->SetAnchorMax({(r.x + r.width) / w, (r.y + r.height) / h});
}

}  // namespace game
