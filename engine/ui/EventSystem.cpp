/*
 * Turns pointer events into presses and clicks on Selectables, and moves a focus for input without
 * a pointer. Each position is resolved in two steps: Raycast finds the topmost graphic that takes
 * hits, then HandlerOf climbs from it to the nearest enabled Selectable. Press remembers that
 * control and Release clicks it only if the same one is found again. Submit and Click do not call
 * controls directly; they feed a press and a release into Input, which OnPlatformEvents handles
 * like real ones.
 */
#include "engine/ui/EventSystem.h"

#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine {

namespace {

EventSystem* current = nullptr;

// Children first, last child first: the reverse of drawing order, so the first hit is the topmost.
GameObject* RaycastIn(GameObject* object, const RectPlacement& placement, UiGroupState state, glm::vec2 point) {
    // The state is a by-value copy, so a group found here affects this object and its subtree but
    // not its siblings.
    state = state.Under(object);
    Transform* t = object->transform();
    for (int i = t->childCount() - 1; i >= 0; --i) {
        GameObject* child = t->GetChild(i)->gameObject();
        if (!child->activeSelf()) continue;
        if (GameObject* hit = RaycastIn(child, RectTransform::PlaceChild(child, placement), state, point)) return hit;
    }
    // Tested only after the children, because a group further down may ignore its parents and take
    // hits again.
    if (!state.blocksRaycasts) return nullptr;
    const auto& components = object->Components();
    for (size_t i = components.size(); i-- > 0;) {
        const auto* graphic = dynamic_cast<const Graphic*>(components[i].get());
        if (graphic && graphic->raycastTarget() && graphic->isActiveAndEnabled() &&
            placement.ContainsScreenPoint(point))
            return object;
    }
    return nullptr;
}

const Canvas* RootCanvasAbove(const GameObject* object) {
    for (const Transform* t = object->transform(); t; t = t->parent()) {
        const Canvas* canvas = t->gameObject()->GetComponent<Canvas>();
        if (canvas && canvas->IsRootCanvas()) return canvas;
    }
    return nullptr;
}

// The controls a tap could press now, each with its centre on screen.
std::vector<std::pair<Selectable*, glm::vec2>> TappableControls() {
    std::vector<std::pair<Selectable*, glm::vec2>> found;
    GameObject::VisitAll([&](GameObject* g) {
        if (!g->activeInHierarchy()) return;
        for (const auto& c : g->Components()) {
            auto* s = dynamic_cast<Selectable*>(c.get());
            if (!s || !s->IsInteractable()) continue;
            const std::optional<glm::vec2> centre = EventSystem::ScreenCenterOf(g);
            // A control counts only if a tap at its centre would reach it, which leaves out those
            // covered by something else there. This costs a full raycast per interactable control.
            if (centre && EventSystem::HandlerOf(EventSystem::Raycast(*centre)) == s) found.emplace_back(s, *centre);
        }
    });
    return found;
}

glm::vec2 ViewCentre() { return {Screen::width() * 0.5f, Screen::height() * 0.5f}; }

Selectable* NearestTo(const std::vector<std::pair<Selectable*, glm::vec2>>& controls, glm::vec2 point) {
    Selectable* nearest = nullptr;
    float best = std::numeric_limits<float>::max();
    for (const auto& [s, centre] : controls) {
        const glm::vec2 d = centre - point;
        // Squared distances order the same way as real ones, so no root is needed. On a tie the
        // earlier control stays.
        if (const float distance = d.x * d.x + d.y * d.y; distance < best) {
            best = distance;
            nearest = s;
        }
    }
    return nearest;
}

}  // namespace

// Instances nest: the newest becomes current and, when destroyed, hands the role back to the one
// it replaced.
EventSystem::EventSystem() : previous(current) { current = this; }

EventSystem::~EventSystem() {
    if (Runtime* runtime = Runtime::Current()) runtime->RemoveSystem(this);
    if (current == this) current = previous;
}

EventSystem* EventSystem::Current() { return current; }

void EventSystem::OnPlatformEvents() {
    bool sawEvent = false;
    bool eventOverUi = false;
    for (int i = 0; i < Input::PointerEventCount(); ++i) {
        const PointerEvent& e = Input::GetPointerEvent(i);
        if (e.serial <= lastSerial) continue;  // already handled: nobody began a new input frame since
        lastSerial = e.serial;
        sawEvent = true;
        // Sampled before Press or Release runs, since a click handler may close the very panel
        // that was hit.
        const bool overUi = Raycast(e.position) != nullptr;
        eventOverUi = eventOverUi || overUi;
        if (e.down) {
            pressOverUi = overUi;
            Press(e.position);
        } else {
            Release(e.position);
        }
    }
    if (Input::PointerHeld()) {
        // Sliding off the held control and back on updates its look without ending the press.
        if (Selectable* s = pressed.Get()) s->SetPointerInside(HandlerOf(Raycast(Input::mousePosition())) == s);
        // With no new event, a held pointer keeps the answer from when it went down, so a drag
        // begun over the UI still counts as over it after leaving it, and one begun outside does
        // not start to count on entering it.
        pointerOverUi = sawEvent ? eventOverUi : pressOverUi;
    } else {
        pointerOverUi = sawEvent && eventOverUi;
    }
}

void EventSystem::OnSceneUnloading() {
    SetFocus(nullptr);
    // A control of the scene going away lets go of the press by itself (its handle empties);
    // one that survives the load (the consent panel, the loader's) keeps it, so the release
    // still clicks it.
    const Selectable* held = pressed.Get();
    Runtime* runtime = Runtime::Current();
    if (held && (!runtime || held->gameObject()->scene() != runtime->PersistentScene())) pressed.Reset();
    pointerOverUi = false;
    pressOverUi = false;
}

void EventSystem::Press(glm::vec2 position) {
    // The pointer's user needs no focus; a tap made by Submit lands on the focus itself.
    Selectable* handler = HandlerOf(Raycast(position));
    if (handler != focused.Get()) SetFocus(nullptr);
    // A release we never saw (focus lost mid-press) must not leave the old control held.
    if (Selectable* old = pressed.Get()) old->OnPointerUp();
    pressed = handler;
    if (handler) handler->OnPointerDown();
}

void EventSystem::Release(glm::vec2 position) {
    Selectable* s = pressed.Get();
    // Emptied before the callbacks, so whatever they trigger sees no press in progress.
    pressed.Reset();
    if (!s) return;
    s->OnPointerUp();
    // Checked again at release, as the control may have been covered, moved or made uninteractable
    // while held.
    if (HandlerOf(Raycast(position)) != s || !s->IsInteractable()) return;
    ++clicks;
    // The name is taken before the click, because the handler may destroy the control; s is not
    // touched after that call.
    lastClicked = s->gameObject()->name();
    s->OnPointerClick();
}

GameObject* EventSystem::Raycast(glm::vec2 screenPoint) {
    static std::vector<Canvas*> canvases;
    Canvas::CollectRootCanvases(canvases);
    // The canvases come in drawing order, so walking backwards tries the topmost first.
    for (size_t i = canvases.size(); i-- > 0;) {
        Canvas* canvas = canvases[i];
        if (GameObject* hit = RaycastIn(canvas->gameObject(), canvas->Placement(), UiGroupState{}, screenPoint))
            return hit;
    }
    return nullptr;
}

Selectable* EventSystem::HandlerOf(GameObject* hit) {
    for (const GameObject* g = hit; g;
         g = g->transform()->parent() ? g->transform()->parent()->gameObject() : nullptr) {
        // Interactability is not asked here: an enabled but uninteractable control still ends the
        // climb, so it absorbs the press instead of passing it to a Selectable above.
        for (const auto& c : g->Components())
            if (auto* s = dynamic_cast<Selectable*>(c.get()); s && s->isActiveAndEnabled()) return s;
    }
    return nullptr;
}

GameObject* EventSystem::FindButtonByName(const std::string& name) {
    GameObject* found = nullptr;
    GameObject::VisitAll([&](GameObject* g) {
        if (found || !g->activeInHierarchy() || g->name() != name) return;
        // Any enabled Selectable qualifies, not just a Button, and the first match in visiting
        // order wins.
        for (const auto& c : g->Components())
            if (auto* s = dynamic_cast<Selectable*>(c.get()); s && s->isActiveAndEnabled()) {
                found = g;
                return;
            }
    });
    return found;
}

std::optional<glm::vec2> EventSystem::ScreenCenterOf(const GameObject* object) {
    // Null is accepted, which lets Click pass on a failed name search unchecked.
    if (!object || !object->activeInHierarchy() || !RootCanvasAbove(object)) return std::nullopt;
    return RectTransform::PlacementOf(object).OnScreen().center();
}

void EventSystem::SetFocus(Selectable* selectable) {
    if (Selectable* old = focused.Get()) old->SetFocused(false);
    focused = selectable;
    if (selectable) selectable->SetFocused(true);
}

// Not a plain getter: the focus is checked again on each call and dropped once its control is
// disabled, off any root canvas, or covered at its centre.
Selectable* EventSystem::focusedSelectable() {
    Selectable* s = focused.Get();
    if (!s) return nullptr;
    const std::optional<glm::vec2> centre = ScreenCenterOf(s->gameObject());
    if (!s->isActiveAndEnabled() || !s->IsInteractable() || !centre || HandlerOf(Raycast(*centre)) != s) {
        SetFocus(nullptr);
        return nullptr;
    }
    return s;
}

void EventSystem::MoveFocus(glm::vec2 direction) {
    const auto controls = TappableControls();
    Selectable* from = focusedSelectable();
    if (!from) {
        // With nothing focused, the first move ignores the direction and picks the control nearest
        // the middle of the screen.
        SetFocus(NearestTo(controls, ViewCentre()));
        return;
    }
    // The dereference is fine because focusedSelectable has just found a centre for this control.
    const glm::vec2 origin = *ScreenCenterOf(from->gameObject());
    const float length = std::hypot(direction.x, direction.y);
    if (length <= 0.0f) return;
    const glm::vec2 dir = direction / length;
    // The nearest control ahead, with sideways distance counting double so a button straight
    // ahead wins over a closer one off to the side.
    Selectable* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (const auto& [s, centre] : controls) {
        if (s == from) continue;
        const glm::vec2 d = centre - origin;
        const float ahead = d.x * dir.x + d.y * dir.y;
        // Skips controls behind, level with, or less than about a pixel ahead of the focus.
        if (ahead <= 1.0f) continue;
        const float aside = std::abs(d.x * dir.y - d.y * dir.x);
        // For an upward move, a control at offset (0, 100) scores 100, while one at (40, 60)
        // scores 60 + 2 * 40 = 140 and loses although it is nearer.
        if (const float score = ahead + 2.0f * aside; score < bestScore) {
            bestScore = score;
            best = s;
        }
    }
    if (best) SetFocus(best);
}

// Taps the focused control or, without one, whatever lies at the screen's centre. True means the
// UI took the input, not that a click has happened: the tap is only fed to Input here.
bool EventSystem::Submit() {
    if (Selectable* s = focusedSelectable()) {
        const glm::vec2 centre = *ScreenCenterOf(s->gameObject());
        Input::SetPointer(true, centre.x, centre.y);
        Input::SetPointer(false, centre.x, centre.y);
        return true;
    }
    const glm::vec2 centre = ViewCentre();
    GameObject* hit = Raycast(centre);
    if (!hit) return false;
    if (Selectable* s = HandlerOf(hit); s && s->IsInteractable()) {
        Input::SetPointer(true, centre.x, centre.y);
        Input::SetPointer(false, centre.x, centre.y);
        return true;
    }
    // There is UI at the centre but nothing to press, so the input goes into choosing a focus for
    // the next Submit.
    SetFocus(NearestTo(TappableControls(), centre));
    return true;
}

// The tap goes to the centre of the named control, and whichever control is topmost at that point
// receives it. False means no tap was sent.
bool EventSystem::Click(const std::string& name) {
    GameObject* button = FindButtonByName(name);
    const std::optional<glm::vec2> center = ScreenCenterOf(button);
    if (!center) {
        Log::Error("click: no active button named \"" + name + "\"");
        return false;
    }
    Input::SetPointer(true, center->x, center->y);
    Input::SetPointer(false, center->x, center->y);
    return true;
}

}  // namespace engine
