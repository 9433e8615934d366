#include <gtest/gtest.h>

#include <cmath>

#include "LayerFixtures.h"
#include "screen/layers/DisplayContent.h"
#include "screen/layers/ResizeComponent.h"
#include "screen/layers/SizeManager.h"
#include "display/DisplayEvent.h"

using namespace game;
using namespace layertest;

namespace {

struct Screen {
    float width, height;
};

// A size manager on a stage whose view port is the given screen.
struct Sized {
    explicit Sized(Screen s) : dm(std::make_shared<GpuDisplayManager>()), size(*dm, 870, 670) { resize(s); }
    void resize(Screen s) {
        dm->stage()->setViewPort(display::Rectangle(0, 0, s.width, s.height));
        display::ResizeEvent e(static_cast<int>(s.width), static_cast<int>(s.height));
        dm->stage()->dispatchEvent(e);
    }
    std::shared_ptr<GpuDisplayManager> dm;
    SizeManager size;
};

std::shared_ptr<display::Sprite> itemAt(float x, float y) {
    auto s = std::make_shared<display::Sprite>();
    s->setX(x);
    s->setY(y);
    return s;
}

}  // namespace

// The design area fits whole in a window of any shape: the height fills the
// window and the width grows with its aspect; a window narrower than the design
// (portrait) shows the whole width and grows the height instead.
TEST(SizeManagerTest, StretchWidthFollowsTheScreensAspect) {
    struct Case {
        Screen screen;
        double scale, width, height;
    } cases[] = {
        {{1920, 1080}, 1080.0 / 670, 1191.1111, 670},
        {{1024, 768}, 768.0 / 670, 893.3333, 670},
        {{2340, 1080}, 1080.0 / 670, 1451.6667, 670},
        {{1080, 1920}, 1080.0 / 870, 870, 1546.6667},
        {{720, 1280}, 720.0 / 870, 870, 1546.6667},
        {{870, 670}, 1, 870, 670},
    };
    for (const Case& c : cases) {
        Sized s(c.screen);
        s.size.setStretchWidth();
        EXPECT_NEAR(s.dm->contentScale, c.scale, 1e-6) << c.screen.width << "x" << c.screen.height;
        EXPECT_NEAR(s.size.currentWidth(), c.width, 1e-3) << c.screen.width << "x" << c.screen.height;
        EXPECT_NEAR(s.size.currentHeight(), c.height, 1e-3) << c.screen.width << "x" << c.screen.height;
        EXPECT_DOUBLE_EQ(s.size.screenWidth(), c.screen.width);
    }
}

TEST(SizeManagerTest, NoStretchKeepsTheDesignSizeAndFollowsResizesOnlyWhenStretching) {
    Sized s({1920, 1080});
    s.size.setNoStretch();
    EXPECT_DOUBLE_EQ(s.size.currentWidth(), 870);
    EXPECT_DOUBLE_EQ(s.dm->contentScale, 1);
    s.resize({1024, 768});
    EXPECT_DOUBLE_EQ(s.size.screenWidth(), 1920);  // no listener in this mode

    s.size.setStretchWidth();
    s.resize({1024, 768});
    EXPECT_NEAR(s.size.currentWidth(), 893.3333, 1e-3);
    EXPECT_NEAR(s.size.getScale(), 893.3333 / 870, 1e-6);
    s.size.destroy();
}

TEST(ResizeComponentTest, AlignsItemsByTheirRules) {
    Sized s({1920, 1080});
    s.size.setStretchWidth();  // current 1191.11 x 670
    ResizeComponent web;
    ResizeComponent hd(&ResizeComponent::FULL_HD);
    struct Case {
        ResizeComponent* component;
        const char* rule;
        float x, y;
        float expectedX, expectedY;
    } cases[] = {
        {&web, nullptr, 12, 34, 12, 34},
        {&web, ResizeComponent::LEFT, 12, 34, 12, 34},
        {&web, ResizeComponent::CENTER, 435, 335, 595, 335},                // 1191.11/2 - 0
        {&web, ResizeComponent::CENTER, 100, 50, 260, 50},                  // trunc(260.55)
        {&hd, ResizeComponent::RIGHT, 1820, 40, 1820, 40},                  // (1920 - 100) * 1
        {&hd, ResizeComponent::CENTER_HORIZONTAL, 960, 10, 960, 10},
        {&hd, ResizeComponent::CENTER_VERTICAL, 5, 540, 5, 540},
    };
    for (const Case& c : cases) {
        auto item = itemAt(c.x, c.y);
        c.component->addItemAlign(item, c.rule ? c.rule : "");
        EXPECT_FLOAT_EQ(item->x(), c.expectedX) << (c.rule ? c.rule : "null");
        EXPECT_FLOAT_EQ(item->y(), c.expectedY) << (c.rule ? c.rule : "null");
    }

    // On a 4:3 screen of 1024 x 768 the right-aligned item keeps its distance from the edge.
    s.resize({1024, 768});
    auto right = itemAt(1820, 40);
    hd.addItemAlign(right, ResizeComponent::RIGHT);
    const double q = 1080.0 / 768;
    EXPECT_FLOAT_EQ(right->x(), std::trunc((1024 - 100 * std::min(768.0 / 1080, 1.0)) * q));
    EXPECT_DOUBLE_EQ(ResizeComponent::aspectRatio(), 1.3);
}

TEST(ResizeComponentTest, CentreWithTheDesignSizeLeavesItemsWhereTheyAre) {
    Sized s({870, 670});
    s.size.setStretchWidth();
    ResizeComponent c;
    auto item = itemAt(123, 45);
    c.addItemAlign(item, ResizeComponent::CENTER);
    EXPECT_FLOAT_EQ(item->x(), 123);
    EXPECT_FLOAT_EQ(item->y(), 45);
}

TEST(ResizeComponentTest, RemovesEntriesByItemAndRuleAndFollowsLaterUpdates) {
    Sized s({870, 670});
    s.size.setStretchWidth();
    ResizeComponent c;
    auto item = itemAt(100, 50);
    c.addItemAlign(item, ResizeComponent::CENTER);
    c.addItemAlign(item, ResizeComponent::TOP);
    auto other = itemAt(0, 0);
    c.addItemAlign(other, ResizeComponent::CENTER);
    EXPECT_EQ(c.itemCount(), 3u);
    s.resize({1920, 1080});
    EXPECT_FLOAT_EQ(other->x(), 160);  // the component followed the resize
    EXPECT_FLOAT_EQ(item->x(), 100);   // its "top" entry, added last, keeps x at its default
    c.removeItemAlign(item.get(), ResizeComponent::TOP);
    EXPECT_EQ(c.itemCount(), 2u);
    c.removeItemAlign(item.get());
    EXPECT_EQ(c.itemCount(), 1u);

    // A second entry captures the aligned position, not the first default; on
    // later updates the entry added last decides.
    ResizeComponent d;
    auto twice = itemAt(100, 50);
    d.addItemAlign(twice, ResizeComponent::CENTER);
    d.addItemAlign(twice, ResizeComponent::LEFT);
    s.resize({1024, 768});
    EXPECT_FLOAT_EQ(twice->x(), 260);

    EXPECT_THROW(c.addItemAlign(std::shared_ptr<display::DisplayObject>(), ResizeComponent::LEFT), std::invalid_argument);
    try {
        ResizeItemData bad(std::shared_ptr<vector::DisplayObject>{});
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Resize Item target is not display object");
    }
}

TEST(ResizeComponentTest, UiItemsShrinkOnTallScreensOnly) {
    struct Case {
        Screen screen;
        float scale;
    } cases[] = {{{2560, 1440}, 0.75f}, {{1920, 1080}, 1.0f}, {{1280, 720}, 1.0f}};
    for (const Case& c : cases) {
        Sized s(c.screen);
        s.size.setStretchWidth();
        ResizeUIComponent ui(&ResizeComponent::FULL_HD);
        auto item = itemAt(40, 1000);
        ui.addItemAlign(item, ResizeComponent::BOTTOM);
        EXPECT_FLOAT_EQ(item->scaleX(), c.scale);
        if (c.scale != 1.0f) {
            EXPECT_FLOAT_EQ(item->y(), std::trunc((1440 - (1080 - 1000)) * 0.75));
        }
    }
}

// A portrait window shows the design width whole and grows the height: items
// aligned to an edge keep to that edge of the window, and HUD items keep the size
// the design width gives them.
TEST(ResizeComponentTest, ItemsKeepToTheEdgesOfATallWindow) {
    for (Screen screen : {Screen{720, 1280}, Screen{600, 1000}}) {
        Sized s(screen);
        s.size.setStretchWidth();
        // Art of 1920 x 1080 drawn at 670 / 1080: the window is this many art units high.
        const double artHeight = s.size.currentHeight() * 1080 / 670;
        const double artWidth = s.size.currentWidth() * 1080 / 670;
        ResizeUIComponent ui(&ResizeComponent::FULL_HD);
        auto bottom = itemAt(110, 985), right = itemAt(1800, 92), top = itemAt(290, 92);
        ui.addItemAlign(bottom, ResizeComponent::BOTTOM);
        ui.addItemAlign(right, ResizeComponent::RIGHT);
        ui.addItemAlign(top, ResizeComponent::TOP);
        const std::string name = std::to_string(int(screen.width)) + "x" + std::to_string(int(screen.height));
        EXPECT_NEAR(bottom->y(), artHeight - (1080 - 985), 1) << name;
        EXPECT_NEAR(right->x(), artWidth - (1920 - 1800), 1) << name;
        EXPECT_FLOAT_EQ(top->y(), 92) << name;
        EXPECT_FLOAT_EQ(top->scaleX(), 1) << name;
    }
}

// A chained component lays an item with two rules out on every resize as a
// component built at that size would: the window dragged through other shapes and
// back puts it where it first stood, and a portrait window puts it at its edges.
TEST(ResizeComponentTest, AChainedComponentFollowsBothRulesThroughResizes) {
    auto placed = [](Screen screen) {
        Sized fresh(screen);
        fresh.size.setStretchWidth();
        ResizeUIComponent ui(&ResizeComponent::FULL_HD);
        ui.setChained(true);
        auto item = itemAt(960, 1060);
        ui.addItemAlign(item, ResizeComponent::BOTTOM);
        ui.addItemAlign(item, ResizeComponent::CENTER_HORIZONTAL);
        return std::make_pair(item->x(), item->y());
    };
    Sized s({1152, 720});
    s.size.setStretchWidth();
    ResizeUIComponent ui(&ResizeComponent::FULL_HD);
    ui.setChained(true);
    auto item = itemAt(960, 1060);
    ui.addItemAlign(item, ResizeComponent::BOTTOM);
    ui.addItemAlign(item, ResizeComponent::CENTER_HORIZONTAL);
    for (Screen screen : {Screen{720, 1280}, Screen{2560, 1440}, Screen{1152, 500}, Screen{1152, 720}}) {
        s.resize(screen);
        const auto [x, y] = placed(screen);
        s.resize(screen);  // the fresh component's size manager moved the shared sizes
        const std::string name = std::to_string(int(screen.width)) + "x" + std::to_string(int(screen.height));
        EXPECT_FLOAT_EQ(item->x(), x) << name;
        EXPECT_FLOAT_EQ(item->y(), y) << name;
    }
}

TEST(ResizeComponentTest, IslandScaleFollowsTheCurrentWidth) {
    struct Case {
        double currentWidth, scale, tolerance;
    } cases[] = {{1191.11, 1.15, 1e-9}, {893.33, 1.024, 1e-3}, {870.0 / 0.9, 1.0, 1e-9}, {966.6, 1.1, 1e-3}};
    for (const Case& c : cases) {
        ResizeComponent::setDefaultSize(870, 670);
        ResizeComponent::setCurrentSize(c.currentWidth, 670);
        EXPECT_NEAR(ResizeIslandComponent::getScale(), c.scale, c.tolerance) << c.currentWidth;
    }
}

TEST(DisplayLayerTest, PutsEachObjectIntoItsOwnContainer) {
    auto a = std::make_shared<display::Sprite>();
    auto b = std::make_shared<display::Sprite>();
    auto first = std::make_shared<display::Sprite>();
    auto second = std::make_shared<display::Sprite>();
    DisplayManagerLayer layer({std::make_shared<StarlingDisplayContainer>(a), std::make_shared<StarlingDisplayContainer>(b)});
    DisplayContent existing{std::make_shared<display::Sprite>()};
    layer.add(existing);
    DisplayContent content{first, second};
    layer.add(content, true);
    // Each GPU object lands in the last GPU container that took it; both go lowest in reverse order.
    EXPECT_EQ(b->getChildIndex(second.get()), 0);
    EXPECT_EQ(b->getChildIndex(first.get()), 1);
    layer.moveToTop(content);
    EXPECT_EQ(b->getChildIndex(second.get()), 2);
    layer.remove(content);
    layer.remove(content);
    EXPECT_EQ(b->numChildren(), 1);
    DisplayContent never{std::make_shared<display::Sprite>()};
    layer.remove(never);
    EXPECT_EQ(b->numChildren(), 1);

    DisplayManagerLayer empty;
    empty.add(content);
    empty.remove(content);
    EXPECT_EQ(first->parent(), nullptr);

    EXPECT_THROW(DisplayContent(std::vector<DisplayNode>{}), std::invalid_argument);
    EXPECT_THROW(DisplayManagerLayer({nullptr}), std::invalid_argument);
    // Objects of another kind are ignored by the GPU containers.
    StarlingDisplayContainer c(a);
    c.addContent(DisplayNode(42));
    EXPECT_EQ(a->numChildren(), 0);
}
