/*
 * Checks how the layer manager works with a hosting page: the callbacks it registers, the page
 * functions it calls and where it places the game when the window changes. The fake page keeps the
 * callbacks, so the test can invoke them as a browser would. The page instance is global: it is
 * set before the manager is built and reset after the inner block has destroyed the manager.
 */
#include <gtest/gtest.h>

#include <map>

#include "LayerFixtures.h"
#include "screen/layers/LayerManager.h"
#include "runtime/HostingPage.h"

using namespace game;
using namespace layertest;

namespace {

struct FakePage : runtime::HostingPage {
    std::map<std::string, Callback> callbacks;
    std::vector<std::string> calls;
    bool available() const override { return true; }
    std::optional<runtime::Json> call(const std::string& name, const runtime::Json&) override {
        calls.push_back(name);
        return runtime::Json();
    }
    bool addCallback(const std::string& name, Callback fn) override {
        callbacks[name] = std::move(fn);
        return true;
    }
};

struct WidescreenConfig : Config {
    bool isWidescreenGame() const override { return true; }
};

}  // namespace

TEST(LayerManagerWebTest, PlacesTheGameInsideTheBrowserWindow) {
    FakePage page;
    runtime::HostingPage::setInstance(&page);
    {
        Journal j;
        NotificationRecorder rec(j);
        auto dm = std::make_shared<GpuDisplayManager>();
        LayerManager lm(dm, std::make_shared<WidescreenConfig>());
        // Building the manager is enough to register the callbacks and make this call.
        EXPECT_EQ(page.calls, std::vector<std::string>{"initFooter"});
        EXPECT_EQ(page.callbacks.at("getMinWidth")(runtime::Json::array()), 870);
        EXPECT_EQ(page.callbacks.at("getIsWidescreenGame")(runtime::Json::array()), true);
        lm.showLayer(std::make_shared<FakeLayer>("map", j));
        auto dialog = std::make_shared<FakeDialog>("d", j);
        lm.showDialog(dialog);

        // The game is centred: (1000 - 870) / 2 = 65. A smaller window gives 0, not a negative
        // offset, and 65.5 and 0.5 lose their fraction.
        struct Case {
            double w, h, x, y;
        } cases[] = {{1000, 800, 65, 65}, {800, 600, 0, 0}, {1001, 671, 65, 0}};
        for (const Case& c : cases) {
            page.callbacks.at("windowResized")(runtime::Json::array({c.w, c.h}));
            EXPECT_FLOAT_EQ(dm->gamePosition.x, c.x) << c.w;
            EXPECT_FLOAT_EQ(dm->gamePosition.y, c.y) << c.w;
        }
        EXPECT_TRUE(j.has("d.resize"));
        const display::Rectangle area = lm.getAllAreaForGame();
        // From the last case: the area starts 65 left of the game and spans the window's 1001.
        EXPECT_FLOAT_EQ(area.x, -65);
        EXPECT_FLOAT_EQ(area.width, 1001);

        lm.switchFullScreenMode();
        EXPECT_TRUE(lm.isFullScreenMode());
        lm.switchFullScreenMode();
        EXPECT_EQ(page.calls.back(), "updateSize");
    }
    runtime::HostingPage::setInstance(nullptr);
}
