#pragma once

#include <string>

#include "engine/core/FileRead.h"

namespace engine {

// The one way game and engine code read shipped files. Paths are relative to the
// assets root ("Resources/ProjectSettings.txt"). On desktop the root is the assets/
// folder (--assets overrides it); on a phone the files live inside the package, which
// is why nothing here opens paths directly. Only regular files are read, each no larger
// than its kind allows (RegularFile).
class Assets {
public:
    static void SetRoot(std::string root);
    static const std::string& Root();

    static FileRead Read(const std::string& relativePath);
};

}  // namespace engine
