/*
 * Checks the parallax from the inside out: the spring, the sample filters, the layer offsets, and
 * then whole runs fed by a fake or pointer-driven motion sensor. Sensor samples move the position
 * as they arrive, while CHANGE events come from advanceTime and need the parallax to be started.
 * The last two tests read quaternions back as Euler angles to check axes and signs.
 */
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "graphics/parallax/MotionParallaxComponent.h"
#include "graphics/parallax/Parallax.h"
#include "graphics/parallax/Velocity.h"
#include "native/DeviceMotion.h"

namespace {

// Stands in for the device's sensor. It records the options and counts registrations and releases,
// so the tests can see when the component takes and gives up the sensor, and it sends samples on
// demand.
struct FakeMotion : native::DeviceMotion {
    bool supported = true, registered = false;
    int registrations = 0, releases = 0;
    native::DeviceMotionOptions options;
    bool isSupported() const override { return supported; }
    void registerSensor(const native::DeviceMotionOptions& o) override {
        options = o;
        registered = true;
        ++registrations;
    }
    void unregisterSensor() override { registered = false; }
    void release() override { ++releases; }
    bool isRegistered() const override { return registered; }
    // A turn of `angle` radians about the screen's x axis.
    void turnX(double angle) { dispatchSample(std::cos(angle / 2), std::sin(angle / 2), 0, 0); }
};

}  // namespace

TEST(Parallax, SpringFromRest) {
    game::Velocity v;
    // The position moves by the previous velocity over 1/60 second, so the first step stays at 0.
    // The second gives 0.0166667 / 60 = 0.000277778, and the third adds 0.03125 / 60 to reach
    // 0.000798611.
    const double positions[] = {0, 0.000277778, 0.000798611};
    const double velocities[] = {0.0166667, 0.03125, 0.0440012};
    for (int i = 0; i < 3; ++i) {
        v.updateValue(0.01, 0);
        EXPECT_NEAR(v.getX(), positions[i], 1e-8) << i;
        EXPECT_NEAR(v.velocityX(), velocities[i], 1e-6) << i;
        EXPECT_DOUBLE_EQ(v.getY(), 0);
    }
    // A long push never leaves −1 … 1.
    for (int i = 0; i < 2000; ++i) v.updateValue(1, -1);
    EXPECT_LE(v.getX(), 1);
    EXPECT_GE(v.getY(), -1);
    v.reset();
    EXPECT_DOUBLE_EQ(v.velocityX(), 0);
    // Reset stops the movement but does not recentre: the position reached by the long push is
    // kept.
    EXPECT_GT(v.getX(), 0.4);
}

TEST(Parallax, FiltersKeepTheirOutputOnNaN) {
    game::FilterChain chain;
    // Filters run in the order they are added. The second expected value shows it: averaging first
    // would give 1.25 there instead of 1.
    chain.addFilter(std::make_unique<game::LowPassFilter>(0.5, 0)).addFilter(std::make_unique<game::Average3Filter>(0));
    EXPECT_DOUBLE_EQ(chain.step(3), 0.5);           // low pass 1.5, mean of 0, 0, 1.5
    EXPECT_DOUBLE_EQ(chain.step(std::nan("")), 1);  // 1.5 kept: mean of 0, 1.5, 1.5
    game::Average3Filter avg(0);
    avg.step(3);
    // The window holds 0, 3 and the repeated 3, so the mean is 6 / 3 = 2.
    EXPECT_DOUBLE_EQ(avg.step(std::nan("")), 2);    // the NaN repeats 3
}

TEST(Parallax, LayerOffsets) {
    // Holds a fixed position of 0.5, 0.2 and calls the handler straight from update, so the
    // offsets depend on the config alone.
    struct Pos : game::IParallaxComponent {
        void setZeroPoint() override {}
        void setUpdateHandler(std::function<void()> h) override { handler = std::move(h); }
        void start() override {}
        void stop() override {}
        void update(double) override { handler(); }
        double getX() const override { return 0.5; }
        double getY() const override { return 0.2; }
        void destroy() override {}
        std::function<void()> handler;
    };
    game::LayersParallax parallax(std::make_unique<Pos>());
    // Without a config the point passed in is left as it was, which 7 shows better than 0 would.
    display::Point untouched{7, 7};
    parallax.getLayerOffset(0, untouched);
    EXPECT_FLOAT_EQ(untouched.x, 7);

    auto config = std::make_shared<game::LayersConfig>();
    parallax.layersConfig = config;
    parallax.setLayersCount(3);
    display::Point p;
    parallax.getLayerOffset(2, p);
    EXPECT_FLOAT_EQ(p.x, 0);  // the default config moves nothing

    config->layerDelta = {70, 70};
    config->layerDeltaC = 0.8;
    config->layerZeroDelta = {80, 45};
    parallax.start();
    parallax.advanceTime(1.0 / 60);
    // The last layer moves by layerZeroDelta alone: 0.5 * 80 = 40 and -0.2 * 45 = -9. Layer 1 adds
    // one layerDelta step, 0.5 * 70 = 35, for 75. Layer 0 adds two steps scaled by 0.8, 2 * 35 *
    // 0.8 = 56, for 96. Vertically the steps are 14 and 22.4, giving -23 and -31.4.
    const float expected[3][2] = {{96, -31.4f}, {75, -23}, {40, -9}};
    for (int i = 0; i < 3; ++i) {
        parallax.getLayerOffset(i, p);
        EXPECT_NEAR(p.x, expected[i][0], 1e-4) << i;
        EXPECT_NEAR(p.y, expected[i][1], 1e-4) << i;
    }
    // The vertical offset is negated by default; this setting turns -31.4 into 31.4.
    config->layerInvertY = 1;
    parallax.advanceTime(1.0 / 60);
    parallax.getLayerOffset(0, p);
    EXPECT_NEAR(p.y, 31.4, 1e-4);
}

TEST(Parallax, FromAFakeSensor) {
    FakeMotion motion;
    std::string orientation = "rotated90";
    // The orientation is captured by reference, so assigning the string later changes what the
    // component reads in the middle of a run.
    auto component = std::make_unique<game::MotionParallaxComponent>(motion, [&] { return orientation; });
    game::Parallax parallax(std::move(component));
    int changes = 0;
    parallax.addEventListener(game::Parallax::CHANGE, [&](runtime::Event&) { ++changes; });

    parallax.advanceTime(0.016);
    EXPECT_EQ(changes, 0);  // stopped: no updates
    parallax.start();
    // Building the component does not touch the sensor; start registers it, once.
    EXPECT_EQ(motion.registrations, 1);
    EXPECT_EQ(motion.options.referenceFrame, "y_arbitrary_z_vertical");
    EXPECT_EQ(motion.options.outputFormat, "quaternion");
    EXPECT_EQ(motion.options.algorithm, "native");
    EXPECT_EQ(motion.options.sensorRate, 1);
    EXPECT_FALSE(motion.options.autoOrientation);

    motion.turnX(0.0);  // the first sample: only the reference
    motion.turnX(0.1);  // after the zero point: reference again, the spring at rest
    EXPECT_DOUBLE_EQ(parallax.getX(), 0);
    double angle = 0.1;
    // The angle grows from 0.1 to 0.6 in steps of 0.05 and is carried on below, so later samples
    // continue from the same pose.
    for (int i = 0; i < 10; ++i) motion.turnX(angle += 0.05);
    const double pushed = parallax.getX();
    EXPECT_GT(pushed, 0);
    // In this orientation a turn about the screen's x axis moves the parallax along X and leaves Y
    // at rest.
    EXPECT_NEAR(parallax.getY(), 0, 1e-9);
    parallax.advanceTime(0.016);
    // A dozen samples have arrived, yet there is one event, because changes are sent per
    // advanceTime and not per sample.
    EXPECT_EQ(changes, 1);

    // Held still, it springs back toward the centre.
    for (int i = 0; i < 400; ++i) motion.turnX(angle);
    EXPECT_LT(std::abs(parallax.getX()), pushed);

    // Turned the other way up, the same turn moves it the other way.
    const double before = parallax.getX();
    orientation = "rotated270";
    for (int i = 0; i < 5; ++i) motion.turnX(angle += 0.05);
    EXPECT_LT(parallax.getX(), before);

    // Stopping both unregisters and releases the sensor. The position stays where it was, and
    // neither a late sample nor a further advanceTime has an effect.
    parallax.stop();
    EXPECT_FALSE(motion.registered);
    EXPECT_EQ(motion.releases, 1);
    const double kept = parallax.getX();
    motion.turnX(angle + 1);
    EXPECT_DOUBLE_EQ(parallax.getX(), kept);
    parallax.advanceTime(0.016);
    EXPECT_EQ(changes, 1);
    parallax.destroy();
}

TEST(Parallax, WithoutMotionSupportThePositionStaysButChangesCome) {
    FakeMotion motion;
    motion.supported = false;
    game::Parallax parallax(std::make_unique<game::MotionParallaxComponent>(motion));
    int changes = 0;
    parallax.addEventListener(game::Parallax::CHANGE, [&](runtime::Event&) { ++changes; });
    parallax.start();
    // An unsupported sensor is not registered at all, but both advanceTime calls still report a
    // change, so listeners keep being driven with the position at 0.
    EXPECT_EQ(motion.registrations, 0);
    parallax.advanceTime(0.016);
    parallax.advanceTime(0.016);
    EXPECT_EQ(changes, 2);
    EXPECT_DOUBLE_EQ(parallax.getX(), 0);
}

TEST(Parallax, DesktopStandInTiltsByThePointer) {
    native::DesktopDeviceMotion desktop(0.4);
    std::vector<std::vector<double>> samples;
    desktop.addEventListener(native::DeviceMotion::UPDATE_QUATERNION,
                             [&](runtime::Event& e) { samples.push_back(std::any_cast<std::vector<double>>(e.data())); });
    desktop.update();
    EXPECT_TRUE(samples.empty());  // not registered
    desktop.registerSensor({});
    // The pointer is at x 100 of 100 and y 50 of 100: full tilt of 0.4 for the horizontal part and
    // none for the vertical.
    desktop.setPointer(100, 50, 100, 100);  // right edge, middle height
    desktop.update();
    ASSERT_EQ(samples.size(), 1u);
    // Samples carry w first, while the Quaternion constructor takes it last, hence the shifted
    // indices.
    game::Quaternion q(samples[0][1], samples[0][2], samples[0][3], samples[0][0]);
    game::Vector3D e;
    q.toEulerAngles(e);
    EXPECT_NEAR(e.x, 0.4, 1e-9);
    EXPECT_NEAR(e.y, 0, 1e-9);
}

// The browser's orientation angles (degrees; alpha about z, beta about x, gamma
// about y) as the quaternion the parallax reads back as turns about each axis.
TEST(Parallax, BrowserOrientationAnglesBecomeTurnsAboutEachAxis) {
    struct Case {
        const char* what;
        double alpha, beta, gamma;
        double x, y, z;  // radians read back
    };
    const std::vector<Case> cases = {
        {"level", 0, 0, 0, 0, 0, 0},
        {"tilted forward", 0, 30, 0, M_PI / 6, 0, 0},
        {"tilted to the right", 0, 0, -20, 0, -M_PI / 9, 0},
        {"turned about the vertical", 90, 0, 0, 0, 0, M_PI / 2},
    };
    for (const Case& c : cases) {
        const auto q = native::DeviceMotion::orientationQuaternion(c.alpha, c.beta, c.gamma);
        // A rotation quaternion must have length 1, or the angles read back below would mean
        // nothing.
        EXPECT_NEAR(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3], 1, 1e-12) << c.what;
        game::Quaternion turned(q[1], q[2], q[3], q[0]);
        game::Vector3D e;
        turned.toEulerAngles(e);
        EXPECT_NEAR(e.x, c.x, 1e-9) << c.what;
        EXPECT_NEAR(e.y, c.y, 1e-9) << c.what;
        EXPECT_NEAR(e.z, c.z, 1e-9) << c.what;
    }
}
