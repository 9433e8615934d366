#include "dialogs/inbox/InboxDialog.h"

#include <algorithm>
#include <cmath>

#include "core/localization/Localization.h"
#include "dialogs/inbox/InboxSlotDataProvider.h"
#include "dialogs/rewards/RewardsService.h"
#include "dialogs/utils/ClipButtons.h"
#include "dialogs/utils/ClipHelpers.h"
#include "graphics/feathers/FeathersScrollBar.h"
#include "screen/stage3d/GAFMCUtils.h"
#include "screen/stage3d/LocalizationStarling.h"

namespace game {

InboxDialog::InboxDialog(Handler acceptReward, Handler acceptRequest, std::function<void()> acceptAll,
                         FriendLookup friendLookup)
    : StarlingDialog(CLIP_NAME),
      acceptReward_(std::move(acceptReward)),
      acceptRequest_(std::move(acceptRequest)),
      acceptAllHandler_(std::move(acceptAll)),
      friendLookup_(std::move(friendLookup)) {
    anim::MovieClip* v = mainMovieClip_.get();
    v->stop(true);
    v->gotoAndStop(1);
    LocalizationStarling::translateResources(v);
    for (const char* hidden : {"tf__inbox_invite_message", "btn_invite"})
        if (display::DisplayObject* part = v->partByPath(hidden)) part->setVisible(false);
    setNeededText(v, "title", loc("inbox_dialog_header"));
    std::weak_ptr<bool> alive = alive_;
    acceptAll_ = makeClipButton(
        v, "btn_accept_all",
        [this, alive] {
            if (!alive.lock() || isDestroyed() || acceptAllLocked_) return;
            setAcceptAllLocked(true);
            if (acceptAllHandler_) acceptAllHandler_();
        },
        destroyer_, true);
    close_ = makeClipButton(
        v, "btn_close",
        [this, alive] {
            if (alive.lock() && !isDestroyed()) closeAction();
        },
        destroyer_, true);
    if (close_) close_->extendHitArea();
    if (acceptAll_) {
        acceptAll_->setLabel("label", loc("inbox_accept_all"));
        // The Russian caption is longer than the button drawn for it.
        if (auto* content = dynamic_cast<anim::MovieClip*>(acceptAll_->content()))
            fitToFieldWidth(neededText(content, "label"));
    }
    // The list stands in the clip "container", which the show animation grows with the dialog.
    if (auto container = neededClip(v, "container")) {
        const display::Rectangle place = container->getBounds(container.get());
        list_ = std::make_shared<FeathersScrollContainer>();
        list_->horizontalScrollPolicy = ui::ScrollPolicy::Off;
        list_->verticalScrollPolicy = ui::ScrollPolicy::Auto;
        list_->scrollBarDisplayMode = "fixedFloat";
        list_->interactionMode = "touchAndScrollBars";
        list_->scaleScrollBars = true;
        auto slider = neededClip(v, "scroll_bar.slider");
        auto track = neededClip(v, "scroll_bar.track");
        // The rows take the place's width less a margin. The list's own bar
        // stands inside its right edge: the list reaches to the right edge of
        // the clip's bar, so that its bar stands there, right of the rows and
        // never over them.
        listWidth_ = place.width - 10;
        float width = place.width;
        if (auto* bar = ArtContract::part(v, "scroll_bar")) {
            if (slider && track) {
                const float barLeft = std::max(bar->getBounds(container.get()).x - place.x, listWidth_ + BAR_GAP);
                width = barLeft + track->width();
            }
            bar->setVisible(false);
        }
        if (slider && track)
            list_->verticalScrollBarFactory = [slider, track] {
                auto bar = std::make_shared<FeathersScrollBar>(slider, track);
                bar->setPadding(20);
                bar->setSize(track->width(), track->height());
                return bar;
            };
        list_->setX(place.x);
        list_->setY(place.y);
        list_->setSize(width, place.height);
        container->addChild(list_);
    }
    setAcceptAllLocked(false);
    updateAmount();
}

InboxDialog::~InboxDialog() {
    *alive_ = false;
    // The list's rows outlive this destructor (the display tree frees them after
    // the dialog's members), so they let go of the slots freed with items_.
    for (const auto& view : views_) view->release();
}

void InboxDialog::fill(const runtime::Json& records, const char* kind, const Handler& handler) {
    if (!records.is_array()) return;
    InboxSlotDataProvider::inst().update();
    std::weak_ptr<bool> alive = alive_;
    for (const auto& record : records) {
        auto slot = InboxSlot::make(record, kind, handler);
        if (!slot) continue;
        items_.push_back(slot);
        if (!slot->userId.empty() && friendLookup_) {
            std::weak_ptr<InboxSlot> weak = slot;
            friendLookup_(slot->userId, [alive, weak](const runtime::Json& friendRecord) {
                if (!alive.lock()) return;
                if (auto entry = weak.lock()) entry->setFriend(friendRecord);
            });
        }
    }
}

void InboxDialog::fillRewards(const runtime::Json& records) { fill(records, RewardsService::REWARD, acceptReward_); }

void InboxDialog::fillRequests(const runtime::Json& records) {
    fill(records, RewardsService::REQUEST, acceptRequest_);
}

void InboxDialog::setReady() {
    std::stable_sort(items_.begin(), items_.end(),
                     [](const auto& a, const auto& b) { return a->timestamp < b->timestamp; });
    layoutItems();
}

void InboxDialog::layoutItems() {
    for (const auto& view : views_) {
        view->release();
        view->removeFromParent();
    }
    while (views_.size() < items_.size()) views_.push_back(std::make_shared<InboxSlotView>());
    views_.resize(items_.size());
    float y = 0;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        InboxSlotView& view = *views_[i];
        view.show(*items_[i]);
        // Named by what it shows, so a script can find the row of a gift.
        view.setName("slot_" + items_[i]->contentType() + "_" + items_[i]->userId);
        // The slot's art has its origin at its top-left corner.
        view.setX(0);
        view.setY(y);
        y += static_cast<float>(view.rowHeight()) + ROW_GAP;
        if (list_) list_->addContent(views_[i]);
    }
    if (list_) list_->invalidate();
    updateAmount();
}

std::shared_ptr<InboxSlot> InboxDialog::findItem(const runtime::Json& record) const {
    for (const auto& item : items_)
        if (item->matches(record)) return item;
    return nullptr;
}

void InboxDialog::removeItemByData(const runtime::Json& record) {
    auto item = findItem(record);
    if (!item) return;
    // Its row lets go of it first: the rows hold their items by plain pointers.
    if (item->renderer) item->renderer->release();
    items_.erase(std::find(items_.begin(), items_.end(), item));
    item->destroy();
    layoutItems();
}

void InboxDialog::unlockItemByData(const runtime::Json& record) {
    auto item = findItem(record);
    if (!item) return;
    item->locked = false;
    if (item->renderer) item->renderer->show(*item);
}

void InboxDialog::removeItems() {
    // The rows let go of their items before the items go.
    for (const auto& view : views_) view->release();
    for (const auto& item : items_) item->destroy();
    items_.clear();
    layoutItems();
}

void InboxDialog::setAcceptAllLocked(bool locked) {
    acceptAllLocked_ = locked;
    if (auto* spinner = mainMovieClip_ ? ArtContract::clip(mainMovieClip_.get(), "spiner") : nullptr) {
        spinner->setVisible(locked);
        if (locked)
            spinner->play();
        else
            spinner->stop();
    }
    if (acceptAll_) acceptAll_->setVisible(!locked);
}

void InboxDialog::updateAmount() {
    if (!mainMovieClip_) return;
    if (display::DisplayObject* empty = ArtContract::part(mainMovieClip_.get(), "tf__inbox_no_messages"))
        empty->setVisible(items_.empty());
}

bool InboxDialog::emptyTextVisible() const {
    display::DisplayObject* empty = mainMovieClip_ ? mainMovieClip_->partByPath("tf__inbox_no_messages") : nullptr;
    return empty && empty->visible();
}

void InboxDialog::scaleMainMovieClip(double gameWidth, double gameHeight) {
    mainMovieClip_->setScale(static_cast<float>(fittedHeight(gameWidth, gameHeight) / 1080));
}

void InboxDialog::calculateMainMCPosition(const display::Rectangle& area, double, double gameHeight) {
    setupPosition(std::round(area.x + area.width / 2), std::round(gameHeight / 2));
}

double InboxDialog::timeShowShadow() const { return mainMovieClip_ ? mainMovieClip_->totalFrames() / 60.0 : 0.25; }

void InboxDialog::playShowAnimation(std::function<void()> completeCallback) {
    GAFMCUtils::create(mainMovieClip_)->setDestroyer(destroyer_).playOnce().then(std::move(completeCallback));
}

void InboxDialog::onHided() {
    for (const auto& view : views_) view->release();
    for (const auto& item : items_) item->destroy();
    items_.clear();
    StarlingDialog::onHided();
}

void InboxDialog::destroy() {
    if (isDestroyed()) return;
    *alive_ = false;
    // The rows let go of their items before the items go.
    for (const auto& view : views_) view->release();
    views_.clear();
    for (const auto& item : items_) item->destroy();
    items_.clear();
    acceptReward_ = acceptRequest_ = nullptr;
    acceptAllHandler_ = nullptr;
    friendLookup_ = nullptr;
    destroyer_.destroy();
    StarlingDialog::destroy();
}

}  // namespace game
