#pragma once

namespace content {

// Registers the build list (Init = 0, Game = 1) and every template the scenes use.
void RegisterGameContent();

}  // namespace content
