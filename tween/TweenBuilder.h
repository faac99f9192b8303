#pragma once

#include "tween/Tween.h"
#include "tween/TweenHandle.h"

namespace tween {

class TweenManager;

// What starting a tween returns: options chained onto the new tween, then kept as a handle.
// `movementTween = Tweens::MoveWorldY(t, y, 0.05f, Ease::OutBounce).OnComplete([this] { Smash(); });`
// Options set on a tween that did not start (no target) do nothing.
class TweenBuilder {
public:
    TweenBuilder() = default;
    TweenBuilder(TweenManager* manager, TweenHandle handle) : manager(manager), tweenHandle(handle) {}

    // Runs after the end value was set, unless the tween was killed or its target died.
    TweenBuilder& OnComplete(Tween::Callback callback);
    // Waits this long before moving; start values are read when the wait is over.
    TweenBuilder& SetDelay(float delaySec);
    // Counts real time, so it runs at time scale 0 too.
    TweenBuilder& SetUnscaledTime(bool unscaled = true);
    TweenBuilder& SetEase(Ease ease);
    // Ends silently once `owner` has been destroyed.
    TweenBuilder& SetOwner(engine::Object* owner);

    TweenHandle handle() const { return tweenHandle; }
    operator TweenHandle() const { return tweenHandle; }

private:
    Tween* Target() const;

    TweenManager* manager = nullptr;
    TweenHandle tweenHandle;
};

}  // namespace tween
