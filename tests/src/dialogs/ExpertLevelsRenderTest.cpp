// The expert levels' dialogs drawn headless at 1280 x 720 in English and
// Russian through the layer manager, written to the build's screenshots folder
// for a look: the level grid with its passed, current and locked levels, and
// the locked and offer messages. Sampled pixels check the title's letters, the
// medallions' colours, the sepia of a locked level and the darkened backdrop.
#include <gtest/gtest.h>

#include "anim/Animator.h"
#include "anim/Settings.h"
#include "graphics/starling/MaskController.h"

#include "DialogFixtures.h"
#include "RenderFixture.h"
#include "configuration/Constants.h"
#include "configuration/IslandsStorage.h"
#include "core/save/ClientValuesStorage.h"
#include "dialogs/expert_levels/ExpertLevelsController.h"
#include "display/Bitmap.h"
#include "player/Player.h"

using namespace game;
using namespace dialogtest;
using runtime::Json;

namespace {

using rendertest::blue;
using rendertest::green;
using rendertest::lightness;
using rendertest::red;

struct Values : IClientValuesProxy {
    void valueUpdated(const std::vector<ClientValue>&, const std::vector<std::string>&) override {}
};

class ExpertLevelsRender : public rendertest::RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        if (HasFatalFailure()) return;
        showBackdrop();
        ClientValuesStorage::reset();
        ClientValuesStorage::init(Json::array(), std::make_shared<Values>());
        Constants::reset();
        Constants::init({{"islands_count", 13}, {"expert_levels_count", 12}});
        IslandsStorage::reset();
        Json islands = Json::array(), pack = Json::array();
        for (uint32_t i = 1; i <= 13; ++i) {
            Json levels = Json::array();
            for (uint32_t l = 1; l <= 18; ++l) levels.push_back({{"id", l}, {"price", 100}});
            islands.push_back({{"id", i}, {"levels", levels}});
        }
        for (uint32_t l = 1; l <= 12; ++l) pack.push_back({{"id", l}, {"price", 900}});
        IslandsStorage::init(islands);
        IslandsStorage::initExperts(Json::array({{{"id", 1}, {"levels", pack}}}));
        Json progress = Json::object(), expert = Json::object();
        for (uint32_t i = 1; i <= 13; ++i)
            for (uint32_t l = 1; l <= 18; ++l) progress[std::to_string(i)][std::to_string(l)] = {{"score", 1}, {"stars", 7}};
        expert["1"]["1"] = {{"score", 2000}, {"stars", 7}};
        expert["1"]["2"] = {{"score", 900}, {"stars", 1}};
        player.updateProgress(progress);
        player.updateExpertProgress(expert);  // the current expert level: 3
    }
    void TearDown() override {
        RenderFixture::TearDown();
        ClientValuesStorage::reset();
        Constants::reset();
        IslandsStorage::reset();
    }
    // The screen pixel of a point of the dialog's 1080-line design, drawn
    // about the middle of the game area.
    uint32_t pixel(const display::Bitmap& shot, double x, double y) const {
        const double k = 670.0 / 1080, s = dm->contentScale;
        const double middle = lm->getAllAreaForGame().width / 2;
        return shot.getPixel(int((middle + x * k) * s), int((335 + y * k) * s));
    }
    // Light title letters somewhere along the ribbon's row.
    bool titleInk(const display::Bitmap& shot, double y) const {
        for (int dx = -200; dx <= 200; dx += 3) {
            const uint32_t p = pixel(shot, dx, y);
            if (red(p) > 220 && green(p) > 200) return true;
        }
        return false;
    }

    Player player;
};

}  // namespace

TEST_F(ExpertLevelsRender, TheLevelGridInEnglishAndRussian) {
    for (const VLocale* locale : {&VLocale::EN, &VLocale::RU}) {
        Content::instance().useLocale(*locale);
        ExpertLevelsController controller({lm.get(), &player, nullptr});
        controller.showDialog();
        settle();
        auto dialog = controller.dialog();
        ASSERT_TRUE(dialog && dialog->shown) << locale->code();
        EXPECT_NE(dialog->progress().find("2 / 12"), std::string::npos) << dialog->progress();
        const display::Bitmap shot = shoot("expert-levels-" + locale->code());
        EXPECT_TRUE(titleInk(shot, -412)) << locale->code();
        // The grid from (-390, -270), 260 across and 230 down: level 1 passed
        // (blue), level 3 current (gold), level 6 locked (sepia).
        const uint32_t passed = pixel(shot, -390, -270 + 45), current = pixel(shot, 130, -270 + 45),
                       locked = pixel(shot, -130, -40 + 45);
        EXPECT_GT(blue(passed), red(passed) + 40) << locale->code();
        EXPECT_GT(red(current), blue(current) + 80) << locale->code();
        EXPECT_GE(red(locked), green(locked)) << locale->code();
        EXPECT_GE(green(locked), blue(locked)) << locale->code();
        EXPECT_LT(red(locked) - blue(locked), 60) << locale->code() << ": a locked level is not blue";
        // The backdrop left of the panel is darkened.
        EXPECT_LT(lightness(pixel(shot, -760, 300)), 3 * 110) << locale->code();
        lm->hideDialog(*dialog, false);
    }
}

TEST_F(ExpertLevelsRender, TheLockedAndOfferMessagesInEnglishAndRussian) {
    // Masks are paired by name as in the running game, whose mask controller
    // hides every clip named with the mask sign: the header's holder must stay.
    auto animator = std::make_shared<anim::Animator>();
    game::MaskController masks(animator);
    anim::Settings::maskController = &masks;
    struct Unset {
        ~Unset() { anim::Settings::maskController = nullptr; }
    } unset;
    for (const VLocale* locale : {&VLocale::EN, &VLocale::RU}) {
        Content::instance().useLocale(*locale);
        for (int kind = 0; kind < 2; ++kind) {
            std::shared_ptr<ExpertLevelsInfoDialog> dialog;
            if (kind == 0)
                dialog = std::make_shared<ExpertLevelsLockedDialog>(233);
            else
                dialog = std::make_shared<ExpertLevelsOfferDialog>();
            lm->showDialog(dialog);
            settle();
            masks.advanceTime(1.0 / 60);
            ASSERT_TRUE(dialog->shown);
            const display::Bitmap shot = shoot(std::string(kind == 0 ? "expert-locked-" : "expert-offer-") + locale->code());
            EXPECT_TRUE(titleInk(shot, -320 + 35)) << locale->code() << " " << kind;
            // The green continue button under the text (below its caption).
            const uint32_t button = pixel(shot, -120, 320 - 110 + 38);
            EXPECT_GT(green(button), red(button) + 30) << locale->code() << " " << kind;
            // Dark letters of the description on the parchment.
            int ink = 0;
            for (int dy = -140; dy <= 140; dy += 4)
                for (int dx = -380; dx <= 380; dx += 6) ink += lightness(pixel(shot, dx, -320 + 110 + 150 + dy)) < 3 * 120;
            EXPECT_GT(ink, 20) << locale->code() << " " << kind;
            lm->hideDialog(*dialog, false);
        }
    }
}
