/*
 * Checks the geometry of display objects without drawing: how properties become a matrix and back,
 * bounds and points carried between coordinate spaces, and which object a point hits. The tests
 * build small trees of sprites and quads and compare with results worked out by hand, within a
 * tolerance where rotation brings rounding. Angles are in radians, and a positive quarter turn
 * takes the x axis to the y axis.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "display/DisplayObjectContainer.h"
#include "display/Mesh.h"
#include "display/Stage.h"

using namespace display;

namespace {
constexpr float kPi = 3.14159265358979323846f;

// Compares entry by entry, so a failure names the entry that differs. The tolerance absorbs float
// rounding, such as a cosine of kPi / 2 that is not quite 0.
void expectMatrixNear(const Matrix& a, const Matrix& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.a, b.a, eps);
    EXPECT_NEAR(a.b, b.b, eps);
    EXPECT_NEAR(a.c, b.c, eps);
    EXPECT_NEAR(a.d, b.d, eps);
    EXPECT_NEAR(a.tx, b.tx, eps);
    EXPECT_NEAR(a.ty, b.ty, eps);
}

// The case tables fill this by position, so a change in the order of the fields silently changes
// what every row means.
struct Props {
    float x, y, rotation, scaleX, scaleY, skewX, skewY, pivotX, pivotY;
};

void applyProps(DisplayObject& o, const Props& p) {
    o.setX(p.x);
    o.setY(p.y);
    o.setRotation(p.rotation);
    o.setScaleX(p.scaleX);
    o.setScaleY(p.scaleY);
    o.setSkewX(p.skewX);
    o.setSkewY(p.skewY);
    o.setPivotX(p.pivotX);
    o.setPivotY(p.pivotY);
}
}  // namespace

TEST(Matrix, TransformationMatrixFromProperties) {
    // Matrix takes a, b, c, d, tx, ty. With a pivot, the translation is (x, y) less the
    // transformed pivot: at (50, 50) with scale 2 and pivot (10, 5) it is 50 - 20 = 30 and 50 - 10
    // = 40. At (5, 5) after a quarter turn, pivot (10, 0) lands on (0, 10), which gives (5, -5).
    struct Case {
        Props props;
        Matrix expected;
    } cases[] = {
        {{0, 0, 0, 1, 1, 0, 0, 0, 0}, Matrix()},
        {{10, 20, 0, 1, 1, 0, 0, 0, 0}, Matrix(1, 0, 0, 1, 10, 20)},
        {{0, 0, 0, 2, 3, 0, 0, 0, 0}, Matrix(2, 0, 0, 3, 0, 0)},
        {{0, 0, kPi / 2, 1, 1, 0, 0, 0, 0}, Matrix(0, 1, -1, 0, 0, 0)},
        // Pivot: the pivot point lands on (x, y).
        {{50, 50, 0, 2, 2, 0, 0, 10, 5}, Matrix(2, 0, 0, 2, 30, 40)},
        {{5, 5, kPi / 2, 1, 1, 0, 0, 10, 0}, Matrix(0, 1, -1, 0, 5, -5)},
        // Skew: x axis turns by skewY, y axis by skewX.
        {{0, 0, 0, 1, 1, kPi / 4, 0, 0, 0}, Matrix(1, 0, -std::sin(kPi / 4), std::cos(kPi / 4), 0, 0)},
        {{0, 0, 0, 1, 1, 0, kPi / 4, 0, 0}, Matrix(std::cos(kPi / 4), std::sin(kPi / 4), 0, 1, 0, 0)},
    };
    for (const Case& c : cases) {
        Sprite s;
        applyProps(s, c.props);
        expectMatrixNear(s.transformationMatrix(), c.expected);
        // Drawing takes the matrix by value and leaves the same one stored; a
        // later move makes it anew.
        Sprite drawn;
        // A second sprite, so that its first matrix is asked for through
        // transformationForDrawing() and not already made by transformationMatrix().
        applyProps(drawn, c.props);
        expectMatrixNear(drawn.transformationForDrawing(), c.expected);
        expectMatrixNear(drawn.transformationMatrix(), c.expected);
        drawn.setX(drawn.x() + 7);
        Matrix moved = c.expected;
        // x is measured in the parent's space, so the move adds 7 to tx alone, whatever the
        // rotation, scale or skew.
        moved.tx += 7;
        expectMatrixNear(drawn.transformationForDrawing(), moved);
        expectMatrixNear(drawn.transformationMatrix(), moved);
    }
}

TEST(Matrix, SettingMatrixDecomposesAndKeepsShear) {
    const Matrix matrices[] = {
        Matrix(1, 0, 0, 1, 12, -7),
        Matrix(2, 0, 0, -3, 0, 0),                  // mirrored
        Matrix(0, 1, -1, 0, 4, 4),                  // quarter turn
        Matrix(1, 0.5f, 0, 1, 0, 0),                // sheared along y
        Matrix(1.2f, 0.3f, -0.8f, 0.9f, 10, 20),    // rotation, scale and shear at once
        Matrix(-1, 0, 0, -1, 0, 0),                 // half turn
    };
    for (const Matrix& m : matrices) {
        Sprite s;
        // With a pivot set, x and y must take up its offset, or the matrix read back would be
        // shifted from the one that was set.
        s.setPivotX(3);
        s.setPivotY(-2);
        s.setTransformationMatrix(m);
        expectMatrixNear(s.transformationMatrix(), m);
        EXPECT_GE(s.rotation(), -kPi);
        EXPECT_LE(s.rotation(), kPi);
    }
    // A matrix without shear must come back as plain rotation and scale. Here the x axis maps to
    // (0, 2), which is a quarter turn at scale 2, and the skew has to be exactly 0, not merely
    // close.
    Sprite plain;
    plain.setTransformationMatrix(Matrix(0, 2, -2, 0, 1, 1));
    EXPECT_NEAR(plain.rotation(), kPi / 2, 1e-5);
    EXPECT_NEAR(plain.scaleX(), 2, 1e-5);
    EXPECT_EQ(plain.skewX(), 0);
}

TEST(Matrix, RotationIsNormalised) {
    const std::pair<float, float> cases[] = {
        {0, 0}, {kPi / 2, kPi / 2}, {3 * kPi / 2, -kPi / 2}, {-3 * kPi / 2, kPi / 2}, {5 * kPi, kPi}, {4 * kPi + 0.5f, 0.5f}};
    for (auto [in, out] : cases) {
        Sprite s;
        s.setRotation(in);
        // Half a turn may come out as kPi or -kPi, as for 5 * kPi, so only the size is compared
        // here. The cosine and sine below settle the direction: 3 * kPi / 2 has sine -1, so kPi /
        // 2 would fail.
        EXPECT_NEAR(std::fabs(s.rotation()), std::fabs(out), 1e-4) << in;
        EXPECT_NEAR(std::cos(s.rotation()), std::cos(in), 1e-4);
        EXPECT_NEAR(std::sin(s.rotation()), std::sin(in), 1e-4);
    }
}

TEST(Bounds, InTargetSpaces) {
    Stage stage(400, 300);
    auto outer = std::make_shared<Sprite>();
    auto inner = std::make_shared<Sprite>();
    auto quad = std::make_shared<Quad>(20, 10);
    stage.addChild(outer);
    outer->addChild(inner);
    inner->addChild(quad);
    outer->setX(100);
    outer->setY(50);
    outer->setScale(2);
    inner->setX(5);
    quad->setRotation(kPi / 2);

    // The quarter turn takes the 20×10 quad to x from -10 to 0 and y from 0 to 20 within inner.
    // Inner's x of 5 makes that -5 to 5 in outer, and outer's scale of 2 and position make it 90
    // to 110 and 50 to 90 on the stage. A null space gives the same result as the stage.
    struct Case {
        const DisplayObject* space;
        Rectangle expected;
    } cases[] = {
        {quad.get(), Rectangle(0, 0, 20, 10)},
        {inner.get(), Rectangle(-10, 0, 10, 20)},
        {outer.get(), Rectangle(-5, 0, 10, 20)},
        {nullptr, Rectangle(90, 50, 20, 40)},
        {&stage, Rectangle(90, 50, 20, 40)},
    };
    for (const Case& c : cases) {
        const Rectangle r = quad->getBounds(c.space);
        EXPECT_NEAR(r.x, c.expected.x, 1e-3);
        EXPECT_NEAR(r.y, c.expected.y, 1e-3);
        EXPECT_NEAR(r.width, c.expected.width, 1e-3);
        EXPECT_NEAR(r.height, c.expected.height, 1e-3);
    }
    // A container's bounds hold all children; width and height are in the parent's space.
    auto other = std::make_shared<Quad>(10, 10);
    // The second quad spans 30 to 40 in inner, so the union runs from -10 to 40. Those 50 units
    // are 100 in the stage's space through outer's scale of 2.
    other->setX(30);
    inner->addChild(other);
    const Rectangle ib = inner->getBounds(inner.get());
    EXPECT_NEAR(ib.x, -10, 1e-3);
    EXPECT_NEAR(ib.right(), 40, 1e-3);
    EXPECT_NEAR(outer->width(), 100, 1e-3);
    // An empty container is a point at its origin.
    Sprite empty;
    empty.setX(7);
    EXPECT_EQ(empty.getBounds(nullptr), Rectangle(7, 0, 0, 0));
}

TEST(Bounds, WidthAndHeightScale) {
    Quad q(40, 20);
    q.setWidth(80);
    EXPECT_FLOAT_EQ(q.scaleX(), 2);
    q.setHeight(50);
    EXPECT_FLOAT_EQ(q.scaleY(), 2.5f);
    q.setRotation(kPi / 2);  // a quarter turn swaps the extents
    EXPECT_NEAR(q.width(), 50, 1e-3);
    EXPECT_NEAR(q.height(), 80, 1e-3);
    // At scale 0 the current width is 0, so the new scale cannot be found from the ratio of the
    // two widths. It must come from the unscaled width: 30 / 10 = 3.
    Quad zero(10, 10);
    zero.setScaleX(0);
    zero.setWidth(30);
    EXPECT_FLOAT_EQ(zero.scaleX(), 3);
}

TEST(Coordinates, LocalAndGlobal) {
    Stage stage(400, 300);
    auto a = std::make_shared<Sprite>();
    auto b = std::make_shared<Sprite>();
    stage.addChild(a);
    a->addChild(b);
    a->setX(100);
    a->setRotation(kPi / 2);
    b->setY(10);
    b->setScale(0.5f);
    // Traced for (20, 0): b's scale and y make it (10, 10) in a, the quarter turn makes that (-10,
    // 10), and a's x of 100 gives (90, 10). Each pair is checked in both directions.
    struct Case {
        Point local, global;
    } cases[] = {{{0, 0}, {90, 0}}, {{20, 0}, {90, 10}}, {{0, 20}, {80, 0}}};
    for (const Case& c : cases) {
        const Point g = b->localToGlobal(c.local);
        EXPECT_NEAR(g.x, c.global.x, 1e-3);
        EXPECT_NEAR(g.y, c.global.y, 1e-3);
        const Point l = b->globalToLocal(c.global);
        EXPECT_NEAR(l.x, c.local.x, 1e-3);
        EXPECT_NEAR(l.y, c.local.y, 1e-3);
    }
    // Between siblings through their common ancestor.
    auto c = std::make_shared<Sprite>();
    c->setX(50);
    a->addChild(c);
    // a's own rotation and position cancel out, since both siblings lie in it. What remains is b's
    // scale of 0.5 and its offset from c: (0, 10) - (50, 0) = (-50, 10).
    const Matrix m = b->getTransformationMatrix(c.get());
    expectMatrixNear(m, Matrix(0.5f, 0, 0, 0.5f, -50, 10));
}

TEST(HitTest, FindsTopmostVisibleTouchable) {
    Stage stage(200, 200);
    auto back = std::make_shared<Quad>(100, 100);
    auto front = std::make_shared<Quad>(50, 50);
    auto clear = std::make_shared<Quad>(20, 20);
    front->setX(25);
    front->setY(25);
    clear->setX(150);
    clear->setAlpha(0);  // fully transparent quads still hit-test
    stage.addChild(back);
    stage.addChild(front);
    stage.addChild(clear);
    // A point on the stage that no child covers hits the stage itself, while one outside its area
    // hits nothing. At (30, 30) both quads lie under the point, and the one added later wins.
    struct Case {
        Point p;
        DisplayObject* expected;
    } cases[] = {
        {{10, 10}, back.get()}, {{30, 30}, front.get()}, {{155, 5}, clear.get()}, {{180, 180}, &stage},
        {{-5, 10}, nullptr},
    };
    for (const Case& c : cases) EXPECT_EQ(stage.hitTest(c.p), c.expected) << c.p.x << "," << c.p.y;

    // A hidden or untouchable object does not block the point: what lies behind it is hit instead.
    front->setVisible(false);
    EXPECT_EQ(stage.hitTest({30, 30}), back.get());
    front->setVisible(true);
    front->setTouchable(false);
    EXPECT_EQ(stage.hitTest({30, 30}), back.get());

    // Ancestors count: an untouchable container hides its children from touches.
    auto group = std::make_shared<Sprite>();
    auto child = std::make_shared<Quad>(10, 10);
    group->addChild(child);
    group->setX(120);
    group->setY(120);
    stage.addChild(group);
    EXPECT_EQ(stage.hitTest({125, 125}), child.get());
    // A touch group answers with itself in place of the child that was hit.
    group->setTouchGroup(true);
    EXPECT_EQ(stage.hitTest({125, 125}), group.get());
    group->setTouchable(false);
    EXPECT_EQ(stage.hitTest({125, 125}), &stage);
}

TEST(HitTest, MasksAndClips) {
    Sprite s;
    auto q = std::make_shared<Quad>(100, 100);
    s.addChild(q);
    // The mask covers 0 to 50 in the sprite's own space, so (10, 10) lies inside it and (70, 70)
    // outside, though the quad covers both. Inverting swaps the two answers.
    s.setMask(std::make_shared<Quad>(50, 50));
    EXPECT_EQ(s.hitTest({10, 10}), q.get());
    EXPECT_EQ(s.hitTest({70, 70}), nullptr);
    s.setMaskInverted(true);
    EXPECT_EQ(s.hitTest({10, 10}), nullptr);
    EXPECT_EQ(s.hitTest({70, 70}), q.get());
    // The inverted flag is still set here, but without a mask it must have no effect: (10, 10) is
    // hit again, and the clip alone decides.
    s.setMask(nullptr);
    s.setClipRect(Rectangle(0, 0, 30, 30));
    EXPECT_EQ(s.hitTest({10, 10}), q.get());
    EXPECT_EQ(s.hitTest({40, 10}), nullptr);
    // The clip limits the bounds too: 30 wide, though the quad inside is 100.
    EXPECT_NEAR(s.getBounds(&s).width, 30, 1e-4);
}
