#pragma once

namespace game {

// A configuration asset that needs a step at start-up before anyone reads it.
class IInitialized {
public:
    virtual ~IInitialized() = default;
    virtual void Init() = 0;
};

}  // namespace game
