#include "game_view/help/HelpDialog.h"

#include <cmath>

#include "configuration/Constants.h"
#include "core/localization/Localization.h"
#include "dialogs/utils/ClipHelpers.h"
#include "dialogs/utils/DialogClosing.h"
#include "game_management/game/core/cards/DeckBonusCards.h"
#include "game_management/game/core/cards/TimerCards.h"
#include "game_management/game/core/cards/UsualCards.h"
#include "game_view/field/cards/behaviour/AllBehaviourCardSprites.h"
#include "game_view/field/cards/bonus/AllBonusCardSprites.h"
#include "graphics/feathers/FeathersScrollBar.h"
#include "display/Mesh.h"
#include "runtime/Random.h"
#include "screen/stage3d/GAFMCUtils.h"

namespace game {

namespace {

// One factory serves every help dialog of the run.
HelpDialogItemFactory& factory() {
    static HelpDialogItemFactory instance;
    return instance;
}

// A special card of a random suit and value.
template <typename Model, typename Sprite>
std::shared_ptr<CardSprite> specialCard(runtime::IRandomSource& random) {
    const Card plain;
    auto model = std::make_shared<Model>(&plain, random.below(4), 1 + random.below(13));
    return CardSprite::make<Sprite>(model);
}

template <typename Model, typename Sprite>
std::shared_ptr<CardSprite> plainCard() {
    return CardSprite::make<Sprite>(std::make_shared<Model>());
}

}  // namespace

HelpDialog::HelpDialog(bool isOnlyFirstPage, bool isShowTotemHelp)
    : StarlingDialog(CLIP_NAME, true), showTotem_(isShowTotemHelp) {
    mainMovieClip_->stop(true);
    mainMovieClip_->gotoAndStop(1);
    view_ = neededClip(mainMovieClip_.get(), "view");
    if (!view_) return;
    setNeededText(view_.get(), "title.tf__help_dialog_header", loc("help_dialog_header"));
    for (const char* fade : {"fadeTop", "fadeBottom"})
        if (auto* part = ArtContract::part(view_.get(), fade)) part->setTouchable(false);
    prev_ = makeButton("btn_prev", [this] { prevPage(); });
    next_ = makeButton("btn_next", [this] { nextPage(); });
    close_ = makeButton("btn_close", [this] { requestClose(CloseRoute::CloseButton); });

    // The scrolling list stands where the placeholder is, fourth in drawing order.
    list_ = std::make_shared<FeathersScrollContainer>();
    list_->horizontalScrollPolicy = ui::ScrollPolicy::Off;
    list_->verticalScrollPolicy = ui::ScrollPolicy::Auto;
    list_->scrollBarDisplayMode = "fixedFloat";
    list_->interactionMode = "touchAndScrollBars";
    // The bar runs the list's height, its thumb between the paddings.
    list_->scaleScrollBars = true;
    // The items take no touches: an invisible plate under them takes the finger anywhere in the box.
    auto touchPlate = std::make_shared<display::Quad>(1, 1, 0xFFFFFF);
    touchPlate->setAlpha(0);
    list_->backgroundSkin = touchPlate;
    if (anim::MovieClip* bar = ArtContract::clip(view_.get(), "scroll_bar")) {
        bar->setVisible(false);
        SkinPrototype slider = neededClip(bar, "slider");
        SkinPrototype track = neededClip(bar, "track");
        list_->verticalScrollBarFactory = [slider, track] {
            auto scrollBar = std::make_shared<FeathersScrollBar>(slider, track);
            scrollBar->paddingTop = 30;
            scrollBar->paddingBottom = 10;
            return scrollBar;
        };
    }
    if (display::DisplayObject* placeholder = ArtContract::part(view_.get(), "content")) {
        list_->setX(placeholder->x());
        list_->setY(placeholder->y());
        list_->setSize(placeholder->width(), placeholder->height());
        view_->removePart(placeholder);
    }
    view_->addChildAt(list_, std::min(3, view_->numChildren()));

    createPages(isOnlyFirstPage);
    // With one page the paging buttons take no taps and are drawn faded, so they do not look live.
    if (isOnlyFirstPage)
        for (const auto& button : {prev_, next_})
            if (button) {
                button->setEnabled(false);
                if (button->target()) button->target()->setAlpha(DISABLED_ALPHA);
            }
    showPage(0);
}

std::shared_ptr<GameButton> HelpDialog::makeButton(const std::string& name, std::function<void()> onSelect) {
    auto clip = neededClip(view_.get(), name);
    if (!clip) return nullptr;
    auto button = std::make_shared<GameButton>(clip);
    button->extendHitArea();
    button->setSelectHandler(std::move(onSelect));
    destroyer_.addChild(button);
    return button;
}

void HelpDialog::createPages(bool isOnlyFirstPage) {
    auto basics = std::make_shared<HelpDialogPage>(10, PAGE_WIDTH);
    basics->layout().paddingLeft = 20;
    basics->layout().paddingTop = 15;
    basics->layout().paddingBottom = 30;
    basics->initialize = [](HelpDialogPage& page) {
        page.startList(20);
        for (const char* id : {"basics", "undo", "streakmeter", "wild"}) page.addItem(factory().basics(id));
    };
    pages_.push_back(basics);
    if (!isOnlyFirstPage) {
        auto bonus = std::make_shared<HelpDialogPage>(10, PAGE_WIDTH);
        bonus->initialize = [](HelpDialogPage& page) {
            auto& table = page.startTableLayout(40, 40);
            table.paddingTop = 25;
            table.paddingBottom = 18;
            auto& f = factory();
            page.addItem(f.card("game_BonusFlowerCard_title", "game_BonusFlowerCard_desc",
                                plainCard<BonusFlowerCard, BonusFlowerCardSprite>()));
            page.addItem(f.card("help_dialog_hurricanes_title", "help_dialog_hurricanes_desc",
                                plainCard<BonusBlackHurricaneCard, BonusBlackHurricaneCardSprite>(),
                                plainCard<BonusRedHurricaneCard, BonusRedHurricaneCardSprite>()));
            page.addItem(f.card("game_BonusGoldenCard_title", "game_BonusGoldenCard_desc",
                                plainCard<BonusGoldenCard, BonusGoldenCardSprite>()));
            page.addItem(f.card("game_BonusHurricaneCard_title", "game_BonusHurricaneCard_desc",
                                plainCard<BonusHurricaneCard, BonusHurricaneCardSprite>()));
        };
        pages_.push_back(bonus);

        auto special = std::make_shared<HelpDialogPage>(10, PAGE_WIDTH);
        special->initialize = [](HelpDialogPage& page) {
            auto& table = page.startTableLayout(40, 15);
            table.paddingTop = 25;
            table.paddingBottom = 18;
            auto& f = factory();
            runtime::SeededRandom random = runtime::makeEntropySeededRandom();
            page.addItem(f.card("game_SealedCard_title", "game_SealedCard_desc",
                                specialCard<SealedCard, SealedCardSprite>(random)));
            page.addItem(f.card("game_HunterCard_title", "game_HunterCard_desc",
                                plainCard<VictimCard, VictimCardSprite>(), plainCard<HunterCard, HunterCardSprite>()));
            page.addItem(f.card("game_TimerCard_title", "game_TimerCard_desc",
                                specialCard<BombCard, BombCardSprite>(random)));
            page.addItem(f.card("game_RemoverCard_title", "game_RemoverCard_desc",
                                specialCard<RemoverCard, RemoverCardSprite>(random)));
            page.addItem(f.card("game_LockedCard_title", "game_LockedCard_desc",
                                specialCard<LockedCard, LockedCardSprite>(random),
                                plainCard<KeyHurricaneCard, KeyHurricaneCardSprite>()));
        };
        pages_.push_back(special);

        auto boosters = std::make_shared<HelpDialogPage>(10, PAGE_WIDTH);
        boosters->layout().paddingTop = 25;
        boosters->layout().paddingBottom = 25;
        boosters->initialize = [](HelpDialogPage& page) {
            page.startTableLayout(15, 5);
            for (const char* id : {"MagicEye", "StreakDoubler", "FlipOver", "SealedCardRemover",
                                   "HunterVictimCardRemover", "TimerCardRemover", "RemoverCardRemover",
                                   "LockedCardRemover"})
                page.addItem(factory().booster(Booster(id)));
        };
        pages_.push_back(boosters);
    }
    // With the totem flag the totem mini-game's page comes after the boosters.
    if (!isOnlyFirstPage && showTotem_) {
        auto totemPage = std::make_shared<HelpDialogPage>(0, PAGE_WIDTH);
        totemPage->layout().paddingTop = 18;
        totemPage->initialize = [](HelpDialogPage& page) {
            auto& f = factory();
            auto& head = page.startList(10);
            head.paddingLeft = 30;
            page.addItem(f.titled(HelpDialogItemFactory::HEADER_CLIP, "help_dialog_totem_title", "help_dialog_totem_description"));
            page.addItem(f.titled(HelpDialogItemFactory::DECORATE_HEADER_CLIP, "", ""));
            auto& table = page.startTableLayout(40, 5);
            table.paddingTop = 5;
            table.paddingBottom = 5;
            page.addItem(f.totemCard("help_dialog_totem_life_card_title", "help_dialog_totem_life_card_desc", "Life"));
            page.addItem(f.totemCard("help_dialog_totem_coins_card_title", "help_dialog_totem_coins_card_desc", "Coins"));
            page.addItem(f.totemCard("help_dialog_totem_totem_card_title", "help_dialog_totem_totem_card_desc", "Totem"));
            page.addItem(f.totemCard("help_dialog_totem_end_card_title", "help_dialog_totem_end_card_desc", "Death"));
            auto& wheel = page.startList(0);
            wheel.paddingLeft = 30;
            wheel.paddingTop = 25;
            page.addItem(f.titled(HelpDialogItemFactory::TOTEM_ITEM_CLIP, "help_dialog_totem_wheel_title", "help_dialog_totem_wheel_desc"));
        };
        pages_.push_back(totemPage);
    }
    for (const auto& page : pages_) destroyer_.addChild(page);
}

void HelpDialog::showPage(int index) {
    if (index == shown_ || index < 0 || index >= int(pages_.size()) || !list_) return;
    shown_ = index;
    list_->viewPort().removeChildren();
    const auto& content = pages_[std::size_t(index)]->content();
    content->setX(static_cast<float>(std::max(0.0, (list_->width() - PAGE_WIDTH) / 2)));
    list_->addContent(content);
    list_->invalidate();
    list_->validate();
    list_->scrollToPosition(0, 0);
}

void HelpDialog::nextPage() {
    if (pages_.size() < 2) return;
    showPage(shown_ + 1 >= int(pages_.size()) ? 0 : shown_ + 1);
}

void HelpDialog::prevPage() {
    if (pages_.size() < 2) return;
    showPage(shown_ <= 0 ? int(pages_.size()) - 1 : shown_ - 1);
}

// Fitted to both sides of the window, so that in a portrait one its close and
// page buttons stay within the player's reach.
void HelpDialog::scaleMainMovieClip(double gameWidth, double gameHeight) {
    mainMovieClip_->setScale(static_cast<float>(fittedHeight(gameWidth, gameHeight) / 1080));
}

void HelpDialog::calculateMainMCPosition(const display::Rectangle& area, double, double gameHeight) {
    setupPosition(std::round(area.x + area.width / 2), std::round(gameHeight / 2));
}

double HelpDialog::timeShowShadow() const { return mainMovieClip_ ? mainMovieClip_->totalFrames() / 60.0 : 0.25; }

void HelpDialog::playShowAnimation(std::function<void()> completeCallback) {
    GAFMCUtils::create(mainMovieClip_)->setDestroyer(destroyer_).playOnce().then(std::move(completeCallback));
}

void HelpDialog::destroy() {
    if (isDestroyed()) return;
    StarlingDialog::destroy();
    destroyer_.destroy();
    pages_.clear();
    list_.reset();
    view_.reset();
}

std::shared_ptr<HelpDialog> HelpDialogController::createDialog(bool isOnlyFirstPage) {
    return std::make_shared<HelpDialog>(isOnlyFirstPage, Constants::TOTEM_AVAILABLE());
}

}  // namespace game
