#include "game/gameplay/GradientBackground.h"

#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/RawImage.h"

namespace game {

using namespace engine;

void GradientBackground::Awake() {
    backgroundTexture = std::make_shared<Texture2D>(TEXTURE_WIDTH, TEXTURE_HEIGHT, "Gradient Background");
    backgroundTexture->SetWrapMode(TextureWrapMode::Clamp);
    backgroundTexture->SetFilterMode(FilterMode::Bilinear);
    if (initOnCreate) SetColor(startColor, endColor);
}

void GradientBackground::SetColor(const Color& first, const Color& last) {
    if (!backgroundTexture) {
        Log::Warning("GradientBackground: SetColor before the texture exists on " + gameObject()->name());
        return;
    }
    const int lastRow = TEXTURE_HEIGHT - 1;
    for (int k = 0; k <= lastRow; ++k)
        backgroundTexture->SetPixel(0, k, Color::Lerp(first, last, static_cast<float>(k) / static_cast<float>(lastRow)));
    backgroundTexture->Apply();
    if (RawImage* image = backgroundImage.Get()) image->SetTexture(backgroundTexture);
    if (backgroundMaterial) backgroundMaterial->SetMainTexture(backgroundTexture);
    if (!backgroundImage && !backgroundMaterial)
        Log::Warning("GradientBackground: nothing to show the gradient on " + gameObject()->name());
}

}  // namespace game
