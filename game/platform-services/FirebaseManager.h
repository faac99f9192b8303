#pragma once

#include <chrono>
#include <string>

#include "engine/core/Behaviour.h"
#include "sdk/ServiceNames.h"

namespace game {

// The game's one analytics manager, kept for the whole run: starts the analytics client and
// the crash reporter, identifies the device to them, sends "App_Started", looks up the
// player's country once, and sends the per-player game-data event.
class FirebaseManager : public engine::Behaviour {
public:
    FirebaseManager() = default;
    FirebaseManager(const FirebaseManager&) = delete;
    FirebaseManager& operator=(const FirebaseManager&) = delete;

    // On creation: becomes the live manager (a second one destroys its own object), keeps its
    // object across loads and starts the client's dependency check.
    void Awake() override;
    // Clears the live manager if it is this one.
    void OnDestroy() override;

    // Sends the event without parameters once the client is ready; otherwise nothing.
    void LogEvent(const std::string& eventName);
    // Sends "log_user_game_data" once the client is ready; otherwise nothing.
    void LogUserGameData(int level, int coins);

    // The live manager, or null.
    static FirebaseManager* Instance();

    // UTC time as year-month-dayThour:minute:second, every field zero-padded.
    static std::string FormatLastAccess(std::chrono::system_clock::time_point time);

    bool IsFirebaseInitialized() const { return firebaseInitialized; }
    const std::string& UserCountry() const { return userCountry; }
    const std::string& UserId() const { return userId; }

    static constexpr const char* COUNTRY_PATH = "/country";

private:
    // Runs on the main thread when the dependency check has completed.
    void OnDependencyCheckCompleted(sdk::DependencyStatus status);
    engine::Routine LookUpCountry();

    bool firebaseInitialized = false;
    std::string userCountry = "Unknown";
    float sessionStartTime = 0.0f;
    std::string userId = "Unknown";
};

}  // namespace game
