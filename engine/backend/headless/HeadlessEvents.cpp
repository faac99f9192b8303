#include "engine/backend/headless/HeadlessEvents.h"

#include "engine/input/Input.h"

namespace engine {

void HeadlessEvents::OnPlatformEvents() { Input::BeginFrame(); }

}  // namespace engine
