/*
 * Fills the label once, on creation; with no label set it does nothing.
 */
#include "game/localization/AppVersionDisplay.h"

#include "engine/core/Application.h"
#include "engine/ui/Text.h"

namespace game {

void AppVersionDisplay::Awake() {
    if (engine::Text* text = versionText.Get()) text->SetText("Version " + engine::Application::version());
}

}  // namespace game
