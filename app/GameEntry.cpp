/*
 * Turns the command line into the process exit status: errors, help and version are answered here,
 * and anything else is handed to GameApp.
 */
#include "engine/core/GameEntry.h"

#include <cstdio>

#include "app/GameApp.h"
#include "app/Options.h"
#include "engine/core/Application.h"

namespace engine {

int GameEntry::Run(int argc, char** argv) {
    Options options = Options::Parse(argc, argv);
    // Errors come first, so --help beside an unknown option still returns 2.
    if (!options.errors.empty()) {
        for (const std::string& e : options.errors) std::fprintf(stderr, "ringfall: %s\n", e.c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(Options::HelpText().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("ringfall %s\n", engine::Application::version().c_str());
        return 0;
    }
    return GameApp(std::move(options)).Run();
}

}  // namespace engine
