#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "sdk/AnalyticsParameter.h"
#include "sdk/ServiceNames.h"

namespace sdk {

// The analytics client the game talks to. Events are kept in the outbox in the data folder,
// each with its time, the user id and the user properties of the moment; an upload starts
// after each event when the service settings name a collector. Main thread, except the
// dependency check's completion.
class AnalyticsClient {
public:
    using DependencyCallback = std::function<void(DependencyStatus)>;

    // Checks (and would fix) what the client needs, on a worker thread; `onDone` runs on that
    // worker thread with the status of the service settings (Available unless set otherwise).
    static void CheckAndFixDependenciesAsync(DependencyCallback onDone);

    static void SetUserId(const std::string& userId);
    static void SetUserProperty(const std::string& name, const std::string& value);
    static void LogEvent(const std::string& name);
    static void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters);

    static const std::string& userId();
    static const std::map<std::string, std::string>& userProperties();

    // Tests: while held, dependency checks wait before completing; releasing lets them finish.
    static void HoldDependencyChecks(bool hold);
    // Tests: waits until every started dependency check has completed (release a hold first).
    static void WaitForDependencyChecks();
    // Tests: forgets the user id and properties.
    static void Reset();
};

}  // namespace sdk
