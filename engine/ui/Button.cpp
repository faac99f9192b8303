/*
 * Passes a completed pointer click on to the listeners of onClick.
 */
#include "engine/ui/Button.h"

namespace engine {

void Button::OnPointerClick() { onClick.Raise(); }

}  // namespace engine
