// A totem round in the running hub, from a tap on the map's totem mark to the
// map again: the round is dealt by the offline server from the first start's
// totem, the cards are clicked as the window reports clicks until the curse
// card ends the round, and the coins plate has grown by exactly the dealt
// rewards; the life the round dealt waits in the inbox, which asks the server
// again when the round has ended, and the map's inbox counter counts it.
#include <gtest/gtest.h>

#include <filesystem>

#include "AppFixture.h"
#include "anim/MovieClip.h"
#include "display/Bitmap.h"
#include "app/App.h"
#include "learning/LearningController.h"
#include "app/LoginRecord.h"
#include "app/MainMobile.h"
#include "backend/BackendServer.h"
#include "backend/mobile/MobileBackendConnection.h"
#include "backend/mobile/emulator/data/ServerEmulatorData.h"
#include "dialogs/market/InfiniteLivesDialog.h"
#include "dialogs/utils/ClipHelpers.h"
#include "core/notifications/AppNotifications.h"
#include "core/notifications/NotificationCenter.h"
#include "game_view/totem/TotemGameFieldView.h"
#include "game_view/totem/TotemGameLayer.h"
#include "map/MainLayer.h"
#include "runtime/Files.h"
#include "runtime/Json.h"
#include "map/MapController.h"
#include "map/MapIslandController.h"
#include "map/MapTotemView.h"
#include "map/StarlingMapIslandView.h"

using namespace game;

namespace {

struct TotemRoad : test::AppFixture {
    explicit TotemRoad(int width = 1280, int height = 720) : AppFixture(width, height) {}

    // A login after ten won levels, whose server puts the totem on the
    // player's level, 11, the first that offers it, with `deal` (none: the
    // first start's). Answers the coins before the round.
    uint32_t theTotemOnLevel11(std::optional<runtime::Json> deal = std::nullopt) {
        App& app = *hub;
        runtime::Json answer = firstStartAnswer()["data"];
        EXPECT_FALSE(answer.is_null()) << "the first start's answer cannot be read";
        runtime::Json won = runtime::Json::object();
        for (int level = 1; level <= 10; ++level) won[std::to_string(level)] = {{"score", 500}, {"stars", 1}};
        answer["progress"] = {{"1", won}};
        if (deal) {
            // The server deals the round: its mirror holds the deal the round's start takes.
            answer["totem"] = *deal;
            auto* mobile = dynamic_cast<MobileBackendConnection*>(&hub->backend().connection());
            EXPECT_NE(mobile, nullptr);
            if (mobile) mobile->emulatorData().minigame().parse(*deal);
        }
        answer["totem"]["level"] = 11;
        app.updateUserProgress(answer);
        EXPECT_EQ(app.player().progress().currentLevel(), LevelId(1, 11));
        EXPECT_EQ(app.totemController().levelId(), LevelId(1, 11));
        return app.player().coinsCount();
    }
    // The player taps the totem's mark on level 11, as the window reports it;
    // answers the round's layer once its deal has ended and the field opens.
    std::shared_ptr<totem::TotemGameLayer> tapTheTotem() {
        App& app = *hub;
        // The map puts the totem's mark on that level, as it does whenever it shows.
        app.mainLayer()->showTotem();
        MapIslandLevelItemView* mark = app.mainLayer()->mapController().islandController(1)->getView().level(11);
        EXPECT_NE(mark, nullptr);
        if (!mark) return nullptr;
        EXPECT_TRUE(runUntil([&] { return mark->totemView() && mark->totemView()->tappable(); }))
            << "the totem's mark stands on the level and takes taps";
        click(mark->totemView());
        std::shared_ptr<totem::TotemGameLayer> layer;
        EXPECT_TRUE(runUntil([&] {
            layer = std::dynamic_pointer_cast<totem::TotemGameLayer>(hub->layerManager().currentLayer());
            return layer != nullptr;
        })) << "the totem round's layer is shown";
        if (!layer) return nullptr;
        auto field = layer->findView<totem::TotemGameFieldView>();
        // The deal runs on the round's clock: the default guard, not a count of frames.
        EXPECT_TRUE(field && runUntil([&] { return !field->locked(); })) << "the deal ends and the field opens";
        return layer;
    }
    // Taps the slots in order until the round gives way to the map; answers how many were tapped.
    std::size_t tapUntilTheMap(const std::shared_ptr<totem::TotemGameLayer>& layer, const std::vector<std::size_t>& slots) {
        auto field = layer->findView<totem::TotemGameFieldView>();
        std::size_t tapped = 0;
        auto roundShown = [&] { return hub->layerManager().currentLayer() == std::static_pointer_cast<ILayer>(layer); };
        for (std::size_t slot : slots) {
            if (!roundShown()) break;
            EXPECT_TRUE(runUntil([&] { return !field->locked() || !roundShown(); }));
            if (!roundShown()) break;
            click(field->cardsView()->cards()[slot].get());
            ++tapped;
            steps(40);
        }
        EXPECT_TRUE(runUntil([&] { return hub->layerManager().currentLayer() == std::static_pointer_cast<ILayer>(hub->mainLayer()); }))
            << "the map comes back after the curse card";
        return tapped;
    }
};

// What the map's inbox button counts, as its counter shows it ("" when hidden).
std::string inboxCounter(MainLayer& map) {
    GameButton* button = map.inboxButton();
    auto* counter = dynamic_cast<anim::MovieClip*>(button ? test::findNamed(button->target().get(), "counter") : nullptr);
    if (!counter || !counter->visible()) return "";
    auto* label = counter->textField("label");
    return label ? label->text() : "";
}

// What of `object` shows on the stage: its visible parts (a card's hidden face and glow do not count).
display::Rectangle shownOnStage(display::DisplayObject& object, display::DisplayObject& stage) {
    if (!object.visible() || object.alpha() <= 0.01f) return {};
    auto* container = dynamic_cast<display::DisplayObjectContainer*>(&object);
    if (!container || container->numChildren() == 0) return object.getBounds(&stage);
    display::Rectangle all;
    for (int i = 0; i < container->numChildren(); ++i) {
        const display::Rectangle part = shownOnStage(*container->getChildAt(i), stage);
        if (part.width > 0 && part.height > 0) all = all.width <= 0 ? part : all.unionWith(part);
    }
    return all;
}

// The same road in a portrait window.
struct PortraitTotemRoad : TotemRoad {
    PortraitTotemRoad() : TotemRoad(720, 1280) {}
};

}  // namespace

TEST_F(TotemRoad, TheTotemMarkStartsARoundThatPaysExactlyTheDealtCards) {
    MainMobile document(*host, {{"tutorial", "off"}});
    App& app = hubOf(document);
    ASSERT_TRUE(toTheMap());
    ASSERT_EQ(inboxCounter(*app.mainLayer()), "2");
    ASSERT_TRUE(app.totemController().levelId()) << "the first start names the totem's level";
    EXPECT_EQ(*app.totemController().levelId(), LevelId(1, 12));
    const uint32_t coinsBefore = theTotemOnLevel11();
    auto layer = tapTheTotem();
    ASSERT_TRUE(layer);
    // Slots in any order: the cards come in the order the server dealt them.
    EXPECT_EQ(tapUntilTheMap(layer, {10, 0, 5, 3, 7, 1, 9, 2, 4, 6, 8}), 8u) << "the eighth card of the deal is the curse card";
    // 25 + 50 + 200 + 75 + 300 (the totem card's wheel) + 25.
    EXPECT_EQ(app.player().coinsCount(), coinsBefore + 675);
    EXPECT_FALSE(app.totemController().levelId()) << "the totem is spent";
    // The third card dealt was a life: the server keeps it in the inbox.
    ASSERT_TRUE(runUntil([&] { return inboxCounter(*app.mainLayer()) == "3"; }))
        << "the map's inbox counter shows " << inboxCounter(*app.mainLayer());
    int totemLives = 0;
    for (const auto& reward : app.loginRecord().rewards.rewards())
        totemLives += reward.value("type", runtime::Json()) == runtime::Json("one_life_totem_reward");
    EXPECT_EQ(totemLives, 1);
}

// A wheel that stops on hours of infinite lives: back on the map the news of
// them shows, with the hours the wheel gave.
TEST_F(TotemRoad, AWheelPrizeOfInfiniteLivesShowsItsNewsOnTheMap) {
    MainMobile document(*host, {{"tutorial", "off"}});
    hubOf(document);
    const runtime::Json deal = {
        {"island", 1},
        {"level", 11},
        {"cards",
         {{{"type", "Totem"}, {"reward", {{"type", "infinite_lives"}, {"count", 2}}}}, {{"type", "Death"}, {"ends_game", true}}}},
        {"totem_random_reward_types",
         {{{"type", "coins"}, {"count", 300}}, {{"type", "wild_cards"}, {"count", 1}}, {{"type", "infinite_lives"}, {"count", 2}}}}};
    ASSERT_TRUE(toTheMap());
    theTotemOnLevel11(deal);
    auto layer = tapTheTotem();
    ASSERT_TRUE(layer);
    EXPECT_EQ(tapUntilTheMap(layer, {4, 7, 1, 9}), 2u) << "the totem card, then the curse card";
    std::shared_ptr<InfiniteLivesDialog> news;
    ASSERT_TRUE(runUntil([&] { return (news = std::dynamic_pointer_cast<InfiniteLivesDialog>(hub->layerManager().currentDialog())) != nullptr; }))
        << "the infinite lives' news shows over the map";
    anim::ClipTextField* message = childText(news->content(), "message");
    ASSERT_NE(message, nullptr);
    EXPECT_NE(message->text().find("2 "), std::string::npos) << message->text();
}

// The first totem round teaches with a text on a plate at the top of the round:
// in a 1280 x 720 window, whose field leaves only a narrow band above its top
// row, the plate stands inside the window and clear of every card's back.
TEST_F(TotemRoad, TheTotemTutorialsTextPlateLeavesTheCardsClear) {
    MainMobile document(*host, {{"tutorial", "on"}});
    App& app = hubOf(document);
    ASSERT_TRUE(runUntil([&] { return app.state() == App::State::Loaded && app.mainLayer(); }));
    ASSERT_NE(app.learningController(), nullptr);
    app.showMainLayer();
    steps(30);
    runtime::Json answer = firstStartAnswer()["data"];
    ASSERT_FALSE(answer.is_null()) << "the first start's answer cannot be read";
    runtime::Json won = runtime::Json::object();
    for (int level = 1; level <= 10; ++level) won[std::to_string(level)] = {{"score", 500}, {"stars", 1}};
    answer["progress"] = {{"1", won}};
    answer["totem"]["level"] = 11;
    app.updateUserProgress(answer);
    app.mainLayer()->showTotem();
    MapIslandLevelItemView* mark = app.mainLayer()->mapController().islandController(1)->getView().level(11);
    ASSERT_NE(mark, nullptr);
    ASSERT_TRUE(runUntil([&] { return mark->totemView() && mark->totemView()->tappable(); }));
    click(mark->totemView());
    std::shared_ptr<totem::TotemGameLayer> layer;
    ASSERT_TRUE(runUntil([&] {
        layer = std::dynamic_pointer_cast<totem::TotemGameLayer>(hub->layerManager().currentLayer());
        return layer != nullptr;
    }));
    auto field = layer->findView<totem::TotemGameFieldView>();
    ASSERT_TRUE(field);
    display::DisplayObject* banner = nullptr;
    ASSERT_TRUE(runUntil([&] {
        banner = test::findNamed(&host->stage(), "banner");
        return banner && banner->visible() && banner->alpha() > 0.5f;
    })) << "the tutorial's first text shows";
    steps(60);
    // The plate as it rests, where the player sees it, and every card of the field.
    display::DisplayObject* plateArt = test::findNamed(banner, "plate");
    ASSERT_NE(plateArt, nullptr);
    const display::Rectangle plate = plateArt->getBounds(&host->stage());
    ASSERT_GT(plate.height, 20);
    const display::Rectangle screen(0, 0, host->stage().stageWidth(), host->stage().stageHeight());
    EXPECT_GE(plate.y, screen.y - 1);
    EXPECT_LE(plate.bottom(), screen.bottom() + 1);
    ASSERT_EQ(field->cardsView()->cards().size(), 11u);
    for (const auto& card : field->cardsView()->cards()) {
        const display::Rectangle c = shownOnStage(*card, host->stage());
        const bool apart = plate.bottom() <= c.y + 1 || plate.y >= c.bottom() - 1 || plate.right() <= c.x + 1 ||
                           plate.x >= c.right() - 1;
        EXPECT_TRUE(apart) << "the plate (" << plate.x << ", " << plate.y << ", " << plate.width << " x " << plate.height
                           << ") covers the card at (" << c.x << ", " << c.y << ", " << c.width << " x " << c.height << ")";
    }
    const std::filesystem::path dir = std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "screenshots";
    std::filesystem::create_directories(dir);
    display::PngCodec::save(host->screenshot(), (dir / "totem-tutorial.png").string());
}

// In a portrait window the dealt round shows every card and the totem inside
// the window, and the round is played to its end by taps on the cards: the
// map comes back with the dealt coins added.
TEST_F(PortraitTotemRoad, ThePortraitWindowShowsTheWholeRoundAndTapsPlayItOut) {
    MainMobile document(*host, {{"tutorial", "off"}});
    App& app = hubOf(document);
    ASSERT_TRUE(toTheMap());
    const uint32_t coinsBefore = theTotemOnLevel11();
    auto layer = tapTheTotem();
    ASSERT_TRUE(layer);
    auto field = layer->findView<totem::TotemGameFieldView>();
    ASSERT_TRUE(field);
    const display::Rectangle screen(0, 0, host->stage().stageWidth(), host->stage().stageHeight());
    auto expectInside = [&](const display::Rectangle& b, const std::string& what) {
        EXPECT_GT(b.width, 4) << what << " is not shown";
        EXPECT_GE(b.x, screen.x - 1) << what << " falls off the left at " << b.x;
        EXPECT_GE(b.y, screen.y - 1) << what << " falls off the top at " << b.y;
        EXPECT_LE(b.right(), screen.right() + 1) << what << " falls off the right at " << b.right();
        EXPECT_LE(b.bottom(), screen.bottom() + 1) << what << " falls off the bottom at " << b.bottom();
    };
    ASSERT_EQ(field->cardsView()->cards().size(), 11u);
    for (std::size_t i = 0; i < field->cardsView()->cards().size(); ++i)
        expectInside(shownOnStage(*field->cardsView()->cards()[i], host->stage()), "card " + std::to_string(i));
    expectInside(shownOnStage(*field->totemView(), host->stage()), "the totem");
    const std::filesystem::path dir = std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "screenshots";
    std::filesystem::create_directories(dir);
    display::PngCodec::save(host->screenshot(), (dir / "totem-portrait.png").string());
    EXPECT_EQ(tapUntilTheMap(layer, {10, 0, 5, 3, 7, 1, 9, 2, 4, 6, 8}), 8u) << "the eighth card of the deal is the curse card";
    EXPECT_EQ(app.player().coinsCount(), coinsBefore + 675);
}
