/*
 * Keeps the consent panel in step with a saved answer and runs the consent SDK's form after an
 * answer is given. Start and UpdateConsentButtons read the preference; ConsentYes and ConsentNo
 * write it, switch the panel and call showGDPR. From there control passes through a chain of
 * callbacks: information updated, form loaded, form shown, then load again. An error at one of
 * these steps is logged and ends the chain, as does a status other than Required.
 */
#include "game/platform-services/GDPRScript.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "sdk/ConsentForm.h"
#include "sdk/ConsentInformation.h"
#include "sdk/ServiceSettings.h"

using namespace engine;

namespace game {

namespace {

// An unset or destroyed reference is skipped, so a partly wired panel does not stop the caller.
void SetActive(const Ref<GameObject>& object, bool active) {
    if (GameObject* g = object.Get()) g->SetActive(active);
}

void LogFormError(const sdk::FormError& error) { Log::Error(error.message); }

}  // namespace

GDPRScript::GDPRScript() = default;
GDPRScript::~GDPRScript() = default;

void GDPRScript::Start() {
    // The canvas and both pops are hidden first, so the branch below starts from a known state
    // whatever the scene had active.
    SetActive(consentCanvas, false);
    SetActive(popOn, false);
    SetActive(popOff, false);
    const int consent = PlayerPrefs::GetInt(CONSENT_PREFS_NAME, -1);
    Log::Info("Initial Consent Status (Before): " + std::to_string(consent));
    if (consent == -1) {
        ShowConsentCanvas();
        SetActive(popOff, true);
    } else {
        SetActive(consentCanvas, true);
        UpdateConsentButtons();
    }
}

void GDPRScript::UpdateConsentButtons() {
    const int consent = PlayerPrefs::GetInt(CONSENT_PREFS_NAME, -1);
    Log::Info("Retrieved Consent Status (After Reading): " + std::to_string(consent));
    // Any value but 1 counts as not granted, so -1 and 0 look the same here: the turn-on button
    // and popOff show, and their opposites hide.
    const bool granted = consent == 1;
    SetActive(turnOffBtn, granted);
    SetActive(turnOnBtn, !granted);
    SetActive(popOn, granted);
    SetActive(popOff, !granted);
}

// Saves before touching the panel or the SDK, so the answer is stored even if the form flow then
// fails. Afterwards the panel offers turning off: turnOffBtn and popOn are active.
void GDPRScript::ConsentYes() {
    PlayerPrefs::SetInt(CONSENT_PREFS_NAME, 1);
    PlayerPrefs::Save();
    Log::Info("Consent granted, Memorin AdsConsent (After Save): " +
              std::to_string(PlayerPrefs::GetInt(CONSENT_PREFS_NAME, 0)));
    SetActive(popOn, true);
    SetActive(popOff, false);
    ShowTurnOffPop();
    showGDPR();
}

// Mirror of ConsentYes with 0 saved. The SDK flow starts after a denial too; it goes by the SDK's
// own status and does not read this preference.
void GDPRScript::ConsentNo() {
    PlayerPrefs::SetInt(CONSENT_PREFS_NAME, 0);
    PlayerPrefs::Save();
    Log::Info("Consent denied, Memorin AdsConsent (After Save): " +
              std::to_string(PlayerPrefs::GetInt(CONSENT_PREFS_NAME, 0)));
    SetActive(popOn, false);
    SetActive(popOff, true);
    ShowTurnOnPop();
    showGDPR();
}

void GDPRScript::ShowConsentCanvas() {
    SetActive(consentCanvas, true);
    SetActive(turnOnBtn, true);
    SetActive(turnOffBtn, false);
}

void GDPRScript::HideConsentCanvas() { SetActive(consentCanvas, false); }

void GDPRScript::ShowTurnOffPop() {
    SetActive(turnOffBtn, true);
    SetActive(turnOnBtn, false);
}

void GDPRScript::ShowTurnOnPop() {
    SetActive(turnOnBtn, true);
    SetActive(turnOffBtn, false);
}

void GDPRScript::showGDPR() {
    sdk::ConsentRequestParameters request;
    request.tagForUnderAgeOfConsent = false;
    request.consentDebugSettings.debugGeography = sdk::DebugGeography::EEA;
    request.consentDebugSettings.testDeviceHashedIds = {sdk::ServiceSettings::Current().consentTestDeviceId};
    // Completions may arrive after this component is gone; they then do nothing.
    Ref<GDPRScript> self(this);
    sdk::ConsentInformation::Update(request, [self](std::optional<sdk::FormError> error) {
        if (GDPRScript* script = self.Get()) script->OnConsentInfoUpdated(std::move(error));
    });
}

void GDPRScript::OnConsentInfoUpdated(std::optional<sdk::FormError> error) {
    if (error) {
        LogFormError(*error);
        return;
    }
    // When no form is available the flow ends here and _consentForm keeps its earlier value.
    if (sdk::ConsentInformation::IsConsentFormAvailable()) LoadConsentForm();
}

void GDPRScript::LoadConsentForm() {
    Ref<GDPRScript> self(this);
    sdk::ConsentForm::Load([self](std::shared_ptr<sdk::ConsentForm> form, std::optional<sdk::FormError> error) {
        if (GDPRScript* script = self.Get()) script->OnLoadConsentForm(std::move(form), std::move(error));
    });
}

void GDPRScript::OnLoadConsentForm(std::shared_ptr<sdk::ConsentForm> form, std::optional<sdk::FormError> error) {
    if (error) {
        LogFormError(*error);
        return;
    }
    _consentForm = std::move(form);
    // A form that loads while the status is not Required is kept but not shown, and this is what
    // ends the cycle of loading and showing.
    if (sdk::ConsentInformation::GetConsentStatus() != sdk::ConsentStatus::Required) return;
    Ref<GDPRScript> self(this);
    _consentForm->Show([self](std::optional<sdk::FormError> showError) {
        if (GDPRScript* script = self.Get()) script->OnShowForm(std::move(showError));
    });
}

void GDPRScript::OnShowForm(std::optional<sdk::FormError> error) {
    if (error) {
        LogFormError(*error);
        return;
    }
    // Goes round again once a form has been shown without error. If the status has left Required
    // by then, one more form is loaded and stays unshown.
    LoadConsentForm();
}

}  // namespace game
