#include "engine/core/DeviceProfile.h"

namespace engine {

ScreenRect DeviceProfile::SafeArea() const {
    return {static_cast<float>(insetLeft), static_cast<float>(insetBottom),
            static_cast<float>(width - insetLeft - insetRight), static_cast<float>(height - insetTop - insetBottom)};
}

void DeviceProfile::Apply() const {
    Screen::SetSize(width, height);
    Screen::SetDpi(dpi);
    Screen::SetSafeArea(SafeArea());
}

const std::vector<DeviceProfile>& DeviceProfile::All() {
    // Densities are Android's buckets (420 dpi is 2.625 pixels a dp, 320 dpi is 2); the insets
    // are the status bar with a punch-hole camera (55 dp), a gesture bar (24 dp) and a
    // three-button navigation bar (48 dp) at those densities.
    static const std::vector<DeviceProfile> profiles = {
        {"phone", "1080 x 2400 phone, 420 dpi, camera cutout in the status bar, gesture bar", 1080, 2400, 420.0f, 144,
         63, 0, 0},
        {"low-end", "720 x 1280 low-end phone, 320 dpi, status bar, navigation buttons", 720, 1280, 320.0f, 48, 96, 0,
         0},
        {"tablet", "1600 x 2560 tablet, 320 dpi, status bar, gesture bar", 1600, 2560, 320.0f, 48, 48, 0, 0},
    };
    return profiles;
}

const DeviceProfile* DeviceProfile::Find(std::string_view name) {
    for (const DeviceProfile& p : All())
        if (p.name == name) return &p;
    return nullptr;
}

std::string DeviceProfile::Names() {
    std::string names;
    for (const DeviceProfile& p : All()) names += (names.empty() ? "" : ", ") + p.name;
    return names;
}

}  // namespace engine
