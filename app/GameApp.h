#pragma once

#include <optional>

#include "app/Options.h"
#include "engine/core/DataFolder.h"
#include "engine/script/Script.h"

namespace engine {
class Runtime;
}

// Sets the engine up from the options, loads the first scene and runs frames until the game
// quits. Returns the process exit status.
class GameApp {
public:
    explicit GameApp(Options options);
    int Run();

private:
    bool Prepare();
    struct Session;

    // The steps of RunGame, in their order.
    int RunGame();
    std::optional<engine::Script> ReadScript() const;  // empty when there is no --script; nullopt on an error
    static void OpenSavedState(engine::Runtime& runtime);
    bool OpenPlatform(Session& session) const;
    void StartAudioAndServices(Session& session) const;
    void AddMonkey(Session& session) const;
    void AddScriptRunner(Session& session) const;
    void AddBot(Session& session) const;
    static void AddInterfaceSystems(Session& session);
    void RunFrames(Session& session) const;
    static int Stop(Session& session, bool sceneLoaded);
    bool Windowed() const;
    bool Scripted() const;

    Options options;
    // Held while the game runs: one game per data folder.
    engine::DataFolder dataFolder;
    int prepareStatus = 2;  // the exit status when Prepare fails
};
