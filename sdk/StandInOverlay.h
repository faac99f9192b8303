#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {
class GameObject;
}

namespace sdk {

// A full-screen panel that a service stand-in shows in place of the platform's own screen:
// a dimmed backdrop that takes every touch, a title saying what it stands in for, a text and
// a row of buttons. It survives scene loads, as a platform screen would, until answered.
class StandInOverlay {
public:
    struct Choice {
        std::string buttonName;  // the button object's name, for scripts and tests
        std::string label;
    };

    // Builds the overlay at the root of the scenes; pressing a button destroys it and then
    // calls `onChoice` with the button's index, once.
    static engine::GameObject* Show(const std::string& objectName, const std::string& title, const std::string& text,
                                    const std::vector<Choice>& choices, std::function<void(int)> onChoice);

    static constexpr int SORTING_ORDER = 32000;
};

}  // namespace sdk
