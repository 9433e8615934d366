#include "dialogs/selector/PlayerSelectorSlotView.h"

#include "anim/ClipParts.h"
#include "dialogs/utils/ClipHelpers.h"
#include "graphics/feathers/FeathersScrollContainer.h"
#include "screen/stage3d/SMovieClip.h"
#include "screen/utils/TextFieldUtils.h"

namespace game {

namespace {

std::string field(const runtime::Json& record, const char* key) {
    if (!record.is_object() || !record.contains(key)) return {};
    const runtime::Json& value = record[key];
    return value.is_string() ? value.get<std::string>() : value.is_number() ? value.dump() : std::string();
}

std::string utf8Prefix(const std::string& text, std::size_t chars) {
    std::size_t at = 0, count = 0;
    while (at < text.size() && count < chars) {
        ++at;
        while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) ++at;
        ++count;
    }
    return text.substr(0, at);
}

}  // namespace

PlayerSelectorSlotView::PlayerSelectorSlotView() {
    clip_ = SMovieClip::create(CLIP_NAME, false);
    if (!clip_) return;
    clip_->stop(true);
    addChild(clip_);
    name_ = neededText(clip_.get(), "name_tf");
    if (name_) name_->setTouchable(false);
    if (auto* holder = ArtContract::part(clip_.get(), "photo")) {
        photo_ = std::make_shared<ui::ImageLoader>();
        photo_->setTextureCache(&ImageLoaderTextureCache::USER_PHOTO());
        photo_->setSize(PHOTO_SIZE, PHOTO_SIZE);
        const display::Rectangle box = holder->getBounds(clip_.get());
        photo_->setX(box.x + (box.width - PHOTO_SIZE) / 2);
        photo_->setY(box.y + (box.height - PHOTO_SIZE) / 2);
        photo_->setTouchable(false);
        clip_->addChild(photo_);
    }
    const display::Rectangle bounds = clip_->getBounds(clip_.get());
    setSize(bounds.x + bounds.width, bounds.y + bounds.height);
    selectionChanged();
}

PlayerSelectorSlotView::~PlayerSelectorSlotView() = default;

void PlayerSelectorSlotView::commitData() {
    const auto* record = std::any_cast<runtime::Json>(&data());
    if (hadRecord_ && photo_) photo_->setSource("");  // the previous friend's photo goes
    hadRecord_ = record != nullptr;
    photoURL_.clear();
    if (!record) return;
    if (name_) {
        const std::string name = TextFieldUtils::cropLastName(utf8Prefix(field(*record, "name"), MAX_NAME_CHARS));
        anim::ClipTextField* tf = name_;
        name_->setText(cutToFit(name, [tf](const std::string& text) {
            tf->setText(text);
            return tf->textWidth() <= tf->fieldWidth();
        }));
    }
    photoURL_ = field(*record, "photoURL");
    if (index() < IMAGE_FORCE_LOADING) loadPhoto();
    selectionChanged();
}

void PlayerSelectorSlotView::loadPhoto() {
    if (photo_ && !photoURL_.empty()) photo_->setSource(photoURL_);
}

std::string PlayerSelectorSlotView::shownName() const { return name_ ? name_->text() : std::string(); }

bool PlayerSelectorSlotView::tickShown() const {
    auto* tick = clip_ ? clip_->partByPath("tick.tick") : nullptr;
    return tick && tick->visible();
}

void PlayerSelectorSlotView::selectionChanged() {
    if (auto* tick = clip_ ? clip_->partByPath("tick.tick") : nullptr) tick->setVisible(isSelected());
}

}  // namespace game
