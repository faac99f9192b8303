#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/core/Assets.h"
#include "fuzz/FuzzLog.h"
#include "game/persistence/ProjectSettings.h"

namespace {

std::filesystem::path assetsRoot;
std::filesystem::path settingsFile;

}  // namespace

// The settings text is read through the assets seam, so each input becomes the
// Resources/ProjectSettings.txt of an assets folder of its own (in memory-backed /dev/shm).
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::WatchLog();
    const std::filesystem::path shm = "/dev/shm";
    const std::filesystem::path base = std::filesystem::exists(shm) ? shm : std::filesystem::temp_directory_path();
    assetsRoot = base / ("ringfall-fuzz-settings-" + std::to_string(::getpid()));
    std::filesystem::create_directories(assetsRoot / "Resources");
    settingsFile = assetsRoot / "Resources" / "ProjectSettings.txt";
    engine::Assets::SetRoot(assetsRoot.string());
    std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(assetsRoot, ec);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::ofstream(settingsFile, std::ios::binary | std::ios::trunc).write(text.data(), static_cast<long>(size));

    using game::ProjectSettings;
    // The names the game asks for, one that is empty, and the first line's own name.
    const std::string firstName(text.substr(0, std::min(text.find('~'), text.find('\n'))));
    for (const std::string& name :
         {std::string("ProjectName"), std::string("BundleVersion"), std::string(), firstName}) {
        if (const auto value = ProjectSettings::FindValueText(name)) {
            if (value->empty() || value->find('\n') != std::string::npos || value->find('~') != std::string::npos)
                std::abort();
        }
        (void)ProjectSettings::GetValue<int>(name, 0);
        (void)ProjectSettings::GetValue<long long>(name, 0);
        (void)ProjectSettings::GetValue<float>(name, 0.0f);
        (void)ProjectSettings::GetValue<double>(name, 0.0);
        (void)ProjectSettings::GetValue<bool>(name, false);
        (void)ProjectSettings::GetValue<std::string>(name, "");
    }
    // The conversions alone, on the raw bytes.
    int i = 0;
    long long l = 0;
    float f = 0;
    double d = 0;
    bool b = false;
    ProjectSettings::Convert(text, i);
    ProjectSettings::Convert(text, l);
    ProjectSettings::Convert(text, f);
    ProjectSettings::Convert(text, d);
    ProjectSettings::Convert(text, b);
    return 0;
}
