/*
 * Creates the default instance on first use and counts each request.
 */
#include "sdk/AnalyticsApp.h"

namespace sdk {

AnalyticsApp& AnalyticsApp::DefaultInstance() {
    static AnalyticsApp app;
    ++app.accesses;
    return app;
}

}  // namespace sdk
