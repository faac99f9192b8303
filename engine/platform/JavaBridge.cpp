/*
 * Forwards static field reads, static calls and instance calls to one installed host, held as
 * file-wide state beside a serial and a warning flag. Without a host, a call passes the attempted
 * name to WarnNoHost and returns a default JavaValue. A null target ends an instance call before
 * the host is looked at, so it logs nothing.
 */
#include "engine/platform/JavaBridge.h"

#include "engine/core/Log.h"
#include "engine/platform/JavaBridgeHost.h"

namespace engine {

namespace {
JavaBridgeHost* host = nullptr;
std::uint64_t hostSerial = 1;
bool warnedNoHost = false;

// Logs only the first ignored call; later ones stay silent until SetHost clears the flag.
void WarnNoHost(const std::string& what) {
    if (warnedNoHost) return;
    warnedNoHost = true;
    Log::Warning("Java bridge: no host on this platform, " + what + " is ignored");
}
}  // namespace

void JavaBridge::SetHost(JavaBridgeHost* newHost) {
    host = newHost;
    // Counts up even when the same host is set again or null is passed, so handles cached under an
    // older serial count as stale.
    ++hostSerial;
    warnedNoHost = false;
}

JavaBridgeHost* JavaBridge::Host() { return host; }
std::uint64_t JavaBridge::HostSerial() { return hostSerial; }

JavaValue JavaBridge::GetStaticField(const std::string& className, const std::string& field) {
    if (!host) {
        WarnNoHost(className + "." + field);
        return {};
    }
    return host->GetStaticField(className, field);
}

JavaValue JavaBridge::CallStatic(const std::string& className, const std::string& method,
                                 std::span<const JavaValue> args) {
    if (!host) {
        WarnNoHost(className + "." + method + "()");
        return {};
    }
    return host->CallStatic(className, method, args);
}

JavaValue JavaBridge::Call(const JavaHandle& target, const std::string& method, std::span<const JavaValue> args) {
    if (target.IsNull()) return {};
    if (!host) {
        WarnNoHost(target.className + "." + method + "()");
        return {};
    }
    return host->Call(target, method, args);
}

}  // namespace engine
