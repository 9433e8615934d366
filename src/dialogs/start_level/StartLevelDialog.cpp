#include "dialogs/start_level/StartLevelDialog.h"

#include "graphics/feathers/FeathersScrollContainer.h"

#include <algorithm>
#include <cmath>

#include "core/localization/Localization.h"
#include "display/Mesh.h"
#include "display/TextField.h"
#include "screen/layers/ResizeComponent.h"
#include "screen/stage3d/GAFMCUtils.h"
#include "screen/stage3d/LocalizationStarling.h"
#include "screen/stage3d/SMovieClip.h"
#include "dialogs/utils/ClipHelpers.h"
#include "dialogs/utils/DialogClosing.h"
#include "dialogs/utils/DialogServices.h"

namespace game {

namespace {
std::string replaceFirst(std::string text, const std::string& what, const std::string& with) {
    const std::size_t at = text.find(what);
    if (at != std::string::npos) text.replace(at, what.size(), with);
    return text;
}
}  // namespace

BoosterButton::BoosterButton(std::shared_ptr<anim::MovieClip> slot, BoosterPtr booster)
    : GameButton(std::move(slot)), booster_(std::move(booster)) {
    auto* content = dynamic_cast<anim::MovieClip*>(this->content());
    anim::MovieClip* container = content ? ArtContract::clip(content, "container") : nullptr;
    if (container && booster_) {
        if (auto icon = SMovieClip::create(booster_->resName())) {
            icon->stop(true);
            // As tall as the slot's plate.
            display::DisplayObject* bg = ArtContract::part(content, "bg");
            const double height = bg ? bg->height() : content->height();
            if (icon->height() > 0) icon->setScale(static_cast<float>(height / icon->height()));
            container->addChild(icon);
        }
    }
    redraw();
}

void BoosterButton::redraw() {
    auto* content = dynamic_cast<anim::MovieClip*>(this->content());
    if (content) {
        if (anim::MovieClip* check = ArtContract::clip(content, "check")) {
            check->setVisible(amount > 0 || isAutoUse);
            check->gotoAndStop(isAutoUse ? 1 : 2);
            // The count stands on the second frame only; the first is the tick.
            if (!isAutoUse)
                if (anim::ClipTextField* tf = ArtContract::text(check, "tf"))
                    tf->setText(std::to_string(amount));
        }
    }
    ITooltips* tooltips = DialogServices::tooltips();
    if (!tooltips || !booster_ || !target()) return;
    tooltips->unregisterTooltip(target().get());
    const std::string title = loc(booster_->presentationName());
    const std::string label = amount > 0 ? title + "\n" + loc(booster_->presentationShortDescription())
                                         : replaceFirst(loc("tooltip_booster"), "{0}", title);
    tooltips->registerTooltip(target().get(), label, 0, 0, -12);
}

void BoosterButton::destroy() {
    if (ITooltips* tooltips = DialogServices::tooltips(); tooltips && target()) tooltips->unregisterTooltip(target().get());
    GameButton::destroy();
}

StartLevelDialog::StartLevelDialog(std::function<void()> play, std::function<void(const BoosterPtr&)> buyBooster,
                                   std::function<void(const std::string&)> toggleBooster, std::function<void()> close)
    : LocalizedStarlingDialog(CLIP_NAME, true),
      onPlay_(std::move(play)),
      onBuy_(std::move(buyBooster)),
      onToggle_(std::move(toggleBooster)),
      onClose_(std::move(close)) {
    mainMovieClip_->stop(true);
    // Its extent at rest, where the show animation ends, for fitting it to the screen.
    mainMovieClip_->gotoAndStop(mainMovieClip_->totalFrames());
    const display::Rectangle rest = mainMovieClip_->getBounds(mainMovieClip_.get());
    restTop_ = rest.y;
    restBottom_ = rest.y + rest.height;
    mainMovieClip_->gotoAndStop(1);
    if (auto clip = neededClip(mainMovieClip_.get(), "btn_play")) {
        play_ = std::make_shared<GameButton>(clip);
        play_->setSelectHandler([this] {
            if (onPlay_) onPlay_();
        });
        destroyer_.addChild(play_);
    }
    if (auto clip = neededClip(mainMovieClip_.get(), "close_btn")) {
        close_ = std::make_shared<GameButton>(clip);
        close_->extendHitArea();
        close_->setSelectHandler([this] { requestClose(CloseRoute::CloseButton); });
        destroyer_.addChild(close_);
    }
}

StartLevelDialog::~StartLevelDialog() = default;

void StartLevelDialog::preShow() {
    anim::MovieClip* root = mainMovieClip_.get();
    // The common HUD stands above the shade; its menu waits while a lost round is retried.
    if (IDialogHUD* hud = DialogServices::hud()) {
        hud->moveViewOn(*this);
        hudOnDialog_ = true;
        hud->menuAvailability(!afterLoose);
    }
    // Booster slots: the first three offered, in order; the others are hidden.
    for (int i = 0; i < 3; ++i) {
        auto slot = neededClip(root, "boosters.btn_booster_" + std::to_string(i + 1));
        if (!slot) continue;
        if (i >= static_cast<int>(boosters.boosters.size()) || !boosters.boosters[i]) {
            slot->setVisible(false);
            continue;
        }
        const BoosterPtr& booster = boosters.boosters[i];
        auto button = std::make_shared<BoosterButton>(slot, booster);
        BoosterButton* raw = button.get();
        button->setSelectHandler([this, raw] { onBoosterTap(*raw); });
        buttons_[booster->id()] = button;
        buttonOrder_.push_back(button);
        destroyer_.addChild(button);
    }
    for (const std::string& id : boosters.purchasedIds) {
        auto it = buttons_.find(id);
        if (it != buttons_.end()) ++it->second->amount;
    }
    for (const auto& button : buttonOrder_) button->redraw();

    // Stars: hidden for the level being played first; else the ones won.
    if (auto group = neededClip(root, "head.stars")) {
        group->setVisible(stars.has_value());
        if (stars) {
            const bool won[] = {stars->first(), stars->second(), stars->third()};
            for (int i = 0; i < 3; ++i)
                if (display::DisplayObject* star =
                        ArtContract::part(group.get(), "star_" + std::to_string(i + 1)))
                    star->setVisible(won[i]);
            group->stop(true);
            group->gotoAndStop(1);
        }
    }
    // The header: the ordinal, the hard caption and the frames of hardness.
    const char* frame = hardLevel ? "hard" : "normal";
    for (const char* path : {"head.bg", "bg"})
        if (auto clip = neededClip(root, path)) clip->gotoAndStop(frame);
    anim::ClipTextField* levelText = neededText(root, "head.level_tf");
    anim::ClipTextField* hardText = neededText(root, "head.hard_level_tf");
    if (levelText) levelText->setText(std::to_string(level));
    if (hardText) {
        hardText->setVisible(hardLevel);
        // Without the caption the number sits lower, in the caption's place.
        if (!hardLevel && levelText) levelText->setY(hardText->y() + hardText->fieldHeight() - levelText->fieldHeight());
    }
}

void StartLevelDialog::localizationUpdate() {
    anim::MovieClip* root = mainMovieClip_.get();
    if (!root) return;
    LocalizationStarling::translateResources(root);
    if (play_) play_->setLabel("label", loc("start_level_dialog_btn_play"));
    if (anim::ClipTextField* target = neededText(root, "message.content.tf")) {
        target->setText(loc("start_level_dialog_game_target"));
        target->getTextFormat().align = "center";
        target->setTextFormat(target->getTextFormat());
    }
    setNeededText(root, "head.hard_level_tf", loc("start_level_dialog_hard_level"));
    for (const auto& button : buttonOrder_) button->redraw();
}

double StartLevelDialog::topStrip() const { return friendsTopExpected || friendsTop_ ? TOP_STRIP : 0; }

double StartLevelDialog::clearTop() const {
    IDialogHUD* hud = DialogServices::hud();
    if (!hudOnDialog_ || !hud || !hud->isViewOn(*this)) return 0;
    const double bottom = hud->topPlatesBottom(*this);
    return bottom > 0 ? bottom + HUD_GAP : 0;
}

void StartLevelDialog::scaleMainMovieClip(double gameWidth, double gameHeight) {
    double scale = fittedHeight(gameWidth, gameHeight) / 1080;
    // The whole dialog, head plate first, fits between the HUD's plates and the bottom.
    const double extent = restBottom_ + topStrip() - restTop_;
    const double room = gameHeight - clearTop() - HUD_GAP;
    if (extent > 0 && room > 0 && extent * scale > room) scale = room / extent;
    mainMovieClip_->setScale(static_cast<float>(scale));
}

void StartLevelDialog::calculateMainMCPosition(const display::Rectangle& area, double, double gameHeight) {
    const double shift = afterLoose ? AFTER_LOOSE_SHIFT : 0;
    const double scale = mainMovieClip_->scaleY();
    // Centred down the screen unless that puts the head plate under the HUD's plates.
    // The friends' top under the panel moves it up by half its strip.
    const double strip = topStrip();
    double y = std::round(gameHeight / 2 - strip * scale / 2);
    const double top = clearTop();
    if (y + restTop_ * scale < top) y = std::ceil(top - restTop_ * scale);
    const double bottom = (restBottom_ + strip) * scale;
    if (strip > 0 && y + bottom > gameHeight) y = std::floor(gameHeight - bottom);
    lastArea_ = area;
    setupPosition(std::round(area.x + area.width / 2 + shift), y);
}

void StartLevelDialog::playShowAnimation(std::function<void()> completeCallback) {
    DialogServices::sound(OPENED_SOUND);
    auto runner = GAFMCUtils::create(mainMovieClip_);
    runner->setDestroyer(destroyer_);
    bool labelled = false;
    for (const auto& s : mainMovieClip_->getSequences()) labelled = labelled || s.id == "shown";
    if (labelled)
        runner->playUntilFrame(std::string("shown")).then(std::move(completeCallback));
    else
        runner->playOnce().then(std::move(completeCallback));
}

void StartLevelDialog::onShown() {
    checkBoosterLesson();
    // A missing group was told when the dialog was laid out.
    if (stars)
        if (auto group = childClip(mainMovieClip_.get(), "head.stars"))
            GAFMCUtils::create(group)->setDestroyer(destroyer_).playOnce();
}

void StartLevelDialog::checkBoosterLesson() {
    if (lessonChecked_) return;
    lessonChecked_ = true;
    IBoosterLearning* learning = DialogServices::boosterLearning();
    if (!learning) return;
    for (const auto& button : buttonOrder_) {
        const BoosterPtr& booster = button->booster();
        if (!booster || !learning->needBoosterLearning(booster->id())) continue;
        const std::string id = booster->id();
        lesson_ = learning->showLesson(*button, loc(booster->presentationName()), loc(booster->presentationDescription()),
                                       [learning, id] { learning->boosterLearningComplete(id); });
        if (lesson_) destroyer_.addChild(lesson_);
        return;
    }
}

void StartLevelDialog::endLesson() {
    if (!lesson_) return;
    std::shared_ptr<IDestroyable> lesson = std::move(lesson_);
    lesson_.reset();
    destroyer_.destroyChild(lesson);
}

void StartLevelDialog::onBoosterTap(BoosterButton& button) {
    endLesson();
    if (button.amount > 0) {
        if (onToggle_ && button.booster()) onToggle_(button.booster()->id());
    } else if (onBuy_) {
        onBuy_(button.booster());
    }
}

void StartLevelDialog::showFriendsTop(const std::vector<FriendsTopRow>& rows) {
    const double stripBefore = topStrip();
    if (friendsTop_) friendsTop_->removeFromParent(true);
    friendsTop_.reset();
    topTexts_.clear();
    ranks_.clear();
    photos_.clear();
    if (rows.empty() || !mainMovieClip_) return;
    const std::size_t count = std::min(rows.size(), MAX_TOP_ROWS);
    const float slotW = 196, slotH = float(TOP_STRIP) - 12, gap = 8;
    // The picture stands at the slot's left, the name and score right of it.
    const float photo = slotH - 12, photoX = 6, textX = photoX + photo + 4, textW = slotW - textX - 4;
    friendsTop_ = std::make_shared<display::Sprite>();
    for (std::size_t i = 0; i < count; ++i) {
        const FriendsTopRow& row = rows[i];
        auto plate = std::make_shared<display::Quad>(slotW, slotH, row.isUser ? 0x2E7D32 : 0x1E3A6E);
        plate->setAlpha(0.9f);
        const float x = float(i) * (slotW + gap);
        plate->setX(x);
        if (!row.socialId.empty()) plate->setName("top_" + row.socialId);
        friendsTop_->addChild(plate);
        // A light frame under the picture, so that a dark or missing one still reads as a picture's place.
        auto frame = std::make_shared<display::Quad>(photo + 4, photo + 4, 0xF3E3C0);
        frame->setX(x + photoX - 2);
        frame->setY((slotH - photo) / 2 - 2);
        frame->setTouchable(false);
        friendsTop_->addChild(frame);
        auto picture = std::make_shared<ui::ImageLoader>();
        picture->setName("photo");
        picture->setTextureCache(&ImageLoaderTextureCache::USER_PHOTO());
        picture->setX(x + photoX);
        picture->setY((slotH - photo) / 2);
        picture->setSize(photo, photo);
        picture->setTouchable(false);
        if (!row.photoURL.empty()) picture->setSource(row.photoURL);
        friendsTop_->addChild(picture);
        photos_.push_back(picture);
        display::TextFormat format;
        format.font = "Corvella_Bold";
        format.size = 22;
        format.color = 0xFFFFFF;
        format.horizontalAlign = display::HAlign::Center;
        format.verticalAlign = display::VAlign::Center;
        auto name = std::make_shared<display::TextField>(textW, slotH / 2, row.name, format);
        // A name stays on its one line above the score: a long one is set smaller.
        name->setWordWrap(false);
        name->setAutoScale(true);
        name->setX(x + textX);
        name->setY(4);
        format.color = 0xFFE082;
        auto score = std::make_shared<display::TextField>(textW, slotH / 2 - 8, std::to_string(row.score), format);
        score->setX(x + textX);
        score->setY(slotH / 2);
        friendsTop_->addChild(name);
        friendsTop_->addChild(score);
        if (row.rank > 0) {
            // The place in the top, on the picture's top-left corner.
            auto badge = std::make_shared<display::Quad>(22, 22, 0xFFB300);
            badge->setX(x + 2);
            badge->setY(2);
            badge->setTouchable(false);
            friendsTop_->addChild(badge);
            format.color = 0x3A2200;
            format.size = 18;
            auto rank = std::make_shared<display::TextField>(22, 22, std::to_string(row.rank), format);
            rank->setName("rank");
            rank->setAutoScale(true);
            rank->setX(x + 2);
            rank->setY(2);
            friendsTop_->addChild(rank);
            ranks_.push_back(rank);
        }
        topTexts_.emplace_back(name, score);
    }
    // Centred under the panel as it rests, in the clip's own units.
    friendsTop_->setX(-(float(count) * (slotW + gap) - gap) / 2);
    friendsTop_->setY(float(restBottom_) + 12);
    mainMovieClip_->addChild(friendsTop_);
    // The dialog fits the screen with its top: laid out again when it was laid
    // out without room for it.
    if (lastArea_ && stripBefore != topStrip()) {
        const double gameWidth = ResizeComponent::currentWidth(), gameHeight = ResizeComponent::currentHeight();
        scaleMainMovieClip(gameWidth, gameHeight);
        calculateMainMCPosition(*lastArea_, gameWidth, gameHeight);
    }
}

std::vector<uint32_t> StartLevelDialog::friendsTopRanks() const {
    std::vector<uint32_t> out;
    for (const auto& rank : ranks_) out.push_back(uint32_t(std::stoul(rank->text())));
    return out;
}

std::vector<std::string> StartLevelDialog::friendsTopTexts() const {
    std::vector<std::string> texts;
    for (const auto& [name, score] : topTexts_) texts.push_back(name->text() + " " + score->text());
    return texts;
}

void StartLevelDialog::updateBooster(const std::string& boosterId, uint32_t amount, bool isAutoUse) {
    auto it = buttons_.find(boosterId);
    if (it == buttons_.end()) return;
    it->second->amount = amount;
    it->second->isAutoUse = isAutoUse;
    it->second->redraw();
}

BoosterButton* StartLevelDialog::boosterButton(const std::string& boosterId) const {
    auto it = buttons_.find(boosterId);
    return it == buttons_.end() ? nullptr : it->second.get();
}

void StartLevelDialog::closeAction() {
    std::shared_ptr<display::DisplayObject> keep = sharedSelf();
    auto close = std::move(onClose_);
    onClose_ = nullptr;
    if (close) close();
    closeDialog(*this);
}

void StartLevelDialog::onHided() {
    if (IDialogHUD* hud = DialogServices::hud(); hud && hudOnDialog_) {
        hud->menuAvailability(true);
        if (hud->isViewOn(*this)) hud->moveViewOnCurrentLayer();
        hudOnDialog_ = false;
    }
    LocalizedStarlingDialog::onHided();
}

void StartLevelDialog::destroy() {
    if (isDestroyed()) return;
    if (IDialogHUD* hud = DialogServices::hud(); hud && hud->isViewOn(*this)) hud->unattachView();
    lesson_.reset();
    LocalizedStarlingDialog::destroy();
    destroyer_.destroy();
    buttons_.clear();
    buttonOrder_.clear();
    onPlay_ = nullptr;
    onBuy_ = nullptr;
    onToggle_ = nullptr;
    onClose_ = nullptr;
}

}  // namespace game
