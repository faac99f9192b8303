/*
 * Passes each chained option on to the running tween behind the handle. Once that tween has ended,
 * or if none was started, the call is skipped and the chain goes on.
 */
#include "tween/TweenBuilder.h"

#include "tween/TweenManager.h"

namespace tween {

// Looked up anew for each option, because a kept pointer could outlive its tween.
Tween* TweenBuilder::Target() const { return manager ? manager->Find(tweenHandle) : nullptr; }

TweenBuilder& TweenBuilder::OnComplete(Tween::Callback callback) {
    if (Tween* t = Target()) t->SetOnComplete(std::move(callback));
    return *this;
}

TweenBuilder& TweenBuilder::SetDelay(float delaySec) {
    if (Tween* t = Target()) t->SetDelay(delaySec);
    return *this;
}

TweenBuilder& TweenBuilder::SetUnscaledTime(bool unscaled) {
    if (Tween* t = Target()) t->SetUnscaledTime(unscaled);
    return *this;
}

TweenBuilder& TweenBuilder::SetEase(Ease ease) {
    if (Tween* t = Target()) t->SetEase(ease);
    return *this;
}

TweenBuilder& TweenBuilder::SetOwner(engine::Object* owner) {
    if (Tween* t = Target()) t->SetOwner(owner);
    return *this;
}

}  // namespace tween
