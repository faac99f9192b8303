/*
 * Makes a game controller vibrate through SDL. A rumble request goes through Controller(), which
 * returns the handle already held or looks for a pad, starting SDL's controller subsystem on first
 * need; a stop request uses only the held handle and opens nothing.
 */
#include "engine/backend/sdl/SdlBridgeHost.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

SdlBridgeHost::~SdlBridgeHost() {
    // The handle goes before the subsystem, which is given back only if this object started it.
    if (controller) SDL_GameControllerClose(static_cast<SDL_GameController*>(controller));
    if (subsystemStarted) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// With no pad found the search runs again on the next call, but a failed subsystem start is
// remembered, so it is tried and logged once.
void* SdlBridgeHost::Controller() {
    if (controller && SDL_GameControllerGetAttached(static_cast<SDL_GameController*>(controller))) return controller;
    if (controller) {
        SDL_GameControllerClose(static_cast<SDL_GameController*>(controller));
        controller = nullptr;
    }
    if (!subsystemStarted) {
        if (subsystemFailed) return nullptr;
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
            subsystemFailed = true;
            Log::Info(std::string("Vibrator: no game controller support: ") + SDL_GetError());
            return nullptr;
        }
        subsystemStarted = true;
    }
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i)) continue;
        if (SDL_GameController* opened = SDL_GameControllerOpen(i)) {
            controller = opened;
            Log::Info(std::string("Vibrator: rumbling ") +
                      (SDL_GameControllerName(opened) ? SDL_GameControllerName(opened) : "a game controller"));
            break;
        }
    }
    return controller;
}

bool SdlBridgeHost::Rumble(long long milliseconds) {
    void* pad = Controller();
    if (!pad) return false;
    // Clamping first keeps the cast from wrapping: -5 becomes 0, and 90000 becomes 60000 ms.
    const Uint32 duration = static_cast<Uint32>(std::clamp<long long>(milliseconds, 0, 60000));
    return SDL_GameControllerRumble(static_cast<SDL_GameController*>(pad), 0xFFFF, 0xFFFF, duration) == 0;
}

void SdlBridgeHost::StopRumble() {
    if (controller) SDL_GameControllerRumble(static_cast<SDL_GameController*>(controller), 0, 0, 0);
}

}  // namespace engine
