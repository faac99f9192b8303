/*
 * Gives a test of the service components a runtime, a log capture and a known starting state.
 * SetUp and TearDown share ResetStandIns, because the SDK classes keep static state that would
 * otherwise pass from one test to the next. A test changes the settings member, hands it over with
 * ApplySettings and then advances the runtime with Frames.
 */
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/web/LocalHttpServer.h"
#include "engine/web/MainThreadQueue.h"
#include "sdk/AnalyticsClient.h"
#include "sdk/AnalyticsOutbox.h"
#include "sdk/AnalyticsUploader.h"
#include "sdk/AppUpdateManager.h"
#include "sdk/ConsentForm.h"
#include "sdk/ConsentInformation.h"
#include "sdk/CrashReporter.h"
#include "sdk/ReviewManager.h"
#include "sdk/ServiceSettings.h"

namespace servicetest {

// A fresh data folder, memory preferences, service stand-ins reset and settings that make no
// network call; everything is put back afterwards.
class ServicesFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // Counts the setups in this process; with the process id it keeps folders apart, as in
        // ringfall-services-4242-1 and ringfall-services-4242-2.
        static int serial = 0;
        dataDir = (std::filesystem::temp_directory_path() /
                   ("ringfall-services-" + std::to_string(getpid()) + "-" + std::to_string(++serial)))
                      .string();
        // A process id can be reused, so a folder of the same name may be left from an earlier
        // run.
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
        previousDataDir = engine::Application::persistentDataPath();
        engine::Application::SetPersistentDataPath(dataDir);
        engine::PlayerPrefs::DeleteAll();
        settings = sdk::ServiceSettings{};
        settings.countryLookupEnabled = false;
        sdk::ServiceSettings::Set(settings);
        ResetStandIns();
    }
    void TearDown() override {
        // Releases checks a test left on hold, so that the wait below can end; the scene is
        // unloaded after that wait.
        sdk::AnalyticsClient::HoldDependencyChecks(false);
        sdk::AnalyticsClient::WaitForDependencyChecks();
        runtime.UnloadAll();
        ResetStandIns();
        engine::PlayerPrefs::DeleteAll();
        engine::Application::SetPersistentDataPath(previousDataDir);
        std::filesystem::remove_all(dataDir);
    }
    void ResetStandIns() {
        sdk::CrashReporter::Shutdown();
        sdk::AnalyticsOutbox::CloseShared();
        sdk::AnalyticsUploader::Shared().Reset();
        sdk::AnalyticsClient::Reset();
        sdk::ConsentInformation::Reset();
        sdk::ConsentForm::ResetCounts();
        sdk::AppUpdateManager::ResetCounts();
        sdk::ReviewManager::ResetCounts();
        // Comes last, so callbacks posted during the resets above are dropped too.
        engine::MainThreadQueue::Clear();
    }
    void ApplySettings() { sdk::ServiceSettings::Set(settings); }
    void Frames(int n, double dt = 0.02) {
        for (int i = 0; i < n; ++i) runtime.Frame(dt);
    }
    bool FramesUntil(const std::function<bool()>& done) { return webtest::FramesUntil(runtime, done); }
    std::vector<sdk::AnalyticsOutbox::Record> Outbox() { return sdk::AnalyticsOutbox::Shared().All(); }

    // Lines of one level that start with `prefix`.
    std::vector<std::string> Lines(engine::LogLevel level, const std::string& prefix = "") const {
        std::vector<std::string> out;
        // rfind with position 0 can match at the start only, and an empty prefix matches there in
        // any line.
        for (const auto& line : capture.Lines())
            if (line.level == level && line.text.rfind(prefix, 0) == 0) out.push_back(line.text);
        return out;
    }

    engine::Runtime runtime;
    engine::LogCapture capture;
    sdk::ServiceSettings settings;
    std::string dataDir;
    std::string previousDataDir;
};

}  // namespace servicetest
