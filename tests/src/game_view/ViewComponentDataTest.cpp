#include <gtest/gtest.h>

#include <cmath>

#include "display/Mesh.h"
#include "display/Stage.h"
#include "game_view/field/ViewComponentData.h"

using game::ViewComponentData;

namespace {
constexpr double kPi = 3.14159265358979323846;

std::shared_ptr<display::Sprite> sprite(display::DisplayObjectContainer& parent, float x, float y, float w = 40, float h = 60) {
    auto s = std::make_shared<display::Sprite>();
    auto quad = std::make_shared<display::Quad>(w, h);
    s->addChild(quad);
    s->setX(x);
    s->setY(y);
    parent.addChild(s);
    return s;
}
}  // namespace

TEST(ViewComponentData, RotationAndScaleReadBackThroughTheAtanDecomposition) {
    struct Case {
        double degrees, scale, readDegrees, readScale;
    } cases[] = {
        {0, 1, 0, 1}, {80, 1, 80, 1}, {-45, 2, -45, 2}, {150, 1, -30, -1}, {-120, 0.5, 60, -0.5},
    };
    display::Stage stage(870, 670);
    for (const Case& c : cases) {
        auto s = sprite(stage, 100, 50);
        s->setRotation(float(c.degrees * kPi / 180));
        s->setScale(float(c.scale));
        const auto data = ViewComponentData::create(*s);
        EXPECT_NEAR(data.rotationDeg(), c.readDegrees, 1e-3) << c.degrees;
        EXPECT_NEAR(data.scale(), c.readScale, 1e-4) << c.degrees;
        EXPECT_FALSE(data.useParallax());
        EXPECT_EQ(data.parallaxLayer(), 0);
    }
}

TEST(ViewComponentData, PivotBoundsAndLocalMatrixAcrossContainers) {
    display::Stage stage(870, 670);
    auto container = std::make_shared<display::Sprite>();
    container->setX(10);
    container->setY(20);
    stage.addChild(container);
    auto card = sprite(*container, 100, 50);
    card->setRotation(float(30 * kPi / 180));

    const auto data = ViewComponentData::createWithParallax(*card, 2);
    EXPECT_TRUE(data.useParallax());
    EXPECT_EQ(data.parallaxLayer(), 2);
    EXPECT_FLOAT_EQ(data.pivot().x, 110);
    EXPECT_FLOAT_EQ(data.pivot().y, 70);

    // Into the very container that held it: the object's own transformation.
    const display::Matrix local = data.getLocalMatrix(*container);
    const display::Matrix own = card->transformationMatrix();
    for (auto [a, b] : {std::pair{local.a, own.a}, {local.b, own.b}, {local.c, own.c}, {local.d, own.d},
                        {local.tx, own.tx}, {local.ty, own.ty}})
        EXPECT_NEAR(a, b, 1e-4);

    // Into a scaled and moved container: an object given that matrix stands where the card stood.
    auto other = std::make_shared<display::Sprite>();
    other->setX(-300);
    other->setY(40);
    other->setScale(0.5f);
    stage.addChild(other);
    auto copy = sprite(*other, 0, 0);
    copy->setTransformationMatrix(data.getLocalMatrix(*other));
    const display::Rectangle a = copy->getBounds(nullptr), b = data.bounds();
    EXPECT_NEAR(a.x, b.x, 1e-2);
    EXPECT_NEAR(a.y, b.y, 1e-2);
    EXPECT_NEAR(a.width, b.width, 1e-2);
    const display::Rectangle inOther = data.getLocalBounds(*other);
    EXPECT_NEAR(inOther.x, (b.x + 300) * 2, 1e-2);
    EXPECT_NEAR(inOther.width, b.width * 2, 1e-2);
}

TEST(ViewComponentData, FromPointCopiesAndStaysUnchanged) {
    display::Stage stage(870, 670);
    auto container = std::make_shared<display::Sprite>();
    container->setX(10);
    container->setY(20);
    stage.addChild(container);
    display::Point p(5, 6);
    const auto bare = ViewComponentData::createFromPoint(p, *container);
    p.x = 999;
    EXPECT_FLOAT_EQ(bare.pivot().x, 15);
    EXPECT_FLOAT_EQ(bare.bounds().x, 15);
    EXPECT_FLOAT_EQ(bare.bounds().y, 26);
    EXPECT_FLOAT_EQ(bare.bounds().width, 0);
    EXPECT_DOUBLE_EQ(bare.rotationRad(), 0);
    EXPECT_DOUBLE_EQ(bare.scale(), 1);
    auto m = bare.matrix();
    m.tx = 1234;
    (void)m;
    EXPECT_FLOAT_EQ(bare.matrix().tx, 15);

    const auto boxed = ViewComponentData::createFromPoint({0, 0}, *container, display::Rectangle(-5, -5, 30, 40));
    EXPECT_FLOAT_EQ(boxed.bounds().x, 5);
    EXPECT_FLOAT_EQ(boxed.bounds().y, 15);
    EXPECT_FLOAT_EQ(boxed.bounds().width, 30);
    EXPECT_FLOAT_EQ(boxed.bounds().height, 40);
}

TEST(ViewComponentData, OffStageAndSingularContainersKeepTheSnapshot) {
    // Off the stage, the object's own root stands in for the stage.
    auto root = std::make_shared<display::Sprite>();
    root->setX(7);
    auto card = sprite(*root, 3, 4);
    const auto data = ViewComponentData::create(*card);
    EXPECT_FLOAT_EQ(data.pivot().x, 10);
    EXPECT_FLOAT_EQ(data.pivot().y, 4);

    display::Stage stage(870, 670);
    auto flat = std::make_shared<display::Sprite>();
    flat->setScaleX(0);
    stage.addChild(flat);
    const display::Matrix kept = data.getLocalMatrix(*flat);
    EXPECT_FLOAT_EQ(kept.tx, 10);
    EXPECT_TRUE(std::isfinite(kept.a));
}
