/*
 * Holds the user's identity and properties and stamps them on each event, which goes to the outbox
 * before the uploader is kicked. Dependency checks run on their own threads, which wait on a
 * condition variable while a hold is set and then report a status captured beforehand. The mutex
 * guards only the hold flag; the identity, the properties and the thread list have no lock.
 */
#include "sdk/AnalyticsClient.h"

#include <condition_variable>
#include <mutex>
#include <thread>

#include "sdk/AnalyticsOutbox.h"
#include "sdk/AnalyticsUploader.h"
#include "sdk/ServiceSettings.h"

namespace sdk {

namespace {

struct ClientState {
    std::string userId;
    std::map<std::string, std::string> userProperties;

    std::mutex mutex;
    std::condition_variable released;
    bool held = false;
    std::vector<std::thread> checks;

    // Lifts the hold before joining, since a waiting check would otherwise block the join forever.
    // Destroying a thread that is still joinable would terminate the program.
    ~ClientState() {
        {
            std::lock_guard lock(mutex);
            held = false;
        }
        released.notify_all();
        for (auto& t : checks)
            if (t.joinable()) t.join();
    }
};

ClientState& State() {
    static ClientState state;
    return state;
}

}  // namespace

void AnalyticsClient::CheckAndFixDependenciesAsync(DependencyCallback onDone) {
    ClientState& s = State();
    // Settings are read here, on the main thread; the worker only reports them.
    const DependencyStatus status = ServiceSettings::Current().dependencyStatus;
    s.checks.emplace_back([status, onDone = std::move(onDone)] {
        ClientState& st = State();
        {
            std::unique_lock lock(st.mutex);
            // The predicate covers spurious wake-ups and a hold that was released before the wait
            // began.
            st.released.wait(lock, [&] { return !st.held; });
        }
        if (onDone) onDone(status);
    });
}

void AnalyticsClient::SetUserId(const std::string& userId) { State().userId = userId; }

void AnalyticsClient::SetUserProperty(const std::string& name, const std::string& value) {
    State().userProperties[name] = value;
}

void AnalyticsClient::LogEvent(const std::string& name) { LogEvent(name, {}); }

void AnalyticsClient::LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) {
    ClientState& s = State();
    AnalyticsOutbox::Shared().Append(name, parameters, s.userId, s.userProperties);
    AnalyticsUploader::Shared().Kick();
}

const std::string& AnalyticsClient::userId() { return State().userId; }

const std::map<std::string, std::string>& AnalyticsClient::userProperties() { return State().userProperties; }

void AnalyticsClient::HoldDependencyChecks(bool hold) {
    ClientState& s = State();
    {
        std::lock_guard lock(s.mutex);
        s.held = hold;
    }
    s.released.notify_all();
}

void AnalyticsClient::WaitForDependencyChecks() {
    ClientState& s = State();
    for (auto& t : s.checks)
        if (t.joinable()) t.join();
    // Joined threads are dropped so that the list does not grow from one wait to the next.
    s.checks.clear();
}

// A hold and any running checks are left as they are.
void AnalyticsClient::Reset() {
    ClientState& s = State();
    s.userId.clear();
    s.userProperties.clear();
}

}  // namespace sdk
