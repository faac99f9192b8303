#pragma once

#include <string>

namespace sdk {

// The analytics client's app instance; the game only touches the default one once the
// dependency check has passed.
class AnalyticsApp {
public:
    static AnalyticsApp& DefaultInstance();

    const std::string& name() const { return appName; }
    // How many times the default instance was asked for (tests).
    int accessCount() const { return accesses; }
    void ResetAccessCount() { accesses = 0; }

private:
    AnalyticsApp() = default;
    std::string appName = "[DEFAULT]";
    int accesses = 0;
};

}  // namespace sdk
