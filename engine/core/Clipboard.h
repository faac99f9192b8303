#pragma once

#include <functional>
#include <string>

namespace engine {

// The system clipboard's text. The window backend plugs the platform's clipboard in; without
// one (headless runs, tests) the text is kept in memory, so a copy can still be read back.
class Clipboard {
public:
    using Setter = std::function<bool(const std::string&)>;
    using Getter = std::function<std::string()>;

    // False (with a warning) when the platform refused the text.
    static bool SetText(const std::string& text);
    static std::string GetText();

    // The platform's clipboard; null setter and getter: back to memory.
    static void SetBackend(Setter setter, Getter getter);
};

}  // namespace engine
