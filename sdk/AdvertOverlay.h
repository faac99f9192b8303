#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace sdk {

// The desktop look of the sample adverts, drawn over the game on its own canvas: a labelled
// banner strip at the bottom while a banner shows, and a full-screen panel while an
// interstitial (closable after 2 s) or a rewarded video (5 s countdown; closing early earns
// nothing) shows. Its close button is "AdCloseButton". It follows the advert state every
// frame and lives across scene loads.
class AdvertOverlay : public engine::Behaviour {
public:
    static constexpr int SORTING_ORDER = 30000;
    static constexpr float BANNER_HEIGHT = 150.0f;  // canvas units
    static constexpr const char* OBJECT_NAME = "AdvertOverlay";
    static constexpr const char* CLOSE_BUTTON_NAME = "AdCloseButton";

    // The one overlay, made (and kept across loads) when there is none yet.
    static AdvertOverlay* Ensure();

    // Builds its banner and advert panel under its own object.
    void Awake() override;
    // After the adverts' timers ran this frame: shows what is on screen.
    void LateUpdate() override;

    void _onClickClose();

    engine::Ref<engine::GameObject> banner;
    engine::Ref<engine::GameObject> screen;
    engine::Ref<engine::Text> titleText;
    engine::Ref<engine::Text> bodyText;
    engine::Ref<engine::Text> countdownText;
    engine::Ref<engine::Text> closeLabel;
    engine::Ref<engine::Button> closeButton;

private:
    enum class Shown { None, Interstitial, Rewarded };
    void Show(Shown kind, int seconds, bool closable);

    Shown shown = Shown::None;
    int shownSeconds = -1;
    bool shownClosable = false;
};

}  // namespace sdk
