#pragma once

#include "engine/platform/LoggingBridgeHost.h"

namespace engine {

// The desktop bridge host of the windowed game: a vibration rumbles the first attached game
// controller; with none attached it falls back to the logging host's single line.
class SdlBridgeHost final : public LoggingBridgeHost {
public:
    SdlBridgeHost() = default;
    ~SdlBridgeHost() override;

protected:
    bool Rumble(long long milliseconds) override;
    void StopRumble() override;

private:
    // The attached controller (an SDL_GameController), opened on first need and again after
    // it was unplugged; null when none is attached.
    void* Controller();

    void* controller = nullptr;
    bool subsystemStarted = false;
    bool subsystemFailed = false;
};

}  // namespace engine
