/*
 * Clamps a group's alpha and folds the groups along an object's ancestry into one state. At
 * recurses up to the root first, then applies Under to each object on the way back down.
 */
#include "engine/ui/CanvasGroup.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace engine {

void CanvasGroup::SetAlpha(float value) { groupAlpha = std::clamp(value, 0.0f, 1.0f); }

UiGroupState UiGroupState::Under(const GameObject* object) const {
    UiGroupState state = *this;
    for (const auto& c : object->Components()) {
        const auto* group = dynamic_cast<const CanvasGroup*>(c.get());
        if (!group || !group->enabled() || group->IsMarkedForDestroy()) continue;
        // Drops everything gathered so far, including groups listed earlier on this same object,
        // before this group's own values apply.
        if (group->ignoreParentGroups()) state = UiGroupState{};
        state.alpha *= group->alpha();
        state.interactable = state.interactable && group->interactable();
        state.blocksRaycasts = state.blocksRaycasts && group->blocksRaycasts();
    }
    return state;
}

UiGroupState UiGroupState::At(const GameObject* object) {
    if (!object) return {};
    const Transform* parent = object->transform()->parent();
    const UiGroupState above = parent ? At(parent->gameObject()) : UiGroupState{};
    return above.Under(object);
}

}  // namespace engine
