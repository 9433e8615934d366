#include "dialogs/lives_announcement/LivesAnnouncementDialogs.h"

#include <algorithm>
#include <cmath>

#include "core/localization/Localization.h"
#include "core/utils/VStringUtils.h"
#include "dialogs/info/BaseInfoDialog.h"
#include "dialogs/utils/ClipButtons.h"
#include "dialogs/utils/ClipHelpers.h"
#include "screen/stage3d/GAFMCUtils.h"

namespace game {

namespace {

std::string fill(std::string text, const std::string& marker, const std::string& value) {
    const auto at = text.find(marker);
    if (at != std::string::npos) text.replace(at, marker.size(), value);
    return text;
}

std::string grouped(uint64_t value) {
    std::string digits = std::to_string(value), out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i && (digits.size() - i) % 3 == 0) out += ' ';
        out += digits[i];
    }
    return out;
}

uint32_t dividerOf(const runtime::Json& dividers, const std::string& network) {
    const uint32_t fallback = network == "vk" ? 30 : network == "ok" ? 15 : 10;
    if (!dividers.is_object()) return fallback;
    const auto it = dividers.find(network);
    if (it == dividers.end() || !it->is_number()) return fallback;
    const double d = it->get<double>();
    // A divider out of reason is the server's mistake: the default keeps the sums sane.
    if (!std::isfinite(d) || d < 1 || d > 100000) return fallback;
    return uint32_t(d);
}

}  // namespace

NewLivesBalance NewLivesBalance::compute(double convertedCoins, const runtime::Json& dividers, const std::string& network,
                                         const std::string& currency) {
    NewLivesBalance b;
    const double c = std::isfinite(convertedCoins) && convertedCoins >= 1 ? std::min(std::floor(convertedCoins), 1e12) : 3000;
    b.convertedCoins = uint64_t(c);
    b.divider = dividerOf(dividers, network);
    b.oldCoins = b.convertedCoins * b.divider;
    // A fifth of the coins, rounded up to hundreds, and never below 3000.
    const uint64_t fifth = uint64_t(std::ceil(double(b.convertedCoins) * 0.2 / 100.0)) * 100;
    b.bonus = std::max<uint64_t>(3000, fifth);
    b.newCoins = b.convertedCoins + b.bonus;
    auto priced = [&](uint64_t number, const std::string& word) { return std::to_string(number) + " " + word; };
    if (network == "vk") {
        const uint64_t oldPrice = b.oldCoins / 7500, newPrice = b.newCoins * 4 / 1000, bonusPrice = b.bonus * 4 / 1000;
        b.oldPrice = priced(oldPrice, locNum(double(oldPrice), "vk_vote_num_"));
        b.newPrice = priced(newPrice, locNum(double(newPrice), "vk_vote_num_"));
        b.bonusPrice = priced(bonusPrice, locNum(double(bonusPrice), "vk_vote_num_"));
    } else if (network == "ok") {
        b.oldPrice = priced(b.oldCoins / 500, "OK");
        b.newPrice = priced(b.newCoins * 30 / 1000, "OK");
        b.bonusPrice = priced(b.bonus * 30 / 1000, "OK");
    } else {
        // The network's money has no rate of its own: a hundred new coins make one unit,
        // and the old coins are worth what they became.
        b.oldPrice = priced(b.convertedCoins / 100, currency);
        b.newPrice = priced(b.newCoins / 100, currency);
        b.bonusPrice = priced(b.bonus / 100, currency);
    }
    return b;
}

LivesDialogBase::LivesDialogBase(const std::string& clipName) : StarlingDialog(clipName) {
    mainMovieClip_->stop(true);
    mainMovieClip_->gotoAndStop(1);
}

LivesDialogBase::~LivesDialogBase() { *alive_ = false; }

anim::MovieClip* LivesDialogBase::view() const { return childClip(mainMovieClip_.get(), "view").get(); }

void LivesDialogBase::scaleMainMovieClip(double gameWidth, double gameHeight) {
    mainMovieClip_->setScale(static_cast<float>(fittedHeight(gameWidth, gameHeight) / 1080));
}

void LivesDialogBase::calculateMainMCPosition(const display::Rectangle& area, double, double gameHeight) {
    setupPosition(std::round(area.x + area.width / 2), std::round(gameHeight / 2));
}

double LivesDialogBase::timeShowShadow() const { return mainMovieClip_ ? mainMovieClip_->totalFrames() / 60.0 : 0.25; }

void LivesDialogBase::playShowAnimation(std::function<void()> completeCallback) {
    GAFMCUtils::create(mainMovieClip_)->setDestroyer(destroyer_).playOnce().then(std::move(completeCallback));
}

void LivesDialogBase::closeAction() {
    // Once: a second tap while the dialog hides would close the dialog under it.
    if (closing()) return;
    closing_ = true;
    StarlingDialog::closeAction();
}

void LivesDialogBase::destroy() {
    if (isDestroyed()) return;
    *alive_ = false;
    destroyer_.destroy();
    StarlingDialog::destroy();
}

LivesAnnouncementSoonDialog::LivesAnnouncementSoonDialog() : LivesDialogBase(CLIP_NAME) {
    setNeededText(mainMovieClip_.get(), "view.title", loc("lives_announcement_soon_title"));
    setNeededText(mainMovieClip_.get(), "view.message", loc("lives_announcement_soon_message"));
    std::weak_ptr<bool> alive = alive_;
    auto close = [this, alive] {
        if (alive.lock()) closeAction();
    };
    confirm_ = makeClipButton(mainMovieClip_.get(), "view.btn_confirm", close, destroyer_, true);
    if (confirm_) {
        BaseInfoDialog::setButtonColor(*confirm_, BaseInfoDialog::BTN_GREEN);
        confirm_->setLabel("label", loc("lives_announcement_soon_confirm"));
    }
    close_ = makeClipButton(mainMovieClip_.get(), "view.btn_close", close, destroyer_, true);
    if (close_) close_->extendHitArea();
}

NewLivesDialog::NewLivesDialog(std::optional<runtime::Json> conversionReward, std::function<void()> confirm,
                               NewLivesBalance balance)
    : LivesDialogBase(CLIP_NAME), reward_(std::move(conversionReward)), confirm_(std::move(confirm)), balance_(std::move(balance)) {
    std::weak_ptr<bool> alive = alive_;
    auto guarded = [this, alive](void (NewLivesDialog::*step)()) {
        return [this, alive, step] {
            if (alive.lock() && !closing()) (this->*step)();
        };
    };
    const anim::MovieClip* v = view();
    close_ = makeClipButton(v, "btn_close", guarded(&NewLivesDialog::closeAction), destroyer_, true);
    next_ = makeClipButton(
        v, "btn_next",
        [this, alive] {
            if (alive.lock() && !closing()) showPage(2);
        },
        destroyer_, true);
    prev_ = makeClipButton(
        v, "btn_prev",
        [this, alive] {
            if (alive.lock() && !closing()) showPage(1);
        },
        destroyer_, true);
    confirmButton_ =
        makeClipButton(v, "btn_confirm", guarded(&NewLivesDialog::onConfirmOrConvert), destroyer_, true);
    convert_ =
        makeClipButton(v, "btn_convert", guarded(&NewLivesDialog::onConfirmOrConvert), destroyer_, true);
    if (confirmButton_) BaseInfoDialog::setButtonColor(*confirmButton_, BaseInfoDialog::BTN_GREEN);
    if (convert_) {
        BaseInfoDialog::setButtonColor(*convert_, BaseInfoDialog::BTN_GREEN);
        convert_->setLabel("label", loc("new_lives_convert"));
    }
    if (close_) {
        close_->extendHitArea();
        // The reward must be taken: the dialog closes only through its convert button.
        close_->setVisible(!reward_);
    }
    setNeededText(v, "title", loc("new_lives_title"));
    showPage(1);
    // Opened on page 1, there is nowhere back to, and the way on is the confirm button.
    setPartVisible("btn_next", false);
    setPartVisible("next_bg", false);
}

GameButton* NewLivesDialog::button(const std::string& name) const {
    if (name == "btn_close") return close_.get();
    if (name == "btn_next") return next_.get();
    if (name == "btn_prev") return prev_.get();
    if (name == "btn_confirm") return confirmButton_.get();
    if (name == "btn_convert") return convert_.get();
    return nullptr;
}

std::string NewLivesDialog::text(const std::string& path) const {
    const anim::ClipTextField* field = childText(view(), path);
    return field ? field->text() : std::string();
}

bool NewLivesDialog::partVisible(const std::string& path) const {
    const anim::MovieClip* v = view();
    const display::DisplayObject* part = v ? v->partByPath(path) : nullptr;
    return part && part->visible();
}

void NewLivesDialog::setText(const std::string& path, const std::string& text) {
    setNeededText(view(), path, text);
}

void NewLivesDialog::setPartVisible(const std::string& path, bool visible) {
    const anim::MovieClip* v = view();
    if (display::DisplayObject* part = v ? ArtContract::part(v, path) : nullptr) part->setVisible(visible);
}

void NewLivesDialog::showPage(int page) {
    anim::MovieClip* v = view();
    if (!v) return;
    page_ = page;
    v->gotoAndStop(page);
    const bool first = page == 1;
    setPartVisible("btn_prev", !first);
    setPartVisible("prev_bg", !first);
    setPartVisible("btn_next", first);
    setPartVisible("next_bg", first);
    // The texts are set anew on every page: the two pages say different things in the same fields.
    setText("title", loc("new_lives_title"));
    if (first) {
        setPartVisible("btn_convert", false);
        setPartVisible("mc__content_1", true);
        setPartVisible("mc__content_2", false);
        setPartVisible("btn_confirm", true);
        setText("mc__content_1.desc_tf", loc("new_lives_intro"));
        if (confirmButton_) confirmButton_->setLabel("label", loc("intro_next_label"));
        return;
    }
    const bool withReward = reward_.has_value();
    setPartVisible("btn_convert", withReward);
    setPartVisible("mc__content_1", withReward);
    setPartVisible("btn_confirm", !withReward);
    setPartVisible("mc__content_2", !withReward);
    if (confirmButton_) confirmButton_->setLabel("label", loc("expert_levels_unavailable_confirm"));
    const std::string content = withReward ? "mc__content_1" : "mc__content_2";
    const std::string desc = withReward ? loc("new_lives_convert_desc") : loc("new_lives_desc");
    setText(content + ".desc_tf",
            fill(fill(desc, "{0}", std::to_string(balance_.divider)), "{1}", balance_.bonusPrice));
    setText("old_label", loc("new_lives_old_balance"));
    setText("new_label", loc("new_lives_new_balance"));
    setText("new_balance.coins_tf", grouped(balance_.convertedCoins));
    setText("new_balance.price_tf", balance_.newPrice);
    setText("new_balance.bonus.amount_tf", grouped(balance_.bonus));
    setText("old_balance.coins_tf", grouped(balance_.oldCoins));
    setText("old_balance.price_tf", balance_.oldPrice);
}

void NewLivesDialog::onConfirmOrConvert() {
    if (page_ == 1) {
        showPage(2);
        return;
    }
    if (answered_) return;
    answered_ = true;
    std::shared_ptr<display::DisplayObject> keep = sharedSelf();
    auto confirm = std::move(confirm_);
    confirm_ = nullptr;
    // Closing first: an answer that comes at once then finds the dialog on its way out and closes nothing else.
    closeAction();
    if (reward_ && confirm) confirm();
}

}  // namespace game
