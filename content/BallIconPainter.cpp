/*
 * Paints a slice of the pending pictures each frame, or all while a watched screen is active, and
 * disables itself once none is pending.
 */
#include "content/BallIconPainter.h"

#include "content/BallSkins.h"
#include "engine/core/GameObject.h"

namespace content {

void BallIconPainter::LateUpdate() {
    bool showing = false;
    for (const engine::GameObject* screen : {shop.Get(), offer.Get()})
        showing = showing || (screen && screen->activeInHierarchy());
    if (BallSkins::PaintIcons(showing ? BallSkins::COUNT * BallSkins::ICON_SIZE : ROWS_PER_FRAME)) SetEnabled(false);
}

}  // namespace content
