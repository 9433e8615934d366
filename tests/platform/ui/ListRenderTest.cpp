/*
 * Draws a list through the render fixture and reads pixels back, to check that the rows in view
 * are painted at the right height and that nothing shows below the list's box.
 */
#include <any>
#include <memory>
#include <string>
#include <vector>

#include "display/Mesh.h"
#include "platform/display/RenderFixture.h"
#include "ui/List.h"

using display::testing::pixelNear;

namespace {

// Rows 16 high, red and green by turns.
struct StripeRow : ui::ItemRenderer {
    std::shared_ptr<display::Quad> fill = std::make_shared<display::Quad>(64, 16, 0xFF0000);
    StripeRow() {
        setSize(64, 16);
        addChild(fill);
    }
    // The colour comes from the index, not the data, so a reused renderer shows the wrong stripe
    // unless it is committed again for its new row.
    void commitData() override { fill->setColor(index() % 2 ? 0x00FF00 : 0xFF0000); }
};

}  // namespace

class ListRender : public display::testing::RenderTest {};

TEST_F(ListRender, TheViewPortShowsOnlyTheScrolledRows) {
    auto list = std::make_shared<ui::List>();
    list->setSize(64, 32);
    list->itemRendererFactory = [] { return std::make_shared<StripeRow>(); };
    std::vector<std::any> items(50, std::any(0));
    list->setDataProvider(items);
    stage().addChild(list);
    auto top = shot();
    EXPECT_TRUE(pixelNear(top, 32, 4, 0xFF0000));   // row 0
    EXPECT_TRUE(pixelNear(top, 32, 20, 0x00FF00));  // row 1
    EXPECT_TRUE(pixelNear(top, 32, 40, 0x000000));  // below the list: clipped
    list->scrollToPosition(0, 24);
    auto scrolled = shot();
    // Scrolled by 24, row 1 (16 to 32) lies at -8 to 8 and row 2 at 8 to 24.
    EXPECT_TRUE(pixelNear(scrolled, 32, 4, 0x00FF00));   // row 1, half shown
    EXPECT_TRUE(pixelNear(scrolled, 32, 12, 0xFF0000));  // row 2
    EXPECT_TRUE(pixelNear(scrolled, 32, 40, 0x000000));
}
