/*
 * Activates the pop-up that the scene supplies, or logs a warning naming this component when the
 * reference is empty.
 */
#include "game/platform-services/RateUsHandler.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace game {

void RateUsHandler::OnRateUsButtonClicked() {
    engine::GameObject* popup = popRateUsCanvas.Get();
    if (!popup) {
        engine::Log::Warning("RateUsHandler on '" + name() + "': no rate-us pop-up is set");
        return;
    }
    popup->SetActive(true);
}

}  // namespace game
