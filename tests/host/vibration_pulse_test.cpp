// Controller vibration: the motor speeds of an intensity, the 45 ms pulse that ends by itself,
// and the SDL backend's answer when no controller is connected.

#include "host/platform/linux/sdl_controller_rumble.h"
#include "host/vibration_pulse.h"

#include <gtest/gtest.h>

#include <QTest>

#include <SDL.h>

#include <vector>

namespace tocko::host {
namespace {

class RecordingRumble : public ControllerRumble {
public:
    bool setMotorSpeeds(MotorSpeeds speeds) override {
        commands.push_back(speeds);
        return connected;
    }
    std::vector<MotorSpeeds> commands;
    bool connected = true;
};

TEST(MotorSpeeds, AreTheIntensityTimesEachMotorsFullSpeedTruncated) {
    struct Case {
        double intensity;
        std::uint16_t low, high;
    } cases[] = {{0.0, 0, 0}, {0.5, 16000, 9000}, {1.0, 32000, 18000},
                 {0.99999, 31999, 17999}, {1e-5, 0, 0}, {0.25, 8000, 4500}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.intensity);
        EXPECT_EQ(motorSpeedsFor(c.intensity).low, c.low);
        EXPECT_EQ(motorSpeedsFor(c.intensity).high, c.high);
    }
}

TEST(VibrationPulse, SetsTheMotorsAndStopsThemByItself) {
    RecordingRumble rumble;
    VibrationPulse pulse(rumble);
    EXPECT_TRUE(pulse.pulse(0.5));
    ASSERT_EQ(rumble.commands.size(), 1u);
    EXPECT_EQ(rumble.commands[0].low, 16000);
    EXPECT_EQ(rumble.commands[0].high, 9000);
    EXPECT_TRUE(pulse.isPulsing());

    ASSERT_TRUE(QTest::qWaitFor([&] { return !pulse.isPulsing(); }, 30000));
    ASSERT_EQ(rumble.commands.size(), 2u);
    EXPECT_EQ(rumble.commands[1].low, 0);
    EXPECT_EQ(rumble.commands[1].high, 0);
}

TEST(VibrationPulse, EachPulseRestartsTheOneTimer) {
    RecordingRumble rumble;
    VibrationPulse pulse(rumble);
    // The second pulse must come while the first runs; a busy machine can keep this process
    // waiting past its end, and then the pair is tried again.
    for (int attempt = 0; attempt < 50; ++attempt) {
        rumble.commands.clear();
        pulse.pulse(1.0);
        QTest::qWait(VibrationPulse::kPulseMs / 2);
        if (pulse.isPulsing()) break;
    }
    ASSERT_TRUE(pulse.isPulsing()) << "never got a second pulse in before the first ended";
    pulse.pulse(0.0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !pulse.isPulsing(); }, 30000));
    QTest::qWait(3 * VibrationPulse::kPulseMs);
    EXPECT_EQ(rumble.commands.size(), 3u) << "two pulses, one stop";

    pulse.pulse(0.3);
    pulse.stop();
    EXPECT_FALSE(pulse.isPulsing());
    EXPECT_EQ(rumble.commands.back().low, 0);
}

TEST(VibrationPulse, AMissingControllerIsReportedAndLeavesNothingToStop) {
    RecordingRumble rumble;
    rumble.connected = false;
    VibrationPulse pulse(rumble);
    EXPECT_FALSE(pulse.pulse(1.0));
    EXPECT_FALSE(pulse.pulse(0.0)) << "an intensity of 0 is a command too";
    EXPECT_FALSE(pulse.isPulsing()) << "a timer kept for a rumble that never started";
    EXPECT_EQ(rumble.commands.size(), 2u);

    // Unplugged while a pulse runs: that pulse still ends on its timer.
    rumble.connected = true;
    pulse.pulse(1.0);
    rumble.connected = false;
    EXPECT_FALSE(pulse.pulse(1.0));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !pulse.isPulsing(); }, 30000));
    EXPECT_EQ(rumble.commands.back().low, 0);
}

TEST(SdlControllerRumble, WithoutAControllerNothingIsTakenAndStoppingStartsNothing) {
    linux_backend::SdlControllerRumble rumble;
    EXPECT_FALSE(rumble.setMotorSpeeds({}));
    EXPECT_FALSE(rumble.setMotorSpeeds(motorSpeedsFor(1.0)));
    EXPECT_FALSE(rumble.setMotorSpeeds({}));
}

// SDL's virtual joystick stands in for a pad: a game controller with no motors, so every rumble
// command it gets fails, as on a pad without force feedback. Its presence alone is the answer.
TEST(SdlControllerRumble, AConnectedControllerIsReportedForEveryCommandStopsIncluded) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 15, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    {
        linux_backend::SdlControllerRumble rumble;
        EXPECT_TRUE(rumble.setMotorSpeeds({})) << "a stop as the first command";
        EXPECT_TRUE(rumble.setMotorSpeeds(motorSpeedsFor(0.5)));
        EXPECT_TRUE(rumble.setMotorSpeeds({})) << "a stop after a pulse";
        ASSERT_EQ(SDL_JoystickDetachVirtual(index), 0);
        EXPECT_FALSE(rumble.setMotorSpeeds({})) << "unplugged";
    }
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

}  // namespace
}  // namespace tocko::host
