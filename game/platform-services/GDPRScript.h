#pragma once

#include <memory>
#include <optional>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "game/persistence/PrefsKeys.h"
#include "sdk/FormError.h"

namespace engine {
class GameObject;
}

namespace sdk {
class ConsentForm;
}

namespace game {

// Drives the game's privacy-consent panel and the consent SDK. The player's answer is kept
// in "AdsConsent" (-1 never answered, 0 denied, 1 granted); each answer asks the SDK for
// fresh consent information and shows the SDK's form for as long as it says Required.
class GDPRScript : public engine::Behaviour {
public:
    static constexpr const char* CONSENT_PREFS_NAME = PrefsKeys::ADS_CONSENT;

    GDPRScript();
    ~GDPRScript() override;
    GDPRScript(const GDPRScript&) = delete;
    GDPRScript& operator=(const GDPRScript&) = delete;

    // Set by the scene builder.
    engine::Ref<engine::GameObject> consentCanvas;
    engine::Ref<engine::GameObject> turnOnBtn;
    engine::Ref<engine::GameObject> turnOffBtn;
    engine::Ref<engine::GameObject> popOn;
    engine::Ref<engine::GameObject> popOff;

    // Shows the panel in the state of the saved answer; the SDK is not contacted.
    void Start() override;

    // Buttons.
    void ConsentYes();
    void ConsentNo();
    void ShowConsentCanvas();
    void HideConsentCanvas();
    void ShowTurnOffPop();
    void ShowTurnOnPop();
    // Starts the SDK flow: update the consent information, then load and show its form.
    void showGDPR();

    // The form last loaded from the SDK (tests).
    const std::shared_ptr<sdk::ConsentForm>& consentForm() const { return _consentForm; }

private:
    void UpdateConsentButtons();
    void OnConsentInfoUpdated(std::optional<sdk::FormError> error);
    void LoadConsentForm();
    void OnLoadConsentForm(std::shared_ptr<sdk::ConsentForm> form, std::optional<sdk::FormError> error);
    void OnShowForm(std::optional<sdk::FormError> error);

    std::shared_ptr<sdk::ConsentForm> _consentForm;
};

}  // namespace game
