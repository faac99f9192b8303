/*
 * Keeps the last text set in process memory and also passes it to the platform's setter when there
 * is one.
 */
#include "engine/core/Clipboard.h"

#include "engine/core/Log.h"

namespace engine {

namespace {

struct State {
    Clipboard::Setter setter;
    Clipboard::Getter getter;
    std::string memory;
};

State& S() {
    static State state;
    return state;
}

}  // namespace

bool Clipboard::SetText(const std::string& text) {
    State& s = S();
    // Stored before the setter runs, so without a getter GetText returns this text even if the
    // platform refused it.
    s.memory = text;
    if (!s.setter) return true;
    if (s.setter(text)) return true;
    Log::Warning("Clipboard: the platform refused the text");
    return false;
}

std::string Clipboard::GetText() {
    const State& s = S();
    return s.getter ? s.getter() : s.memory;
}

void Clipboard::SetBackend(Setter setter, Getter getter) {
    State& s = S();
    s.setter = std::move(setter);
    s.getter = std::move(getter);
}

}  // namespace engine
