/*
 * Checks how a consent panel moves between its saved answer, its two answer methods and the SDK
 * consent flow. A test builds the panel with MakePanel, calls ConsentYes or ConsentNo, runs frames
 * so that pending SDK steps can finish, then compares the log, the panel state, the preferences
 * and the SDK counters. Settings and log capture belong to the fixture, so a loop over cases has
 * to unload the scene and clear what the previous case left.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/platform-services/GDPRScript.h"
#include "game/platform-services/ServicesFixture.h"

using namespace engine;
using game::GDPRScript;

namespace {

class GDPRScriptTest : public servicetest::ServicesFixture {
protected:
    // The panel as a scene would wire it: a canvas holding both buttons and both indicators.
    GDPRScript* MakePanel() {
        GameObject* root = GameObject::Create("ConsentPanel");
        canvas = GameObject::Create("ConsentCanvas", root->transform());
        turnOn = GameObject::Create("TurnOn", canvas->transform());
        turnOff = GameObject::Create("TurnOff", canvas->transform());
        popOn = GameObject::Create("PopOn", canvas->transform());
        popOff = GameObject::Create("PopOff", canvas->transform());
        GDPRScript* script = root->AddComponent<GDPRScript>();
        script->consentCanvas = canvas;
        script->turnOnBtn = turnOn;
        script->turnOffBtn = turnOff;
        script->popOn = popOn;
        script->popOff = popOff;
        // The references are assigned before this frame because Start runs in it and switches the
        // objects they point to. Start also writes its log lines here, so a test that does not
        // want them clears the capture after MakePanel returns.
        Frames(1);  // Start
        return script;
    }
    // Five active flags compared as one value. The case tables and State fill them by position, so
    // a change in field order has to be made there too: {ON, OFF, ON, ON, OFF} means canvas shown,
    // turnOn hidden, turnOff and popOn shown, popOff hidden.
    struct PanelState {
        bool canvas, turnOn, turnOff, popOn, popOff;
        bool operator==(const PanelState&) const = default;
    };
    PanelState State() const {
        return {canvas->activeSelf(), turnOn->activeSelf(), turnOff->activeSelf(), popOn->activeSelf(),
                popOff->activeSelf()};
    }
    static void ClickFormButton(const char* name) {
        GameObject* button = GameObject::Find(name);
        // ASSERT_NE returns from this helper alone, which keeps the null pointer from being used
        // below; the calling test is marked failed but runs on.
        ASSERT_NE(button, nullptr) << name;
        button->GetComponent<Button>()->onClick.Raise();
    }

    GameObject* canvas = nullptr;
    GameObject* turnOn = nullptr;
    GameObject* turnOff = nullptr;
    GameObject* popOn = nullptr;
    GameObject* popOff = nullptr;
};

constexpr bool ON = true;
constexpr bool OFF = false;

TEST_F(GDPRScriptTest, StartShowsThePanelForTheSavedAnswerWithoutAskingTheSdk) {
    struct Case {
        const char* label;
        int saved;  // -2: no key
        std::vector<std::string> lines;
        PanelState state;
    };
    const Case cases[] = {
        {"never answered", -2, {"Initial Consent Status (Before): -1"}, {ON, ON, OFF, OFF, ON}},
        {"denied",
         0,
         {"Initial Consent Status (Before): 0", "Retrieved Consent Status (After Reading): 0"},
         {ON, ON, OFF, OFF, ON}},
        {"granted",
         1,
         {"Initial Consent Status (Before): 1", "Retrieved Consent Status (After Reading): 1"},
         {ON, OFF, ON, ON, OFF}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        PlayerPrefs::DeleteAll();
        // With -2 the key stays absent, and the script then reports -1 and logs no second line. A
        // stored 0 leads to the same panel as no answer, so the log is what tells the two apart.
        if (c.saved != -2) PlayerPrefs::SetInt("AdsConsent", c.saved);
        capture.Clear();
        MakePanel();
        Frames(3);
        EXPECT_EQ(Lines(LogLevel::Info), c.lines);
        EXPECT_EQ(State(), c.state);
        EXPECT_EQ(sdk::ConsentInformation::updateCount(), 0);
        runtime.UnloadAll();
    }
}

TEST_F(GDPRScriptTest, AnAnswerIsSavedSwitchesThePanelAndStartsTheSdkFlow) {
    struct Case {
        const char* label;
        bool yes;
        int saved;
        const char* line;
        PanelState state;
    };
    const Case cases[] = {
        {"yes", true, 1, "Consent granted, Memorin AdsConsent (After Save): 1", {ON, OFF, ON, ON, OFF}},
        {"no", false, 0, "Consent denied, Memorin AdsConsent (After Save): 0", {ON, ON, OFF, OFF, ON}},
    };
    // With no form on offer the flow stops after the information update, so a case can be judged
    // by that one request and a load count of 0.
    settings.consentFormAvailable = false;
    settings.consentTestDeviceId = "0123456789ABCDEF0123456789ABCDEF";
    ApplySettings();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        PlayerPrefs::DeleteAll();
        sdk::ConsentInformation::Reset();
        GDPRScript* script = MakePanel();
        capture.Clear();
        c.yes ? script->ConsentYes() : script->ConsentNo();
        EXPECT_EQ(PlayerPrefs::GetInt("AdsConsent", -1), c.saved);
        EXPECT_EQ(Lines(LogLevel::Info), std::vector<std::string>{c.line});
        EXPECT_EQ(State(), c.state);
        // Checked before a frame runs, so the request has to go out within the call itself. The
        // assertion stops the test on a wrong count, since lastRequest is dereferenced next.
        ASSERT_EQ(sdk::ConsentInformation::updateCount(), 1);
        const auto& request = *sdk::ConsentInformation::lastRequest();
        EXPECT_FALSE(request.tagForUnderAgeOfConsent);
        EXPECT_EQ(request.consentDebugSettings.debugGeography, sdk::DebugGeography::EEA);
        EXPECT_EQ(static_cast<int>(request.consentDebugSettings.debugGeography), 1);
        EXPECT_EQ(request.consentDebugSettings.testDeviceHashedIds,
                  std::vector<std::string>{"0123456789ABCDEF0123456789ABCDEF"});
        Frames(3);
        EXPECT_EQ(sdk::ConsentForm::loadCount(), 0);  // no form available: the flow ends quietly
        EXPECT_TRUE(Lines(LogLevel::Error).empty());
        runtime.UnloadAll();
    }
}

// Follows one panel through two dismissals with cumulative counters. The first answer gives load 1
// and show 1, the refused form leads to load 2 and show 2 because the status is still Required,
// and the accepted one to load 3 with show left at 2.
TEST_F(GDPRScriptTest, TheFormIsReloadedAfterEachDismissalAndShownWhileRequired) {
    settings.consentStatus = sdk::ConsentStatus::Required;
    settings.consentStatusAfterDismiss = sdk::ConsentStatus::Required;
    ApplySettings();
    GDPRScript* script = MakePanel();
    script->ConsentYes();
    Frames(3);
    EXPECT_EQ(sdk::ConsentForm::loadCount(), 1);
    EXPECT_EQ(sdk::ConsentForm::showCount(), 1);
    GameObject* overlay = GameObject::Find(sdk::ConsentForm::OVERLAY_NAME);
    ASSERT_NE(overlay, nullptr);
    bool labelled = false;
    for (Text* text : overlay->GetComponentsInChildren<Text>())
        labelled = labelled || text->text().find("stand-in") != std::string::npos;
    EXPECT_TRUE(labelled);

    ClickFormButton(sdk::ConsentForm::DO_NOT_CONSENT_BUTTON);
    Frames(3);
    EXPECT_EQ(sdk::ConsentForm::loadCount(), 2);
    EXPECT_EQ(sdk::ConsentForm::showCount(), 2);
    ASSERT_NE(GameObject::Find(sdk::ConsentForm::OVERLAY_NAME), nullptr);

    // Once the answer is no longer Required, the next load is kept but not shown.
    settings.consentStatusAfterDismiss = sdk::ConsentStatus::Obtained;
    ApplySettings();
    ClickFormButton(sdk::ConsentForm::CONSENT_BUTTON);
    Frames(3);
    EXPECT_EQ(sdk::ConsentForm::loadCount(), 3);
    EXPECT_EQ(sdk::ConsentForm::showCount(), 2);
    EXPECT_EQ(GameObject::Find(sdk::ConsentForm::OVERLAY_NAME), nullptr);
    ASSERT_NE(script->consentForm(), nullptr);
    EXPECT_FALSE(script->consentForm()->isShowing());
    EXPECT_EQ(sdk::ConsentInformation::GetConsentStatus(), sdk::ConsentStatus::Obtained);
    EXPECT_TRUE(Lines(LogLevel::Error).empty());
}

TEST_F(GDPRScriptTest, NotRequiredLoadsAFormButNeverShowsIt) {
    settings.consentStatus = sdk::ConsentStatus::NotRequired;
    ApplySettings();
    GDPRScript* script = MakePanel();
    script->ConsentNo();
    Frames(4);
    // The status holds back the show, not the load: the form is fetched once and kept by the
    // script, with no overlay in the scene.
    EXPECT_EQ(sdk::ConsentForm::loadCount(), 1);
    EXPECT_EQ(sdk::ConsentForm::showCount(), 0);
    EXPECT_NE(script->consentForm(), nullptr);
    EXPECT_EQ(GameObject::Find(sdk::ConsentForm::OVERLAY_NAME), nullptr);
}

TEST_F(GDPRScriptTest, EachSdkErrorIsOneErrorLineAndEndsTheFlow) {
    struct Case {
        const char* label;
        std::string sdk::ServiceSettings::*field;
        int loads;
        int shows;
    };
    // The counters tell how far the flow got: a failed update or load leaves both at 0, while a
    // failed show comes after one completed load and is not counted as shown.
    const Case cases[] = {
        {"update", &sdk::ServiceSettings::consentUpdateError, 0, 0},
        {"load", &sdk::ServiceSettings::consentLoadError, 0, 0},
        {"show", &sdk::ServiceSettings::consentShowError, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A fresh settings object drops the error of the previous case. It also drops the
        // fixture's choice on country lookup, which is why that is switched off again below.
        settings = sdk::ServiceSettings{};
        settings.countryLookupEnabled = false;
        settings.*c.field = std::string("stand-in ") + c.label + " failure";
        ApplySettings();
        PlayerPrefs::DeleteAll();
        sdk::ConsentForm::ResetCounts();
        GDPRScript* script = MakePanel();
        const PanelState before = {ON, ON, OFF, OFF, ON};
        script->ConsentNo();
        capture.Clear();
        Frames(5);
        EXPECT_EQ(Lines(LogLevel::Error), std::vector<std::string>{std::string("stand-in ") + c.label + " failure"});
        EXPECT_EQ(sdk::ConsentForm::loadCount(), c.loads);
        EXPECT_EQ(sdk::ConsentForm::showCount(), c.shows);
        EXPECT_EQ(State(), before);
        EXPECT_EQ(PlayerPrefs::GetInt("AdsConsent", -1), 0);
        runtime.UnloadAll();
    }
}

}  // namespace
