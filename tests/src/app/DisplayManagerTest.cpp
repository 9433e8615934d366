#include <gtest/gtest.h>

#include "app/DisplayManager.h"
#include "screen/layers/DisplayContent.h"
#include "vector/Sprite.h"

using namespace game;

TEST(DisplayManager, OneContainerPerTreeInLayerOrder) {
    auto stage = std::make_shared<display::Stage>(960, 640);
    auto root = std::make_shared<display::Sprite>();
    stage->addChild(root);
    auto document = std::make_shared<vector::Sprite>();
    DisplayManager dm(stage, root, document);

    // Within each tree: layers, then dialogs, then overlay (lowest first).
    for (const char* name : {"layers", "dialogs", "overlay"}) {
        ASSERT_NE(root->getChildByName(name), nullptr) << name;
        ASSERT_NE(document->getChildByName(name), nullptr) << name;
    }
    EXPECT_LT(root->getChildIndex(root->getChildByName("layers").get()),
              root->getChildIndex(root->getChildByName("dialogs").get()));
    EXPECT_LT(root->getChildIndex(root->getChildByName("dialogs").get()),
              root->getChildIndex(root->getChildByName("overlay").get()));
    EXPECT_LT(document->getChildIndex(document->getChildByName("dialogs").get()),
              document->getChildIndex(document->getChildByName("overlay").get()));

    // A content of one object per tree lands each object in its own tree's container.
    auto gpu = std::make_shared<display::Quad>(10, 10);
    auto classic = std::make_shared<vector::Sprite>();
    DisplayContent content(std::vector<DisplayNode>{classicNode(classic), starlingNode(gpu)});
    dm.layers().add(content);
    EXPECT_EQ(gpu->parent(), root->getChildByName("layers").get());
    EXPECT_EQ(classic->parent(), document->getChildByName("layers").get());
    dm.layers().remove(content);
    EXPECT_EQ(gpu->parent(), nullptr);
    EXPECT_EQ(classic->parent(), nullptr);

    // The game position never moves; the size manager's scale reaches both roots in stage points.
    dm.setGamePosition(100, 50);
    EXPECT_EQ(dm.getGamePosition().x, 0);
    stage->setViewPort(display::Rectangle(0, 0, 1920, 1280));  // a high-density screen: 2 pixels a point
    dm.setContentSize(1280.0 / 670, 1920, 1280);
    EXPECT_NEAR(root->scaleX(), 640.0 / 670, 1e-4);
    EXPECT_NEAR(document->scaleX(), 640.0 / 670, 1e-4);
}
