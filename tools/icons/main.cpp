// ringfall-icons SCREENSHOT OUTPUT_DIR: writes ringfall-<N>.png for every hicolor size from a
// 9:16 screenshot of the development scene (the ball standing on the top ring of the tower).
#include <cstdio>
#include <filesystem>
#include <string>

#include "IconSheet.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: ringfall-icons SCREENSHOT.png OUTPUT_DIR\n");
        return 2;
    }
    icons::IconSheet sheet;
    if (!sheet.Load(argv[1])) {
        std::fprintf(stderr, "ringfall-icons: cannot read %s\n", argv[1]);
        return 1;
    }
    // The top ring's face with the ball on it and the first rings below, from a 9:16 frame.
    constexpr icons::IconSheet::Cut CUT{0.5, 0.425, 0.6};
    constexpr int SIZES[] = {16, 22, 24, 32, 48, 64, 128, 256, 512};
    std::error_code ec;
    std::filesystem::create_directories(argv[2], ec);
    int failures = 0;
    for (int size : SIZES) {
        const std::string path = std::string(argv[2]) + "/ringfall-" + std::to_string(size) + ".png";
        if (icons::IconSheet::SavePng(path, sheet.Draw(CUT, size), size)) {
            std::printf("%s\n", path.c_str());
        } else {
            std::fprintf(stderr, "ringfall-icons: cannot write %s\n", path.c_str());
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
