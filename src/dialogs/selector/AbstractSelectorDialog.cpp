#include "dialogs/selector/AbstractSelectorDialog.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "anim/ClipParts.h"
#include "core/configuration/CommonConfig.h"
#include "core/localization/Localization.h"
#include "dialogs/selector/PlayerSelectorSlotView.h"
#include "dialogs/utils/ClipHelpers.h"
#include "dialogs/utils/DialogClosing.h"
#include "display/TextField.h"
#include "graphics/feathers/FeathersScrollBar.h"
#include "screen/stage3d/GAFMCUtils.h"
#include "ui/Layout.h"

namespace game {

AbstractSelectorDialog::AbstractSelectorDialog(int frame, bool closable, std::optional<bool> singleSelect)
    : StarlingDialog(CLIP_NAME, closable), singleSelect_(singleSelect ? *singleSelect : CommonConfig::isForVK()) {
    mainMovieClip_->stop(true);
    mainMovieClip_->gotoAndStop(1);
    view_ = neededClip(mainMovieClip_.get(), "view");
    if (!view_) return;
    view_->gotoAndStop(frame);
    if (auto* message = ArtContract::part(view_.get(), "tf_message")) message->setVisible(false);
    if (auto* noFriends = ArtContract::part(view_.get(), "tf_no_friends")) noFriends->setVisible(false);
    if (auto* spinner = ArtContract::part(view_.get(), "spinner")) spinner->setVisible(false);

    // The list over the place of `content`, skinned by `scroll_bar`.
    list_ = std::make_shared<FeathersList>();
    list_->allowMultipleSelection = !singleSelect_;
    list_->horizontalScrollPolicy = ui::ScrollPolicy::Off;
    list_->verticalScrollPolicy = ui::ScrollPolicy::Auto;
    list_->scrollBarDisplayMode = "fixedFloat";
    list_->interactionMode = "touchAndScrollBars";
    list_->scaleScrollBars = true;
    list_->scrollBarPadding = int(SCROLL_BAR_PADDING);
    auto layout = std::make_shared<ui::TiledRowsLayout>();
    layout->paddingTop = layout->paddingBottom = ROW_PADDING;
    layout->verticalGap = ROW_GAP;
    layout->horizontalGap = ROW_GAP;
    layout->horizontalAlign = ui::HorizontalAlign::Center;
    list_->layout = layout;
    list_->itemRendererFactory = [] { return std::make_shared<PlayerSelectorSlotView>(); };
    if (anim::MovieClip* bar = ArtContract::clip(view_.get(), "scroll_bar")) {
        bar->setVisible(false);
        SkinPrototype slider = neededClip(bar, "slider");
        SkinPrototype track = neededClip(bar, "track");
        list_->verticalScrollBarFactory = [slider, track] { return std::make_shared<FeathersScrollBar>(slider, track); };
    }
    int depth = view_->numChildren();
    if (display::DisplayObject* placeholder = ArtContract::part(view_.get(), "content")) {
        content_ = display::Rectangle(placeholder->x(), placeholder->y(), placeholder->width(), placeholder->height());
        depth = view_->getChildIndex(placeholder);
        placeholder->setVisible(false);
    }
    view_->addChildAt(list_, depth);
    placeList(content_.y);
    list_->addEventListener(ui::List::CHANGE, [this](runtime::Event&) { refreshSelectionState(); });
    list_->addEventListener(ui::ScrollContainer::SCROLL_COMPLETE, [this](runtime::Event&) { loadShownPhotos(); });

    placeSearchInput(frame);
    search_ = std::make_unique<SearchController>(*this, input_, loc("search_prompt"));

    close_ = makeButton("btn_close", [this] { requestClose(CloseRoute::CloseButton); });
    send_ = makeButton("btn_send", [this] { onSendClicked(); });
    if (!singleSelect_) {
        selectAll_ = makeButton("select_all", [this] { toggleSelectAll(); }, "tick");
    } else if (auto* box = ArtContract::part(view_.get(), "select_all")) {
        box->setVisible(false);
    }
    refreshSelectionState();
}

AbstractSelectorDialog::~AbstractSelectorDialog() = default;

std::shared_ptr<GameButton> AbstractSelectorDialog::makeButton(const std::string& name, std::function<void()> onSelect,
                                                               const std::string& contentName) {
    auto clip = neededClip(view_.get(), name);
    if (!clip) return nullptr;
    auto button = std::make_shared<GameButton>(clip, contentName);
    button->setSelectHandler(std::move(onSelect));
    destroyer_.addChild(button);
    return button;
}

void AbstractSelectorDialog::placeSearchInput(int frame) {
    anim::MovieClip* holder = ArtContract::clip(view_.get(), "search_" + std::to_string(frame));
    auto* prototype = holder ? neededText(holder, "tf") : nullptr;
    input_ = std::make_shared<ui::TextInput>();
    input_->verticalAlign = "middle";
    if (!holder || !prototype) return;
    // The input takes the prototype's place, width and look; the prototype goes.
    if (auto drawn = anim::ClipTextField::rendererFactory ? anim::ClipTextField::rendererFactory(*prototype) : nullptr)
        if (auto* tf = dynamic_cast<display::TextField*>(drawn.get())) {
            const display::TextFormat& f = tf->format();
            input_->textFormat = ui::BitmapFontTextFormat{f.font, f.size, f.color, f.horizontalAlign};
        }
    const float height = float(prototype->fieldHeight());
    input_->setSize(float(prototype->fieldWidth()), height);
    input_->setX(prototype->x());
    input_->setY(prototype->y());
    holder->addChildAt(input_, holder->getChildIndex(prototype));
    prototype->setVisible(false);
}

void AbstractSelectorDialog::placeList(double top) {
    if (!list_) return;
    const double bottom = content_.y + content_.height;
    list_->setX(float(content_.x));
    list_->setY(float(top));
    list_->setSize(float(content_.width), float(std::max(0.0, bottom - top)));
}

void AbstractSelectorDialog::fillItems(std::vector<runtime::Json> records, bool clearSearch) {
    if (records.size() > MAX_RECORDS) records.resize(MAX_RECORDS);
    items_ = std::move(records);
    if (clearSearch && search_) search_->clear();
    if (search_)
        search_->updateSearch();
    else
        commitSearch(items_);
}

void AbstractSelectorDialog::commitSearch(std::vector<runtime::Json> records) {
    listed_ = std::move(records);
    if (list_) {
        std::vector<std::any> data;
        data.reserve(listed_.size());
        for (const auto& record : listed_) data.emplace_back(record);
        list_->setDataProvider(std::move(data));
    }
    validateList();
}

void AbstractSelectorDialog::validateList() {
    if (!list_) return;
    list_->validate();
    list_->scrollToPosition(0, 0);
    if (singleSelect_) {
        if (!listed_.empty()) list_->setSelectedIndex(0);
        else list_->setSelectedIndices({});
    } else {
        list_->setSelectedIndices({});
    }
    refreshSelectionState();
}

std::vector<runtime::Json> AbstractSelectorDialog::selectedRecords() const {
    std::vector<runtime::Json> picked;
    if (!list_) return picked;
    for (int i : list_->selectedIndices())
        if (i >= 0 && std::size_t(i) < listed_.size()) picked.push_back(listed_[std::size_t(i)]);
    return picked;
}

std::vector<std::string> AbstractSelectorDialog::getSelectedIds() const {
    std::vector<std::string> ids;
    for (const auto& record : selectedRecords()) {
        if (!record.is_object() || !record.contains("uid")) continue;
        const runtime::Json& uid = record["uid"];
        if (uid.is_string() && !uid.get<std::string>().empty()) ids.push_back(uid.get<std::string>());
        else if (uid.is_number_integer()) ids.push_back(uid.dump());
    }
    return ids;
}

void AbstractSelectorDialog::refreshSelectionState() {
    const bool all = selectedRecords().size() == listed_.size();
    if (auto* tick = view_ ? view_->partByPath("select_all.tick.tick") : nullptr) tick->setVisible(all);
}

bool AbstractSelectorDialog::selectAllTicked() const {
    auto* box = view_ ? view_->part("select_all") : nullptr;
    auto* tick = view_ ? view_->partByPath("select_all.tick.tick") : nullptr;
    return box && tick && box->visible() && tick->visible();
}

void AbstractSelectorDialog::selectAll(bool value) {
    if (!list_ || singleSelect_) return;
    std::vector<int> indices;
    if (value)
        for (std::size_t i = 0; i < listed_.size(); ++i) indices.push_back(int(i));
    list_->setSelectedIndices(indices);
}

void AbstractSelectorDialog::toggleSelectAll() { selectAll(selectedRecords().size() != listed_.size()); }

void AbstractSelectorDialog::tapRow(int index) {
    if (list_) list_->toggle(index);
}

void AbstractSelectorDialog::pressSend() {
    if (send_ && send_->enabled()) onSendClicked();
}

PlayerSelectorSlotView* AbstractSelectorDialog::row(int index) const {
    return list_ ? dynamic_cast<PlayerSelectorSlotView*>(list_->rendererFor(index)) : nullptr;
}

void AbstractSelectorDialog::loadShownPhotos() {
    if (!list_) return;
    for (std::size_t i = 0; i < listed_.size(); ++i)
        if (auto* slot = row(int(i))) slot->loadPhoto();
}

void AbstractSelectorDialog::setLoading(bool value) {
    loading_ = value;
    if (auto spinner = childClip(view_.get(), "spinner")) {
        spinner->setVisible(value);
        if (value) spinner->play(true);
        else spinner->stop(true);
    }
}

void AbstractSelectorDialog::setSendButtonEnabled(bool value) {
    if (send_) send_->setEnabled(value);
}

void AbstractSelectorDialog::setHeaderText(const std::string& text) {
    setNeededText(view_.get(), "header.label", text);
}

void AbstractSelectorDialog::setSendBtnLabel(const std::string& text) {
    if (send_) send_->setLabel("label", text);
}

void AbstractSelectorDialog::setMessage(const std::string& text) {
    auto* message = childText(view_.get(), "tf_message");
    if (!message || text.empty()) {
        if (message) message->setVisible(false);
        placeList(content_.y);
        return;
    }
    message->setText(text);
    message->setVisible(true);
    placeList(message->y() + message->fieldHeight());
}

void AbstractSelectorDialog::setNoFriendsText(const std::string& text) { setChildText(view_.get(), "tf_no_friends", text); }

void AbstractSelectorDialog::onSendClicked() { throw std::logic_error("this must be overridden"); }

void AbstractSelectorDialog::scaleMainMovieClip(double gameWidth, double gameHeight) {
    // Fitted in both directions: a portrait window's height alone would run it past both sides.
    mainMovieClip_->setScale(static_cast<float>(fittedHeight(gameWidth, gameHeight) / 1080));
}

void AbstractSelectorDialog::calculateMainMCPosition(const display::Rectangle& area, double, double gameHeight) {
    setupPosition(std::round(area.x + area.width / 2), std::round(gameHeight / 2));
}

double AbstractSelectorDialog::timeShowShadow() const {
    return mainMovieClip_ ? mainMovieClip_->totalFrames() / 60.0 : 0.25;
}

void AbstractSelectorDialog::playShowAnimation(std::function<void()> completeCallback) {
    GAFMCUtils::create(mainMovieClip_)->setDestroyer(destroyer_).playOnce().then(std::move(completeCallback));
}

void AbstractSelectorDialog::destroy() {
    if (isDestroyed()) return;
    StarlingDialog::destroy();
    if (search_) search_->destroy();
    destroyer_.destroy();
    if (list_) list_->removeEventListeners();
}

}  // namespace game
