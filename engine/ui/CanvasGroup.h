#pragma once

#include "engine/core/Behaviour.h"

namespace engine {

class GameObject;

// What the canvas groups above an object add up to.
struct UiGroupState {
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;

    // This state with the groups on `object` applied (for a walk that goes down the tree).
    UiGroupState Under(const GameObject* object) const;
    // The state at an object, from every group on it and above it.
    static UiGroupState At(const GameObject* object);
};

// Fades and gates a subtree of the UI: alpha multiplies into every graphic below;
// interactable false makes every Selectable below uninteractable; blocksRaycasts false lets
// pointer hits pass through the whole subtree to what lies under it. Alpha does not affect
// hits: a group at alpha 0 that blocks raycasts still takes touches (set blocksRaycasts
// false to hide a panel from the pointer). Groups nest by multiplying alpha and and-ing the
// flags, unless ignoreParentGroups starts afresh. A disabled group has no effect.
class CanvasGroup : public Behaviour {
public:
    float alpha() const { return groupAlpha; }
    void SetAlpha(float value);
    bool interactable() const { return isInteractable; }
    void SetInteractable(bool value) { isInteractable = value; }
    bool blocksRaycasts() const { return isBlocking; }
    void SetBlocksRaycasts(bool value) { isBlocking = value; }
    bool ignoreParentGroups() const { return ignoreParents; }
    void SetIgnoreParentGroups(bool value) { ignoreParents = value; }

private:
    float groupAlpha = 1.0f;
    bool isInteractable = true;
    bool isBlocking = true;
    bool ignoreParents = false;
};

}  // namespace engine
