#include "content/LevelBackdrop.h"

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/gameplay/GameController.h"
#include "game/gameplay/GradientBackground.h"
#include "game/gameplay/Level.h"

namespace content {

using namespace engine;

void LevelBackdrop::Update() {
    if (painted) return;
    const game::GameController* flow = game::GameController::instance;
    if (!flow || !flow->level || !flow->level->levelColorPreset) return;
    const game::LevelColorPreset& preset = *flow->level->levelColorPreset;
    // Darker at the foot of the screen, the preset's own colour overhead.
    if (game::GradientBackground* sky = gradient.Get())
        sky->SetColor(Color::Lerp(preset.cameraStartColor, Color::Black(), 0.35f),
                      Color::Lerp(preset.cameraStartColor, preset.cameraEndColor, 0.6f));
    // A pale shade of the sky, so the ball stands out against the column behind it.
    if (MeshRenderer* body = pillarBody.Get())
        body->SetOverrideColor(Material::COLOR_PROPERTY, Color::Lerp(preset.cameraStartColor, Color::White(), 0.45f));
    painted = true;
}

}  // namespace content
