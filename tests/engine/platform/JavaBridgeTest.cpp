/*
 * Drives the Java call wrappers with no host and with the desktop logging host, and checks
 * results, counters and log lines. Calls go from a class to its static activity object, then to a
 * system service, then to the vibrator's methods, and the installed host answers them. The host is
 * a static pointer, so each test sets it before the first call, and the tests that install a local
 * host clear it before that host dies.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/platform/JavaBridge.h"
#include "engine/platform/JavaClass.h"
#include "engine/platform/JavaObject.h"
#include "engine/platform/LoggingBridgeHost.h"

using namespace engine;

namespace {

JavaObject VibratorThroughTheActivity() {
    JavaClass player(JavaBridge::PLAYER_ACTIVITY_CLASS);
    JavaObject activity = player.GetStaticObject("currentActivity");
    return activity.CallObject("getSystemService", {std::string("vibrator")});
}

// A null object must accept further calls quietly: three rounds of chained calls on nulls still
// add up to one warning.
TEST(JavaBridgeTest, WithoutAHostCallsAnswerNullWithOneWarning) {
    JavaBridge::SetHost(nullptr);
    LogCapture log;
    for (int i = 0; i < 3; ++i) {
        JavaObject vibrator = VibratorThroughTheActivity();
        EXPECT_TRUE(vibrator.IsNull());
        vibrator.Call("vibrate", {10LL});
    }
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

TEST(JavaBridgeTest, DesktopHostAnswersTheVibratorAndLogsTheFirstVibrationOnly) {
    LoggingBridgeHost host;
    JavaBridge::SetHost(&host);
    LogCapture log;
    JavaObject vibrator = VibratorThroughTheActivity();
    ASSERT_FALSE(vibrator.IsNull());
    // The LL suffix matters, because the host matches the argument's type and expects a 64-bit
    // duration.
    vibrator.Call("vibrate", {10LL});
    vibrator.Call("vibrate", {25LL});
    vibrator.Call("cancel");
    EXPECT_EQ(host.vibrateCount(), 2);
    EXPECT_EQ(host.lastVibrateMs(), 25);
    EXPECT_EQ(host.cancelCount(), 1);
    // Two vibrations and one cancel together leave a single info line, while the counters still
    // record each call.
    EXPECT_EQ(log.Count(LogLevel::Info), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
    JavaBridge::SetHost(nullptr);
}

TEST(JavaBridgeTest, DesktopHostRefusesCallsItDoesNotKnow) {
    LoggingBridgeHost host;
    JavaBridge::SetHost(&host);
    LogCapture log;
    struct Case {
        const char* className;
        const char* field;
    };
    for (const Case& c : {Case{"com.example.Other", "currentActivity"}, Case{JavaBridge::PLAYER_ACTIVITY_CLASS, "x"}})
        EXPECT_TRUE(JavaClass(c.className).GetStaticObject(c.field).IsNull()) << c.className << "." << c.field;
    JavaObject activity = JavaClass(JavaBridge::PLAYER_ACTIVITY_CLASS).GetStaticObject("currentActivity");
    EXPECT_TRUE(activity.CallObject("getSystemService", {std::string("camera")}).IsNull());
    // An int where the vibrator takes a 64-bit duration is not a vibration.
    VibratorThroughTheActivity().Call("vibrate", {10});
    EXPECT_EQ(host.vibrateCount(), 0);
    // Four refusals, four warnings: the unknown class, the unknown field, the camera service and
    // the int duration. Unlike the case without a host, refusals are not folded into one line.
    EXPECT_EQ(log.Count(LogLevel::Warning), 4);
    JavaBridge::SetHost(nullptr);
}

}  // namespace
