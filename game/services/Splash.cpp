/*
 * Launches the adverts, then slides the logo from wherever the scene placed it to its anchored
 * origin, one step per frame in a coroutine that Start does not wait for.
 */
#include "game/services/Splash.h"

#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "sdk/Adverts.h"

using namespace engine;

namespace game {

void Splash::Start() {
    sdk::Adverts::Initialize();
    sdk::Adverts::ShowBanner(sdk::Adverts::BannerPosition::Bottom, sdk::Adverts::BannerType::SmartBanner);
    StartCoroutine(MoveToPosition({0.0f, 0.0f}, 1.0f));
}

Routine Splash::MoveToPosition(glm::vec2 target, float duration) {
    RectTransform* logo = splashLogoImg.Get();
    if (!logo) co_return;
    const glm::vec2 start = logo->anchoredPosition();
    float elapsed = 0.0f;
    while (elapsed < duration) {
        // Looked up again after each wait, since the logo may be destroyed between frames.
        logo = splashLogoImg.Get();
        if (!logo) co_return;
        const float t = EaseInOutBack(elapsed / duration);
        logo->SetAnchoredPosition(start + (target - start) * t);
        elapsed += Time::deltaTime();
        co_await NextFrame{};
    }
    // The loop ends without drawing t = 1, so this lands the logo exactly; a duration of 0 comes
    // straight here.
    if ((logo = splashLogoImg.Get())) logo->SetAnchoredPosition(target);
}

float Splash::EaseInOutBack(float t) {
    const float u = 2.0f * t;
    // At t = 0.25, u is 0.5 and the result about -0.094: the logo first backs away from the
    // target.
    if (u < 1.0f) return 0.5f * u * u * (3.5f * u - 2.5f);
    const float w = u - 2.0f;
    return 0.5f * (w * w * (3.5f * w + 2.5f) + 2.0f);
}

}  // namespace game
