/*
 * Checks which vibration calls reach the Java bridge, using a host that counts them. Vibrator
 * obeys the saved "Vibration" setting, Vibration ignores it, and both pass a cancel on.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/platform/JavaBridge.h"
#include "engine/platform/LoggingBridgeHost.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/services/Vibration.h"
#include "game/services/Vibrator.h"

using namespace engine;

namespace {

class VibratorTest : public ::testing::Test {
protected:
    LoggingBridgeHost host;
    VibratorTest() {
        PlayerPrefs::DeleteAll();
        JavaBridge::SetHost(&host);
    }
    ~VibratorTest() override {
        // The bridge holds a plain pointer to the host member, so it is cleared before that member
        // is destroyed.
        JavaBridge::SetHost(nullptr);
        PlayerPrefs::DeleteAll();
    }
};

TEST_F(VibratorTest, VibrateHonoursTheSettingWhileCancelAlwaysPassesOn) {
    struct Case {
        bool setKey;
        int value;
        int vibrations;
    };
    // A missing key and a stored 0 both let the vibration through; 1 and 2 both block it, so any
    // tested value other than 0 means off.
    for (const Case& c : {Case{false, 0, 1}, Case{true, 0, 1}, Case{true, 1, 0}, Case{true, 2, 0}}) {
        LoggingBridgeHost fresh;
        JavaBridge::SetHost(&fresh);
        if (c.setKey) PlayerPrefs::SetInt("Vibration", c.value);
        game::Vibrator::Vibrate(10);
        game::Vibrator::Cancel();
        EXPECT_EQ(fresh.vibrateCount(), c.vibrations) << "Vibration " << c.value;
        EXPECT_EQ(fresh.cancelCount(), 1) << "Vibration " << c.value;
        if (c.vibrations) {
            EXPECT_EQ(fresh.lastVibrateMs(), 10);
        }
        // The fresh host dies at the end of this pass and must not stay registered.
        JavaBridge::SetHost(nullptr);
        PlayerPrefs::DeleteAll();
    }
    // The loop has left no host registered, so the answer does not depend on one.
    EXPECT_TRUE(game::Vibrator::IsAndroid());
}

TEST_F(VibratorTest, VibrationSkipsTheSetting) {
    PlayerPrefs::SetInt("Vibration", 1);
    game::Vibration::Vibrate(30);
    game::Vibration::Cancel();
    EXPECT_EQ(host.vibrateCount(), 1);
    EXPECT_EQ(host.lastVibrateMs(), 30);
    EXPECT_EQ(host.cancelCount(), 1);
}

TEST_F(VibratorTest, WithoutABridgeHostOneWarningAndNoCrash) {
    JavaBridge::SetHost(nullptr);
    LogCapture log;
    for (int i = 0; i < 5; ++i) game::Vibrator::Vibrate(10);
    game::Vibrator::Cancel();
    // Five vibrations and a cancel share a single warning.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

}  // namespace
