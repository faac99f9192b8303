#pragma once

#include <string>

#include "engine/core/FileRead.h"

namespace engine {

// The one way game and engine code read shipped files. Paths are relative to the
// assets root ("Resources/ProjectSettings.txt"). On desktop the root is found beside the
// executable (AssetRoot; --assets overrides it); on a phone the files live inside the
// package, which is why nothing here opens paths directly. Only regular files are read,
// each no larger than its kind allows (RegularFile).
class Assets {
public:
    static void SetRoot(std::string root);
    // Until SetRoot: the folder AssetRoot finds for this executable, or empty when there is none.
    static const std::string& Root();
    // The folder of the running executable, or empty where the platform has none.
    static std::string ExecutableDir();

    // Whether something is at the path; one that cannot be read is the reader's to report.
    static bool Exists(const std::string& relativePath);

    static FileRead Read(const std::string& relativePath);
};

}  // namespace engine
