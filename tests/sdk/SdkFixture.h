/*
 * Gives each SDK test its own data folder and a clean set of the SDK's shared objects, and
 * restores the previous data path at the end. Tests derive from it, and may call Reset in mid-test
 * to start over while keeping the folder's files.
 */
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/web/MainThreadQueue.h"
#include "sdk/AnalyticsClient.h"
#include "sdk/AnalyticsOutbox.h"
#include "sdk/AnalyticsUploader.h"
#include "sdk/CrashReporter.h"
#include "sdk/ServiceSettings.h"

namespace sdktest {

// A fresh data folder and default settings with no network call; put back afterwards.
class SdkFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id separates test programs running side by side, and the counter separates
        // tests within one process.
        static int serial = 0;
        dataDir = (std::filesystem::temp_directory_path() /
                   ("ringfall-sdk-" + std::to_string(getpid()) + "-" + std::to_string(++serial)))
                      .string();
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
        previousDataDir = engine::Application::persistentDataPath();
        engine::Application::SetPersistentDataPath(dataDir);
        sdk::ServiceSettings settings;
        settings.countryLookupEnabled = false;
        sdk::ServiceSettings::Set(settings);
        Reset();
    }
    void TearDown() override {
        // Reset comes first so that the crash reporter and the outbox are shut while their folder
        // still exists.
        Reset();
        engine::Application::SetPersistentDataPath(previousDataDir);
        std::filesystem::remove_all(dataDir);
    }
    // Clears state that outlives a fixture object, since these services are static or shared; the
    // data folder is not touched.
    static void Reset() {
        sdk::CrashReporter::Shutdown();
        sdk::AnalyticsOutbox::CloseShared();
        sdk::AnalyticsUploader::Shared().Reset();
        sdk::AnalyticsClient::Reset();
        engine::MainThreadQueue::Clear();
    }

    engine::Runtime runtime;
    engine::LogCapture capture;
    std::string dataDir;
    std::string previousDataDir;
};

}  // namespace sdktest
