/*
 * Runs the update manager component through the outcomes of an update check: nothing to do, a
 * failed check, an immediate update, and the flexible update tried when the immediate one fails.
 * One table drives it: a case sets four results on the SDK settings, creates the component, runs
 * frames, and compares the whole log in order along with the number of update starts. The log is
 * the main evidence of the path taken, so a reworded or reordered message fails the test.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "game/platform-services/InAppUpdateManager.h"
#include "game/platform-services/ServicesFixture.h"

using namespace engine;
using sdk::AppUpdateErrorCode;
using sdk::UpdateAvailability;

namespace {

class InAppUpdateManagerTest : public servicetest::ServicesFixture {};

// The fields from checkError to flexibleError are what the SDK is told to answer; those after them
// are what must come out.
struct UpdateCase {
    const char* label;
    AppUpdateErrorCode checkError;
    UpdateAvailability availability;
    AppUpdateErrorCode immediateError;
    AppUpdateErrorCode flexibleError;
    std::vector<std::string> lines;  // "I " or "W " and the text
    // A start is counted when it is attempted, not when it succeeds: the fallback cases expect 1
    // and 1 although the immediate start returned an error.
    int immediateStarts;
    int flexibleStarts;
};

TEST_F(InAppUpdateManagerTest, EachPathOfTheUpdateCheck) {
    using A = AppUpdateErrorCode;
    using U = UpdateAvailability;
    // Expected ahead of the started line, so the check begins before the component reports itself
    // initialized.
    const std::string checking = "I InAppUpdate: Checking for update...";
    const std::string started = "I InAppUpdate: Script started, AppUpdateManager initialized.";
    // Cases that stop early still give the later inputs a value. The failed check keeps
    // UpdateAvailable to show that the error decides first, and Unknown ends in the same way as
    // UpdateNotAvailable.
    const UpdateCase cases[] = {
        {"not available",
         A::NoError,
         U::UpdateNotAvailable,
         A::NoError,
         A::NoError,
         {checking, started, "I InAppUpdate: Update check success. Availability = UpdateNotAvailable",
          "I InAppUpdate: No update available."},
         0,
         0},
        {"unknown",
         A::NoError,
         U::Unknown,
         A::NoError,
         A::NoError,
         {checking, started, "I InAppUpdate: Update check success. Availability = Unknown",
          "I InAppUpdate: No update available."},
         0,
         0},
        {"check fails",
         A::ErrorApiNotAvailable,
         U::UpdateAvailable,
         A::NoError,
         A::NoError,
         {checking, started, "W InAppUpdate: CheckForUpdate failed: ErrorApiNotAvailable"},
         0,
         0},
        {"immediate starts",
         A::NoError,
         U::UpdateAvailable,
         A::NoError,
         A::NoError,
         {checking, started, "I InAppUpdate: Update check success. Availability = UpdateAvailable",
          "I InAppUpdate: Update available, starting immediate update...", "I InAppUpdate: Launching update flow...",
          "I InAppUpdate: Update flow started successfully."},
         1,
         0},
        {"resumes developer-triggered",
         A::NoError,
         U::DeveloperTriggeredUpdateInProgress,
         A::NoError,
         A::NoError,
         {checking, started, "I InAppUpdate: Update check success. Availability = DeveloperTriggeredUpdateInProgress",
          "I InAppUpdate: Resuming developer-triggered update...", "I InAppUpdate: Launching update flow...",
          "I InAppUpdate: Update flow started successfully."},
         1,
         0},
        {"falls back to flexible",
         A::NoError,
         U::UpdateAvailable,
         A::ErrorUpdateNotAllowed,
         A::NoError,
         {checking, started, "I InAppUpdate: Update check success. Availability = UpdateAvailable",
          "I InAppUpdate: Update available, starting immediate update...", "I InAppUpdate: Launching update flow...",
          "W InAppUpdate: StartUpdate failed: ErrorUpdateNotAllowed",
          "I InAppUpdate: Trying flexible update as fallback...",
          "I InAppUpdate: Flexible update started. User will be notified when download is complete."},
         1,
         1},
        {"flexible fails too",
         A::NoError,
         U::UpdateAvailable,
         A::ErrorUserCanceled,
         A::ErrorInstallNotAllowed,
         {checking, started, "I InAppUpdate: Update check success. Availability = UpdateAvailable",
          "I InAppUpdate: Update available, starting immediate update...", "I InAppUpdate: Launching update flow...",
          "W InAppUpdate: StartUpdate failed: ErrorUserCanceled",
          "I InAppUpdate: Trying flexible update as fallback...",
          "W InAppUpdate: Flexible update failed: ErrorInstallNotAllowed"},
         1,
         1},
    };
    for (const UpdateCase& c : cases) {
        SCOPED_TRACE(c.label);
        settings.updateCheckError = c.checkError;
        settings.updateAvailability = c.availability;
        settings.immediateUpdateError = c.immediateError;
        settings.flexibleUpdateError = c.flexibleError;
        ApplySettings();
        // Counts and captured lines are cleared ahead of creating the component, because its first
        // line belongs to the expected list and the counts are per case.
        sdk::AppUpdateManager::ResetCounts();
        capture.Clear();
        GameObject::Create("InAppUpdateManager")->AddComponent<game::InAppUpdateManager>();
        // Check, immediate start and flexible start follow one another; ten frames are enough for
        // the longest path.
        Frames(10);
        std::vector<std::string> lines;
        // Takes lines of every level, so an unexpected warning or error breaks the comparison too.
        // The level letter goes in front, which turns a warning into "W " and its text.
        for (const auto& line : capture.Lines())
            lines.push_back(std::string(1, Log::LevelLetter(line.level)) + " " + line.text);
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(sdk::AppUpdateManager::immediateStarts(), c.immediateStarts);
        EXPECT_EQ(sdk::AppUpdateManager::flexibleStarts(), c.flexibleStarts);
        runtime.UnloadAll();
    }
}

}  // namespace
