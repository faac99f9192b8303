#pragma once

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

// A Selectable that raises onClick when a press on it is released over it.
class Button : public Selectable {
public:
    Event<> onClick;

    void OnPointerClick() override;
};

}  // namespace engine
