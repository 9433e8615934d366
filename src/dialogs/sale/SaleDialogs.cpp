#include "dialogs/sale/SaleDialogs.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "core/localization/Localization.h"
#include "core/logger/Log.h"
#include "dialogs/info/BaseInfoDialog.h"
#include "dialogs/market/MarketTexts.h"
#include "dialogs/utils/ClipHelpers.h"
#include "dialogs/utils/DialogClosing.h"
#include "display/TextField.h"
#include "screen/stage3d/GAFMCUtils.h"
#include "screen/stage3d/LocalizationStarling.h"
#include "screen/stage3d/SMovieClip.h"

namespace game {

namespace {
constexpr const char* kLog = "SaleDialog";

std::string priceOf(const ProductPrice& price) { return markettext::priceText(price); }

std::string percentOf(double value) {
    return std::isfinite(value) ? std::to_string(static_cast<long long>(std::llround(value))) : std::string("0");
}

// The booster ids of a pack, each as often as the pack holds it, in the pack's order.
std::vector<std::string> boostersOf(const Product& product) {
    std::vector<std::string> ids;
    const runtime::Json& boosters = product.pack().boosters;
    if (boosters.is_object()) {
        for (const auto& [id, count] : boosters.items()) {
            const int n = count.is_number_unsigned() || count.is_number_integer() ? int(std::clamp<int64_t>(count.get<int64_t>(), 0, 99)) : 0;
            for (int i = 0; i < n; ++i) ids.push_back(id);
        }
    } else if (boosters.is_array()) {
        for (const auto& id : boosters)
            if (id.is_string() && ids.size() < 99) ids.push_back(id.get<std::string>());
    }
    return ids;
}

// Puts a booster's picture in place of a slot's placeholder, scaled to `size`.
void placeBooster(anim::MovieClip* slot, const std::string& boosterId, double size) {
    if (!slot) return;
    auto picture = SMovieClip::create(boosterId + "BoosterIcon");
    if (!picture) return;
    const display::Rectangle own = picture->getBounds(picture.get());
    if (own.width > 0) picture->setScale(static_cast<float>(size / own.width));
    picture->setTouchable(false);
    if (auto* placeholder = slot->part("content")) placeholder->setVisible(false);
    slot->addChild(picture);
    slot->setVisible(true);
}
}  // namespace

AbstractSaleDialog::AbstractSaleDialog(const std::string& clipName, std::function<void()> onConfirm, bool closable,
                                       Parts parts)
    : StarlingDialog(clipName, closable), onConfirm_(std::move(onConfirm)), parts_(std::move(parts)) {
    mainMovieClip_->stop(true);
    mainMovieClip_->gotoAndStop(1);
    LocalizationStarling::translateResources(mainMovieClip_.get());
    if (auto clip = parts_.confirm.empty() ? nullptr : neededClip(mainMovieClip_.get(), parts_.confirm)) {
        confirm_ = std::make_shared<GameButton>(clip);
        // The wide plate: the pay texts hold a price.
        BaseInfoDialog::setButtonColor(*confirm_, BaseInfoDialog::BTN_GREEN_WIDE);
        confirm_->setSelectHandler([this] { handleConfirm(); });
        destroyer_.addChild(confirm_);
    }
    if (auto clip = parts_.close.empty() ? nullptr : neededClip(mainMovieClip_.get(), parts_.close)) {
        close_ = std::make_shared<GameButton>(clip);
        close_->extendHitArea();
        close_->setSelectHandler([this] { requestClose(CloseRoute::CloseButton); });
        destroyer_.addChild(close_);
    }
}

AbstractSaleDialog::~AbstractSaleDialog() = default;

void AbstractSaleDialog::handleConfirm() {
    if (onConfirm_) onConfirm_();
}

void AbstractSaleDialog::updateTime(const std::string& text) {
    shownTime_ = text;
    if (!parts_.timer.empty()) setText(parts_.timer, text);
}

void AbstractSaleDialog::setText(const std::string& path, const std::string& text) {
    setNeededText(mainMovieClip_.get(), path, text);
}

void AbstractSaleDialog::setVisible(const std::string& path, bool visible) {
    if (auto* part = mainMovieClip_ ? mainMovieClip_->partByPath(path) : nullptr) part->setVisible(visible);
}

void AbstractSaleDialog::scaleMainMovieClip(double gameWidth, double gameHeight) {
    mainMovieClip_->setScale(static_cast<float>(fittedHeight(gameWidth, gameHeight) / 1080));
}

void AbstractSaleDialog::calculateMainMCPosition(const display::Rectangle& area, double, double gameHeight) {
    setupPosition(std::round(area.x + area.width / 2), std::round(gameHeight / 2));
}

double AbstractSaleDialog::timeShowShadow() const { return mainMovieClip_ ? mainMovieClip_->totalFrames() / 60.0 : 0.25; }

void AbstractSaleDialog::playShowAnimation(std::function<void()> completeCallback) {
    GAFMCUtils::create(mainMovieClip_)->setDestroyer(destroyer_).playOnce().then(std::move(completeCallback));
}

std::shared_ptr<GAFMCUtils> AbstractSaleDialog::runner(const std::string& path, bool withChildren) {
    if (isDestroyed() || !mainMovieClip_) return nullptr;
    auto clip = childClip(mainMovieClip_.get(), path);
    if (!clip) return nullptr;
    auto run = GAFMCUtils::create(clip);
    run->setDestroyer(destroyer_).setPlayChildren(withChildren).setSkipFrames(false);
    return run;
}

void AbstractSaleDialog::playThenLoopFrom(const std::string& path, const std::string& label) {
    // The clip alone: its nested clips run their own animations.
    auto first = runner(path, false);
    if (!first) return;
    first->playOnce().then([this, path, label] {
        auto clip = isDestroyed() ? nullptr : childClip(mainMovieClip_.get(), path);
        if (!clip) return;
        try {
            clip->gotoAndStop(label);
        } catch (const std::exception& e) {
            // Art without the label: the clip rests on its last frame.
            Log::w(kLog, e.what());
            return;
        }
        // A loop outlives its passes: the dialog's destroyer ends it.
        if (auto again = runner(path, false)) again->setAutoDestroy(false).loop(clip->totalFrames());
    });
}

void AbstractSaleDialog::destroy() {
    if (isDestroyed()) return;
    StarlingDialog::destroy();
    destroyer_.destroy();
    confirm_.reset();
    close_.reset();
}

// ---- Starter pack ------------------------------------------------------------------

StarterPackSaleDialog::StarterPackSaleDialog(std::function<void()> buy, std::function<void()> close)
    : AbstractSaleDialog(CLIP_NAME, std::move(buy), true, Parts{"btn_confirm", "close_btn", ""}),
      onClose_(std::move(close)) {
    setText("title_tf", loc("sale_starter_pack_dialog_header"));
    setText("message_tf", loc("sale_starter_pack_dialog_btn_label"));
    for (const char* part : {"discount_tf", "old_tf", "red_line"}) setVisible(part, false);
    if (GameButton* b = confirmButton()) {
        b->setLabel("label", "");
        b->setEnabled(false);
    }
}

void StarterPackSaleDialog::setProduct(const Product& product) {
    setText("content.coins.tf", markettext::fill(loc("sale_starter_pack_dialog_coins"),
                                                 {markettext::groupedCount(product.pack().coins)}));
    // Each booster in the next slot by first appearance; the label the highest count.
    std::vector<std::string> order;
    std::map<std::string, int> counts;
    for (const std::string& id : boostersOf(product)) {
        if (counts[id]++ == 0) order.push_back(id);
    }
    int highest = 0;
    for (const auto& [id, n] : counts) highest = std::max(highest, n);
    std::string multiplier = "x";  // appended: joined to a literal, GCC 12 warns of an overlapping copy
    multiplier += std::to_string(highest);
    setText("content.boosters.multiplier.tf", multiplier);
    for (std::size_t i = 0; i < order.size() && i < 3; ++i) {
        anim::MovieClip* slot =
            ArtContract::clip(mainMovieClip_.get(), "content.boosters.booster_" + std::to_string(i + 1));
        if (!slot) continue;
        display::DisplayObject* holder = ArtContract::part(slot, "content");
        placeBooster(slot, order[i], holder ? holder->height() : 100);
    }
    if (GameButton* b = confirmButton()) {
        b->setLabel("label", markettext::fill(loc("sale_nonpaying_dialog_price"), {priceOf(product.price())}));
        b->setEnabled(true);
    }
    if (product.oldPrice()) {
        setText("old_tf", markettext::fill(loc("sale_starter_pack_dialog_old_price"), {priceOf(*product.oldPrice())}));
        strikeOldPrice();
        setVisible("old_tf", true);
        setVisible("red_line", true);
    } else {
        Log::w(kLog, "no old price fetched");
    }
    setText("discount_tf", markettext::fill(loc("sale_starter_pack_dialog_discount"), {percentOf(product.discountPercent())}));
    setVisible("discount_tf", true);
    startContentAnimations();
}

void StarterPackSaleDialog::startContentAnimations() {
    if (contentAnimated_) return;
    contentAnimated_ = true;
    if (auto rays = runner("content.rays")) rays->setAutoDestroy(false).loop(rays->clip()->totalFrames());
    if (auto content = runner("content", false)) {
        try {
            content->playUntilFrame(std::string("shown"));
        } catch (const std::exception&) {
            content->playOnce();
        }
    }
    if (auto splash = runner("content.icon.coins_splash")) splash->playOnce();
    playThenLoopFrom("content.icon", "Idle");
    playThenLoopFrom("content.boosters", "Idle");
}

void StarterPackSaleDialog::playShowAnimation(std::function<void()> completeCallback) {
    auto run = GAFMCUtils::create(mainMovieClip_);
    run->setDestroyer(destroyer());
    try {
        run->playUntilFrame(std::string("shown"));
    } catch (const std::exception&) {
        run->playOnce();
    }
    // The opening's frames place the red line as drawn: it is fitted to the price once they end.
    run->then([this, done = std::move(completeCallback)] {
        strikeOldPrice();
        if (done) done();
    });
}

// The red line strikes the old price from its first letter to its last: the
// text's drawn extent, taken into the line's own space (the field is scaled and
// its text centred in it, so the field's own width says nothing of it).
void StarterPackSaleDialog::strikeOldPrice() {
    auto* old = neededText(mainMovieClip_.get(), "old_tf");
    display::DisplayObject* line =
        mainMovieClip_ ? ArtContract::part(mainMovieClip_.get(), "red_line") : nullptr;
    auto* drawn = old ? dynamic_cast<display::TextField*>(old->renderer().get()) : nullptr;
    if (!drawn || !line || !line->parent() || old->text().empty()) return;
    const display::Rectangle r = drawn->textBounds();
    const display::Matrix m = drawn->getTransformationMatrix(line->parent());
    const display::Point left = m.transformPoint(r.x, r.y);
    const display::Point right = m.transformPoint(r.right(), r.y);
    constexpr float kOverhang = 8;
    line->setWidth(right.x - left.x + 2 * kOverhang);
    line->setX(left.x - kOverhang);
}

void StarterPackSaleDialog::closeAction() {
    auto callback = std::move(onClose_);
    onClose_ = nullptr;
    AbstractSaleDialog::closeAction();
    if (callback) callback();
}

// ---- Flash sale ----------------------------------------------------------------------

FlashSaleDialog::FlashSaleDialog(std::function<void()> buy, std::function<void()> close)
    : AbstractSaleDialog(CLIP_NAME, std::move(buy), true,
                         Parts{"topAnim.btn_confirm", "close_button.close_btn", "topAnim.plate.time_tf"}),
      onClose_(std::move(close)) {
    setText("titleAnim.label.tf", loc("sale_flash_dialog_header"));
    setText("topAnim.plate.message_tf", loc("sale_flash_dialog_message"));
    // The Russian title and notice are a little wider than the plates drawn for them.
    fitToFieldWidth(childText(mainMovieClip_.get(), "titleAnim.label.tf"));
    fitToFieldWidth(childText(mainMovieClip_.get(), "topAnim.plate.message_tf"));
    const std::string label = loc("sale_flash_dialog_old_price_label");
    const auto newline = label.find('\n');
    setText("topAnim.old_price.label_1", label.substr(0, newline));
    setText("topAnim.old_price.label_2", newline == std::string::npos ? std::string() : label.substr(newline + 1));
}

void FlashSaleDialog::showProduct(const Product* product) {
    if (!product) {
        Log::e(kLog, "product must be not null");
        return;
    }
    if (GameButton* b = confirmButton())
        b->setLabel("label", markettext::fill(loc("sale_flash_dialog_price"), {priceOf(product->price())}));
    setText("topAnim.old_price.value", markettext::fill(loc("sale_flash_dialog_old_price"),
                                                         {product->oldPrice() ? priceOf(*product->oldPrice()) : std::string()}));
    // What the chest holds.
    setText("topAnim.coins_tf", markettext::fill(loc("sale_flash_dialog_coins"), {markettext::groupedCount(product->pack().coins)}));
}

void FlashSaleDialog::playShowAnimation(std::function<void()> completeCallback) {
    // The panel's own grow-in; the parts play their animations inside it.
    GAFMCUtils::create(mainMovieClip_)->setDestroyer(destroyer()).playOnce();
    if (auto bg = runner("bgAnim")) bg->playOnce().then(std::move(completeCallback));
    else if (completeCallback) completeCallback();
    // The pay and close buttons keep their own frames: those parts play alone.
    for (const char* part : {"topAnim", "close_button"})
        if (auto run = runner(part, false)) run->playOnce();
    if (auto title = runner("titleAnim")) title->playOnce();
    if (auto sale = runner("saleAnim")) sale->setCycleChildren(false).playOnce();
    if (auto content = runner("contentAnim")) {
        try {
            content->playUntilFrame(std::string("Idle"));
        } catch (const std::exception& e) {
            Log::w(kLog, e.what());
            content->playOnce();
            return;
        }
        content->then([this] {
            if (isDestroyed()) return;
            auto chest = neededClip(mainMovieClip_.get(), "contentAnim.chest");
            if (!chest) return;
            // Hidden for good: out of the chest, so no frame of it shows the splash again.
            if (auto* splash = ArtContract::part(chest.get(), "coins_splash")) chest->removePart(splash);
            chestFrames_ = std::make_shared<GAFMCFramesStorage>(chest);
            destroyer().addChild(chestFrames_);
            chestFrames_->save("idle", true);
            chestLoopPass();
        });
    }
}

void FlashSaleDialog::chestLoopPass() {
    auto content = isDestroyed() ? nullptr : childClip(mainMovieClip_.get(), "contentAnim");
    if (!content) return;
    content->gotoAndStop(std::string("Idle"));
    if (chestFrames_) chestFrames_->restore("idle");
    if (auto run = runner("contentAnim"))
        run->playUntilFrame(std::max(content->currentFrame(), content->totalFrames() - 2)).then([this] { chestLoopPass(); });
}

void FlashSaleDialog::closeAction() {
    auto callback = std::move(onClose_);
    onClose_ = nullptr;
    AbstractSaleDialog::closeAction();
    if (callback) callback();
}

// ---- Non-paying player's offer ----------------------------------------------------------

NonPayingSaleDialog::NonPayingSaleDialog(std::function<void()> buy)
    : AbstractSaleDialog(CLIP_NAME, std::move(buy), true, Parts{"anim.buy_btn", "anim.close_btn", ""}) {
    setText("anim.title_tf", loc("sale_nonpaying_dialog_header"));
    setVisible("anim.content_1", false);
    setVisible("anim.content_2", false);
}

void NonPayingSaleDialog::showProduct(const Product* product) {
    if (!product) {
        Log::e(kLog, "product must be not null");
        return;
    }
    const std::vector<std::string> boosters = boostersOf(*product);
    const int frame = boosters.empty() ? 2 : 1;
    frame_ = frame;
    if (anim::MovieClip* a = ArtContract::clip(mainMovieClip_.get(), "anim"))
        a->gotoAndStop(std::min(frame, a->totalFrames()));
    if (GameButton* b = confirmButton())
        b->setLabel("label", markettext::fill(loc("sale_nonpaying_dialog_price"), {priceOf(product->price())}));
    const std::string label = loc("sale_dialog_old_price");
    const auto newline = label.find('\n');
    setText("anim.old_price.tf", label.substr(0, newline));
    setText("anim.old_price.tf_2", newline == std::string::npos ? std::string() : label.substr(newline + 1));
    setText("anim.old_price.tf_value", product->oldPrice() ? priceOf(*product->oldPrice()) : std::string());
    const std::string content = "anim.content_" + std::to_string(frame);
    setVisible(content, true);
    setText(content + ".coins_tf", markettext::groupedCount(product->pack().coins));
    setText("anim.bonus_tf", markettext::fill(loc("sale_dialog_sale_discount"), {percentOf(product->discountPercent())}));
    for (std::size_t i = 0; i < 3 && i < boosters.size(); ++i) {
        anim::MovieClip* slot =
            ArtContract::clip(mainMovieClip_.get(), content + ".booster_" + std::to_string(i + 1));
        display::DisplayObject* holder = slot ? ArtContract::part(slot, "content") : nullptr;
        placeBooster(slot, boosters[i], holder ? holder->width() : 100);
    }
}

void NonPayingSaleDialog::playShowAnimation(std::function<void()> completeCallback) {
    AbstractSaleDialog::playShowAnimation(std::move(completeCallback));
    if (auto bg = runner("bg")) bg->playOnce();
    const std::string n = std::to_string(frame_);
    const std::string splash = "anim.splash_" + n, content = "anim.content_" + n;
    if (auto run = runner(splash, false)) {
        run->playOnce().then([this, splash] {
            if (auto coins = runner(splash + ".coins")) coins->playOnce();
        });
    }
    if (auto run = runner(content)) {
        run->playOnce().then([this, content] {
            if (auto rays = runner(content + ".rays")) rays->setAutoDestroy(false).loop(rays->clip()->totalFrames());
            iconIdlePass(content + ".icon");
        });
    }
}

void NonPayingSaleDialog::iconIdlePass(const std::string& iconPath) {
    auto icon = isDestroyed() ? nullptr : childClip(mainMovieClip_.get(), iconPath);
    if (!icon) return;
    try {
        icon->gotoAndStop(std::string("idle"));
    } catch (const std::exception& e) {
        Log::w(kLog, e.what());
        return;
    }
    if (auto run = runner(iconPath)) run->playOnce().then([this, iconPath] { iconIdlePass(iconPath); });
}

// ---- Lucky card --------------------------------------------------------------------------

LuckyCardSaleDialog::LuckyCardSaleDialog(std::function<void()> use, std::function<void()> close)
    : AbstractSaleDialog(CLIP_NAME, std::move(use), true, Parts{}), onClose_(std::move(close)) {}

void LuckyCardSaleDialog::setMulti(uint32_t value) {
    setText("view.desc1_tf", loc("lucky_card_sale_dialog_desc_1"));
    setText("view.desc2_tf",
            markettext::fill(loc("lucky_card_sale_dialog_desc_2"), {std::to_string(value), locNum(value, "time_num_")}));
    std::string factor = "x";  // appended: joined to a literal, GCC 12 warns of an overlapping copy
    factor += std::to_string(value);
    setText("view.factor.label.tf", factor);
}

void LuckyCardSaleDialog::closeAction() {
    // The sale hides the dialog itself.
    if (onClose_) onClose_();
    else AbstractSaleDialog::closeAction();
}

}  // namespace game
