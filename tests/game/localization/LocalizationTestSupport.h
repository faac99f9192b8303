/*
 * Shared fixture for the localization tests. Preferences, localization settings and the device
 * language are reached through static calls and outlive a single test, so they are reset before
 * and after each one. A test sets locales, device language and saved index, creates the component,
 * runs frames and then reads back the selection, the stored index and the captured log.
 */
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/DeviceLanguage.h"
#include "engine/prefs/PlayerPrefs.h"
#include "sdk/localization/LocalizationSettings.h"

namespace l10ntest {

// A runtime, an empty in-memory preferences store, a chosen device language and a chosen
// locale list; every log line is captured.
class LocalizationFixture : public ::testing::Test {
protected:
    LocalizationFixture() {
        engine::PlayerPrefs::DeleteAll();
        sdk::LocalizationSettings::Reset();
        engine::DeviceLanguage::SetOverride(engine::SystemLanguage::English);
    }
    // Unloading comes first, so components are torn down while the locales and preferences they
    // used are still in place.
    ~LocalizationFixture() override {
        runtime.UnloadAll();
        sdk::LocalizationSettings::Reset();
        engine::DeviceLanguage::SetOverride(std::nullopt);
        engine::PlayerPrefs::DeleteAll();
    }

    // Locales by code; each is listed under the name "Name of <code>".
    static void UseLocales(const std::vector<std::string>& codes) {
        std::vector<sdk::Locale> locales;
        for (const std::string& code : codes) locales.emplace_back(code, "Name of " + code);
        sdk::LocalizationSettings::UseLocales(std::move(locales));
    }
    static void Device(engine::SystemLanguage language) { engine::DeviceLanguage::SetOverride(language); }
    static void SaveIndex(int index) { engine::PlayerPrefs::SetInt("SelectedLocaleIndex", index); }
    // Asking for the key first keeps "nothing stored" apart from a stored 0, which is a valid
    // index.
    static std::optional<int> StoredIndex() {
        if (!engine::PlayerPrefs::HasKey("SelectedLocaleIndex")) return std::nullopt;
        return engine::PlayerPrefs::GetInt("SelectedLocaleIndex");
    }
    static std::string SelectedCode() {
        const sdk::Locale* locale = sdk::LocalizationSettings::SelectedLocale();
        return locale ? locale->code() : "(none)";
    }
    // Selects through a pointer to the entry, so the loop variable must stay a reference; the
    // address of a copy would dangle after its iteration. A code that is not listed changes
    // nothing.
    static void Select(const std::string& code) {
        sdk::LocalizationSettings::InitializationOperation();
        for (const sdk::Locale& locale : sdk::LocalizationSettings::AvailableLocales())
            if (locale.code() == code) sdk::LocalizationSettings::SetSelectedLocale(&locale);
    }

    template <typename T>
    T* Make(const std::string& name = "Localization") {
        return engine::GameObject::Create(name)->AddComponent<T>();
    }
    // Start runs in the first frame; a routine waiting on the package resumes in the next.
    void Frames(int n = 3) {
        for (int i = 0; i < n; ++i) runtime.Frame(1.0 / 60.0);
    }
    std::vector<std::string> Lines(engine::LogLevel level) const { return log.Texts(level); }
    std::vector<std::string> AllLines() const {
        std::vector<std::string> out;
        for (const auto& line : log.Lines()) out.push_back(line.text);
        return out;
    }

    engine::Runtime runtime;
    engine::LogCapture log;
};

}  // namespace l10ntest
