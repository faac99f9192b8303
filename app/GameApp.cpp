#include "app/GameApp.h"

#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <random>

#include "content/DevScene.h"
#include "content/GameContent.h"
#include "content/SharedAssets.h"
#include "engine/audio/AudioSystem.h"
#include "engine/backend/headless/HeadlessAudioDevice.h"
#include "engine/backend/headless/HeadlessEvents.h"
#include "engine/backend/sdl/OpenAlAudioDevice.h"
#include "engine/backend/sdl/SdlBridgeHost.h"
#include "engine/backend/sdl/SdlPlatform.h"
#include "engine/backend/sdl/SdlPreferredLocales.h"
#include "engine/core/Application.h"
#include "engine/core/AssetRoot.h"
#include "engine/core/Assets.h"
#include "engine/core/DataFolder.h"
#include "engine/core/DeviceProfile.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/RegularFile.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/effects/EffectsSystem.h"
#include "engine/input/Input.h"
#include "engine/platform/DeviceLanguage.h"
#include "engine/platform/JavaBridge.h"
#include "engine/platform/LoggingBridgeHost.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/script/ScriptParser.h"
#include "engine/script/ScriptRunner.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiSystem.h"
#include "game/gameplay/AutoPlayer.h"
#include "game/gameplay/LevelDatabase.h"
#include "game/gameplay/Monkey.h"
#include "game/localization/LocaleKeys.h"
#include "game/localization/LocaleText.h"
#include "sdk/AdvertOverlay.h"
#include "sdk/Adverts.h"
#include "sdk/AnalyticsOutbox.h"
#include "sdk/CrashReporter.h"
#include "sdk/ServiceSettings.h"
#include "sdk/localization/LocalizationSettings.h"

using namespace engine;

namespace {

volatile std::sig_atomic_t stopSignal = 0;
void OnStopSignal(int) { stopSignal = 1; }

std::optional<ScreenRect> ParseSafeArea(const std::string& text) {
    ScreenRect r;
    char tail = 0;
    if (std::sscanf(text.c_str(), "%f,%f,%f,%f%c", &r.x, &r.y, &r.width, &r.height, &tail) != 4) return std::nullopt;
    if (r.width <= 0 || r.height <= 0) return std::nullopt;
    return r;
}

// The assets root from --assets or beside the executable, holding every file the game cannot
// do without. False, after one error line naming what is missing, when it is not there.
bool FindAssets(const std::string& assetsOption) {
    if (!assetsOption.empty()) {
        std::error_code ec;
        if (!std::filesystem::is_directory(assetsOption, ec)) {
            Log::Error("cannot find the game's files: " + assetsOption + " (--assets) is not a folder");
            return false;
        }
        Assets::SetRoot(assetsOption);
    } else if (const std::optional<std::string> found = AssetRoot::Find(Assets::ExecutableDir())) {
        Assets::SetRoot(*found);
    } else {
        std::string lookedIn;
        for (const std::string& candidate : AssetRoot::Candidates(Assets::ExecutableDir()))
            lookedIn += (lookedIn.empty() ? "" : " or ") + candidate;
        Log::Error("cannot find the game's files: no folder " + lookedIn + " (--assets DIR names one)");
        return false;
    }
    const std::vector<std::string> missing = content::SharedAssets::MissingIndispensableFiles();
    if (missing.empty()) return true;
    std::string names;
    for (const std::string& file : missing) names += (names.empty() ? "" : ", ") + file;
    Log::Error("the game's files in " + Assets::Root() + " lack " + names);
    return false;
}

// A script's pixel (origin top left, as in a screenshot of the whole window) in the game's
// view (origin bottom left), which a wider window places beside the sky.
glm::vec2 FromScreenshotPixel(float x, float y) {
    const ScreenRect view = Screen::view();
    return {x - view.x, static_cast<float>(Screen::windowHeight()) - y - view.y};
}

// The scene named by --scene, or the first of the build list. False when there is no such scene.
bool LoadFirstScene(const Options& options) {
    if (options.scene.empty()) return SceneManager::LoadScene(0);
    content::DevScene::SetLevelNumber(options.level);
    return SceneManager::LoadScene(options.scene);
}

// Resident memory from /proc/self/statm (its second field, in pages); 0 where there is none.
long long ResidentBytes() {
    const FileRead statm = RegularFile::Read("/proc/self/statm", FileKind::SystemStatus);
    long long sizePages = 0, residentPages = 0;
    const int read = statm ? std::sscanf(statm.Text().c_str(), "%lld %lld", &sizePages, &residentPages) : 0;
    return read == 2 ? residentPages * static_cast<long long>(::sysconf(_SC_PAGESIZE)) : 0;
}

// The bot on the development scene moves on by loading the scene again with another level,
// going round to the first after the last.
std::function<int(int)> DevSceneLevelLoader() {
    const int levelCount = std::max<int>(1, static_cast<int>(game::LevelDatabase::LoadFromAsset().levels.size()));
    return [levelCount](int levelIndex) {
        const int index = levelIndex % levelCount;
        content::DevScene::SetLevelNumber(index + 1);
        SceneManager::LoadScene(content::DevScene::SCENE_NAME);
        return index;
    };
}

KeyCode ScriptKey(const std::string& name) {
    if (name == "space") return KeyCode::Space;
    if (name == "enter") return KeyCode::Return;
    if (name == "back") return KeyCode::Back;
    return KeyCode::Escape;
}

// The script's language command: the locale with that code, chosen and remembered as the
// language button does.
bool SelectLanguage(const std::string& code) {
    const std::vector<sdk::Locale>& locales = sdk::LocalizationSettings::AvailableLocales();
    for (size_t i = 0; i < locales.size(); ++i) {
        if (game::LocaleText::Lower(locales[i].code()) != game::LocaleText::Lower(code)) continue;
        sdk::LocalizationSettings::SetSelectedLocale(&locales[i]);
        PlayerPrefs::SetInt(game::LocaleKeys::SELECTED_LOCALE_INDEX, static_cast<int>(i));
        PlayerPrefs::Save();
        return true;
    }
    return false;
}

void PrintLine(const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// The command line that plays a monkey's replay as the monkey played it.
std::string ReplayCommand(const Options& options, const std::string& replayPath) {
    std::string command = "ringfall --headless --seed " + std::to_string(*options.seed);
    if (options.frameDtSec != Options().frameDtSec) command += " --dt " + std::to_string(options.frameDtSec);
    if (!options.assetsDir.empty()) command += " --assets " + options.assetsDir;
    if (!options.ads.empty()) command += " --ads " + options.ads;
    if (!options.language.empty()) command += " --language " + options.language;
    if (!options.servicesFile.empty()) command += " --services " + options.servicesFile;
    return command + " --data-dir EMPTY_FOLDER --script " + replayPath;
}

}  // namespace

GameApp::GameApp(Options o) : options(std::move(o)) {}

bool GameApp::Prepare() {
    // A file that reaches the size limit (ulimit -f) fails its write like a full disk instead
    // of killing the game.
    std::signal(SIGXFSZ, SIG_IGN);
    if (options.headless || !options.scriptFile.empty() || options.monkeyEvents > 0) Log::SetConsoleToStdout(true);
    // A monkey run is always repeatable: without --seed it draws one and names it.
    if (options.monkeyEvents > 0 && !options.seed) options.seed = std::random_device{}();
    Application::SetPersistentDataPath(options.dataDir.empty() ? Application::DefaultDataPath() : options.dataDir);
    // Before the log file: a second game on the folder must not touch the first one's files.
    std::string folderMessage;
    const DataFolder::Claim claim = dataFolder.Acquire(Application::persistentDataPath(), folderMessage);
    if (claim == DataFolder::Claim::Busy) {
        std::fprintf(stderr, "ringfall: %s\n", folderMessage.c_str());
        prepareStatus = 1;
        return false;
    }
    Log::SetLogFile(Application::persistentDataPath() + "/ringfall.log");
    if (claim == DataFolder::Claim::Failed)
        Log::Warning(folderMessage);
    else if (!folderMessage.empty())
        Log::Info(folderMessage);
    if (options.seed) Random::InitState(*options.seed);
    if (const DeviceProfile* device = DeviceProfile::Find(options.device)) {
        device->Apply();
        options.windowWidth = device->width;
        options.windowHeight = device->height;
        Log::Info("Device: " + device->description);
    }
    if (!options.safeArea.empty()) {
        const std::optional<ScreenRect> area = ParseSafeArea(options.safeArea);
        if (!area) {
            Log::Error("--safe-area takes X,Y,W,H with a positive width and height, e.g. 0,60,540,840");
            return false;
        }
        Screen::SetSafeArea(*area);
    }
    DeviceLanguage::SetLocalesSource(&SdlPreferredLocales::Read);
    if (!options.language.empty()) {
        const std::optional<SystemLanguage> language = DeviceLanguage::Parse(options.language);
        if (!language) {
            Log::Error(
                "--language takes a language name (Arabic, ChineseSimplified, ...) or a code (he, pt-BR), not '" +
                options.language + "'");
            return false;
        }
        DeviceLanguage::SetOverride(*language);
    }
    std::signal(SIGINT, OnStopSignal);
    std::signal(SIGTERM, OnStopSignal);
    return true;
}

int GameApp::Run() {
    if (!Prepare()) return prepareStatus;
    if (!FindAssets(options.assetsDir)) return 1;
    if (!options.servicesFile.empty()) sdk::ServiceSettings::SetOverrideFile(options.servicesFile);
    if (options.analytics) {
        for (const auto& record : sdk::AnalyticsOutbox::Shared().All())
            std::puts(sdk::AnalyticsOutbox::ToJsonLine(record).c_str());
        return 0;
    }
    return RunGame();
}

// Everything a running game holds, made in this order and unmade in reverse. What must wait
// for an earlier step (the audio device for the window, the event system for the drivers of
// input) is made by that step.
struct GameApp::Session {
    explicit Session(Script parsed) : script(std::move(parsed)) {}
    std::unique_ptr<ScriptRunner> runner;
    Script script;
    Runtime runtime;
    std::jthread sharedAssets;
    SdlPlatform platform;
    HeadlessEvents events;
    std::optional<AudioSystem> audio;
    LoggingBridgeHost loggingHost;
    SdlBridgeHost controllerHost;
    std::unique_ptr<game::Monkey> monkey;
    std::unique_ptr<game::AutoPlayer> autoPlayer;
    std::optional<EventSystem> eventSystem;
    std::optional<UiSystem> uiSystem;
};

int GameApp::RunGame() {
    std::optional<Script> script = ReadScript();
    if (!script) return 2;
    Session session(std::move(*script));
    OpenSavedState(session.runtime);
    if (!OpenPlatform(session)) return 1;
    StartAudioAndServices(session);
    AddMonkey(session);
    AddScriptRunner(session);
    AddBot(session);
    AddInterfaceSystems(session);
    const bool sceneLoaded = LoadFirstScene(options);
    if (!sceneLoaded) session.runtime.Quit();
    RunFrames(session);
    return Stop(session, sceneLoaded);
}

bool GameApp::Windowed() const { return !options.headless; }

bool GameApp::Scripted() const { return !options.scriptFile.empty() || options.monkeyEvents > 0; }

std::optional<Script> GameApp::ReadScript() const {
    if (options.scriptFile.empty()) return Script{};
    const FileRead file = RegularFile::Read(options.scriptFile, FileKind::Script);
    if (!file) {
        Log::Error("cannot read script " + options.scriptFile + ": " + file.Error());
        return std::nullopt;
    }
    ScriptParser::Result parsed = ScriptParser::Parse(file.Text());
    if (!parsed.ok) {
        Log::Error(parsed.error);
        return std::nullopt;
    }
    return std::move(parsed.script);
}

void GameApp::OpenSavedState(Runtime& runtime) {
    PlayerPrefs::Open(Application::persistentDataPath());
    // Saved state is written when the game goes to the background and when it quits.
    runtime.applicationPauseChanged.Add([](bool paused) {
        if (paused) PlayerPrefs::Save();
    });
    runtime.applicationQuitting.Add([] { PlayerPrefs::Save(); });
}

bool GameApp::OpenPlatform(Session& session) const {
    // The window's event pump comes first in the frame; headless runs start each frame's
    // input empty instead.
    // The level database and project data parse on a worker while the window opens (headless
    // there is nothing to overlap: the first scene loads them itself).
    if (!Windowed()) {
        session.runtime.AddSystem(&session.events, SystemOrder::PlatformInput);
        return true;
    }
    session.sharedAssets = content::SharedAssets::LoadInBackground();
    WindowOptions window;
    window.width = options.windowWidth;
    window.height = options.windowHeight;
    window.vsync = !options.noVsync;
    if (const DeviceProfile* device = DeviceProfile::Find(options.device)) window.dpi = device->dpi;
    // A script runs on fixed time steps: its frames stand for no time, so none is waited for.
    window.paceFrames = options.scriptFile.empty();
    window.iconAsset = "Icons/ringfall-128.png";
    return session.platform.Init(window);
}

void GameApp::StartAudioAndServices(Session& session) const {
    // Headless: silent audio kept by the clock. The bridge answers the vibrator by logging.
    session.audio.emplace(Windowed() ? OpenAlAudioDevice::Create() : HeadlessAudioDevice::Create());
    session.runtime.AddSystem(&*session.audio, SystemOrder::Audio);
    // In the window the vibrator rumbles a game controller when one is attached.
    JavaBridge::SetHost(Windowed() ? static_cast<JavaBridgeHost*>(&session.controllerHost) : &session.loggingHost);
    content::RegisterGameContent();
    // The sample adverts: --ads sets what they do; in the window without a script the player
    // closes them, elsewhere they close by themselves.
    if (const auto outcome = sdk::Adverts::ParseOutcome(options.ads)) sdk::Adverts::SetOutcome(*outcome);
    sdk::Adverts::SetAutoClose(!Windowed() || Scripted());
    sdk::AdvertOverlay::Ensure();
}

void GameApp::AddMonkey(Session& session) const {
    // The monkey looks at what each frame left before its next event goes through the runner.
    if (options.monkeyEvents <= 0) return;
    game::Monkey::Settings settings;
    settings.events = options.monkeyEvents;
    settings.seed = *options.seed;
    settings.levelCount = static_cast<int>(game::LevelDatabase::LoadFromAsset().levels.size());
    settings.replayPath =
        options.monkeyReplay.empty() ? Application::persistentDataPath() + "/monkey-replay.txt" : options.monkeyReplay;
    settings.replayRun = ReplayCommand(options, settings.replayPath);
    game::Monkey::Hooks monkeyHooks;
    monkeyHooks.output = &PrintLine;
    session.monkey = std::make_unique<game::Monkey>(std::move(settings), std::move(monkeyHooks));
    session.runtime.AddSystem(session.monkey.get(), SystemOrder::Monkey);
}

void GameApp::AddScriptRunner(Session& session) const {
    if (!Scripted()) return;
    const bool windowed = Windowed();
    SdlPlatform& platform = session.platform;
    ScriptRunner::Hooks hooks;
    hooks.holdForPlay = [](bool down) { Input::SetKey(KeyCode::Space, down); };
    hooks.pointer = [](bool down, float x, float y) {
        const glm::vec2 at = FromScreenshotPixel(x, y);
        Input::SetPointer(down, at.x, at.y);
    };
    hooks.buttonCenter = [](const std::string& name) -> std::optional<std::pair<float, float>> {
        const std::optional<glm::vec2> at = EventSystem::ScreenCenterOf(EventSystem::FindButtonByName(name));
        if (!at) return std::nullopt;
        const ScreenRect view = Screen::view();
        return std::make_pair(at->x + view.x, static_cast<float>(Screen::windowHeight()) - (at->y + view.y));
    };
    hooks.screenshot = [&platform, windowed](const std::string& file) {
        if (!windowed) return false;
        platform.RequestScreenshot(file);
        return true;
    };
    PlatformEvents& platformEvents = windowed ? platform.events() : static_cast<PlatformEvents&>(session.events);
    hooks.lifecycle = [&platformEvents](LifecycleEvent event) { return platformEvents.Simulate(event); };
    hooks.touch = [&platformEvents](TouchPhase phase, std::int64_t finger, float x, float y) {
        const glm::vec2 at = FromScreenshotPixel(x, y);
        platformEvents.SimulateTouch(phase, finger, at.x, at.y);
    };
    hooks.output = &PrintLine;
    hooks.key = [](const std::string& name, bool down) { Input::SetKey(ScriptKey(name), down); };
    hooks.language = &SelectLanguage;
    hooks.objectAt = [](float x, float y) {
        const GameObject* hit = EventSystem::Raycast({x, static_cast<float>(Screen::height()) - y});
        return hit ? hit->name() : std::string();
    };
    hooks.clickCount = [] { return EventSystem::Current() ? EventSystem::Current()->clickCount() : 0; };
    hooks.lastClicked = [] {
        return EventSystem::Current() ? EventSystem::Current()->lastClickedName() : std::string();
    };
    if (session.monkey)
        hooks.nextCommand = [&monkey = session.monkey](ScriptCommand& next) { return monkey->NextCommand(next); };
    session.runner = std::make_unique<ScriptRunner>(std::move(session.script), std::move(hooks));
    session.runtime.AddSystem(session.runner.get(), SystemOrder::Script);
}

void GameApp::AddBot(Session& session) const {
    // The bot feeds its presses where a player's would arrive, before the event system reads them.
    if (options.autoplayLevels <= 0) return;
    game::AutoPlayer::Hooks hooks;
    hooks.output = &PrintLine;
    hooks.residentBytes = &ResidentBytes;
    if (options.scene == content::DevScene::SCENE_NAME) hooks.loadLevel = DevSceneLevelLoader();
    session.autoPlayer =
        std::make_unique<game::AutoPlayer>(options.autoplayLevels, std::move(hooks), options.level - 1);
    session.runtime.AddSystem(session.autoPlayer.get(), SystemOrder::Bot);
}

void GameApp::AddInterfaceSystems(Session& session) {
    // The event system reads the pointer after the script has fed this frame's input.
    session.eventSystem.emplace();
    session.runtime.AddSystem(&*session.eventSystem, SystemOrder::EventSystem);
    session.uiSystem.emplace();
    session.runtime.AddSystem(&*session.uiSystem, SystemOrder::Ui);
    EffectsSystem::Ensure();
}

void GameApp::RunFrames(Session& session) const {
    Runtime& runtime = session.runtime;
    const bool windowed = Windowed();
    long long frames = 0;
    auto last = std::chrono::steady_clock::now();
    while (!runtime.quitRequested()) {
        if (stopSignal) {
            runtime.Quit();
            break;
        }
        // The window runs on the real clock; headless runs on the manual one (--dt).
        double dt = options.frameDtSec;
        if (windowed && !Scripted()) {
            const auto now = std::chrono::steady_clock::now();
            dt = std::chrono::duration<double>(now - last).count();
            last = now;
        }
        const bool lastFrame = options.maxFrames >= 0 && frames + 1 >= options.maxFrames;
        if (lastFrame && windowed && !options.screenshotFile.empty())
            session.platform.RequestScreenshot(options.screenshotFile);
        runtime.Frame(dt);
        if (lastFrame || (session.autoPlayer && session.autoPlayer->Finished())) runtime.Quit();
        ++frames;
    }
}

int GameApp::Stop(Session& session, bool sceneLoaded) {
    Runtime& runtime = session.runtime;
    // A game that stopped before the monkey's last event (a quit, a signal) fails the run.
    if (session.monkey) session.monkey->GameStopped();
    if (session.runner) runtime.RemoveSystem(session.runner.get());
    if (session.monkey) runtime.RemoveSystem(session.monkey.get());
    if (session.autoPlayer) runtime.RemoveSystem(session.autoPlayer.get());
    runtime.RemoveSystem(&*session.eventSystem);
    runtime.RemoveSystem(&session.events);
    runtime.UnloadAll();
    runtime.RemoveSystem(&*session.uiSystem);
    session.platform.Shutdown();
    runtime.RemoveSystem(&*session.audio);
    JavaBridge::SetHost(nullptr);
    PlayerPrefs::Close();
    sdk::CrashReporter::Shutdown();
    if (!sceneLoaded) return 2;
    if (session.monkey) return session.monkey->ExitStatus();
    return session.autoPlayer ? session.autoPlayer->ExitStatus() : 0;
}
