#include "game/localization/FixArabic3DText.h"

#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "sdk/localization/ArabicShaper.h"

using namespace engine;

namespace game {

void FixArabic3DText::Start() {
    // The engine's one text control stands in for the 3D text mesh (on a world-space canvas).
    Text* label = GetComponent<Text>();
    if (!label) {
        Log::Warning("FixArabic3DText on '" + name() + "': no text beside it");
        return;
    }
    const std::string shaped = sdk::ArabicShaper::Shape(label->text(), showTashkeel, useHinduNumbers);
    label->SetText(shaped);
    Log::Info(shaped);
}

}  // namespace game
