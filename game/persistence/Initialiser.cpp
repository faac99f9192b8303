/*
 * Runs Init, in list order, on the assets that implement IInitialized; the cast gives null for
 * others and for empty entries, which are skipped.
 */
#include "game/persistence/Initialiser.h"

#include "game/persistence/IInitialized.h"
#include "tween/Tweens.h"

namespace game {

void Initialiser::Awake() {
    for (const auto& asset : m_InitObjects)
        if (auto* initialized = dynamic_cast<IInitialized*>(asset.get())) initialized->Init();
    tween::Tweens::Init();
    engine::Object::Destroy(this);
}

}  // namespace game
