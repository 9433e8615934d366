/*
 * Turns hover on registered objects into show and hide notifications, and answers them with a
 * single box. Registration stores a record under the target's address and adds listeners that know
 * only that address; a hover looks the record up and posts it. The overlay receives it, works out
 * the anchor in stage coordinates and hands text, position and direction to its Tooltip. The
 * tables are static and shared, so they outlive any one overlay.
 */
#include "graphics/tooltip/TooltipOverlay.h"

#include "core/notifications/NotificationCenter.h"
#include "display/Stage.h"
#include "display/TouchEvent.h"
#include "graphics/tooltip/Tooltip.h"
#include "vector/Stage.h"
#include "vector/VectorEvent.h"

namespace game {

namespace {

// An id of 0 means that listener was not added: GPU targets use `touch`, classic ones the other
// two.
struct TooltipEntry {
    TooltipOverlay::Record record;
    runtime::ListenerId touch = 0, rollOver = 0, rollOut = 0;
};

std::map<const void*, TooltipEntry>& tooltips() {
    static std::map<const void*, TooltipEntry> table;
    return table;
}

// Touched GPU objects on which a show was posted for the hover now on them;
// the objects are held weakly.
std::map<const display::DisplayObject*, std::weak_ptr<display::DisplayObject>>& wasHovered() {
    static std::map<const display::DisplayObject*, std::weak_ptr<display::DisplayObject>> table;
    return table;
}

// Drops entries of destroyed objects, so that a new object at a reused address is not taken for
// one already hovered.
void pruneHovered() {
    auto& hovered = wasHovered();
    for (auto it = hovered.begin(); it != hovered.end();)
        it = it->second.expired() ? hovered.erase(it) : std::next(it);
}

// The record is looked up at hover time, so a label replaced by a later registration shows without
// new listeners, and a forgotten target posts nothing.
void postShow(const void* target) {
    auto it = tooltips().find(target);
    if (it != tooltips().end()) NotificationCenter::post(TooltipOverlay::SHOW, it->second.record);
}

// The touched object can differ from the registered one, as when the event comes from a child. The
// hover state is kept for the touched object, but the record is found by the registered address.
void onGpuTouch(const void* registered, runtime::Event& event) {
    auto* touchEvent = dynamic_cast<display::TouchEvent*>(&event);
    auto* touched = dynamic_cast<display::DisplayObject*>(event.target());
    if (!touchEvent || !touched) return;
    pruneHovered();
    auto& hovered = wasHovered();
    if (touchEvent->getTouch(touched, display::TouchPhase::Hover)) {
        // Further hover events on the same object post nothing, so the box does not restart its
        // fade while the pointer moves over it.
        if (hovered.count(touched)) return;
        hovered[touched] = touched->sharedSelf();
        postShow(registered);
    } else {
        NotificationCenter::post(TooltipOverlay::HIDE);
        hovered.erase(touched);
    }
}

// A target that no longer exists is skipped. Clearing the hover mark lets a target registered
// again under the pointer show at its next hover event.
void removeListeners(const TooltipEntry& entry) {
    if (auto target = entry.record.gpuTarget.lock()) {
        if (entry.touch) target->removeEventListener(entry.touch);
        wasHovered().erase(target.get());
    }
    if (auto target = entry.record.classicTarget.lock()) {
        if (entry.rollOver) target->removeEventListener(entry.rollOver);
        if (entry.rollOut) target->removeEventListener(entry.rollOut);
    }
}

}  // namespace

void TooltipOverlay::registerTooltip(display::DisplayObject* target, const std::string& label, int direction,
                                     double offsetX, double offsetY, bool ignoreSize) {
    if (!target) return;
    auto& table = tooltips();
    const bool known = table.count(target) != 0;
    TooltipEntry& entry = table[target];
    entry.record = Record{target, target->sharedSelf(), {}, label, offsetX, offsetY, direction, ignoreSize};
    // The listeners from the first registration stay in place; adding them again would post each
    // show twice.
    if (known) return;
    const void* key = target;
    entry.touch = target->addEventListener(display::TouchEvent::TOUCH, [key](runtime::Event& e) { onGpuTouch(key, e); });
}

void TooltipOverlay::registerTooltip(vector::DisplayObject* target, const std::string& label, int direction,
                                     double offsetX, double offsetY, bool ignoreSize) {
    if (!target) return;
    auto& table = tooltips();
    const bool known = table.count(target) != 0;
    TooltipEntry& entry = table[target];
    // Only the weak pointer of the target's own tree is filled; anchorOf tells the two kinds apart
    // by that.
    entry.record = Record{target, {}, target->sharedSelf(), label, offsetX, offsetY, direction, ignoreSize};
    if (known) return;
    const void* key = target;
    entry.rollOver = target->addEventListener(vector::MouseEvent::ROLL_OVER, [key](runtime::Event&) { postShow(key); });
    entry.rollOut = target->addEventListener(vector::MouseEvent::ROLL_OUT, [](runtime::Event&) {
        NotificationCenter::post(HIDE);
    });
}

// The address must be that of the DisplayObject base passed to registerTooltip. A pointer to a
// derived class with several bases can convert to a different address and would not be found.
void TooltipOverlay::unregisterTooltip(const void* target) {
    auto& table = tooltips();
    auto it = table.find(target);
    if (it != table.end()) {
        removeListeners(it->second);
        table.erase(it);
    }
    NotificationCenter::post(HIDE);
}

// The pointer stays valid until the target is unregistered or the registry is reset; registering
// the target again changes the record in place.
const TooltipOverlay::Record* TooltipOverlay::record(const void* target) {
    auto it = tooltips().find(target);
    return it == tooltips().end() ? nullptr : &it->second.record;
}

void TooltipOverlay::reset() {
    for (auto& [key, entry] : tooltips()) removeListeners(entry);
    tooltips().clear();
    wasHovered().clear();
}

TooltipOverlay::TooltipOverlay(ClipFactory makeClip) : makeClip_(std::move(makeClip)) {
    setMouseEnabled(false);
    setMouseChildren(false);
    // The method names must match those tested in notificationHandler, which returns an empty
    // handler for others.
    NotificationCenter::addObserver(SHOW, *this, "showTooltip");
    NotificationCenter::addObserver(HIDE, *this, "hideTooltip");
}

TooltipOverlay::~TooltipOverlay() { NotificationCenter::removeObserverForAllNotifications(this); }

NotificationHandler TooltipOverlay::notificationHandler(std::string_view method) {
    if (method == "showTooltip")
        return [this](const std::any& data) { showTooltip(notificationPayload(SHOW, data)); };
    if (method == "hideTooltip") return [this](const std::any&) { hideTooltip(); };
    return {};
}

// shared_from_this needs the overlay to be owned by a shared_ptr already, so this cannot be called
// from the constructor.
std::vector<DisplayNode> TooltipOverlay::contentList() {
    return {classicNode(std::static_pointer_cast<vector::DisplayObject>(shared_from_this()))};
}

// For bounds at 100,200 of size 40 x 20, the centre is 120,210. DIRECTION_UP gives 120,225 (half
// the height plus the gap of 5), DIRECTION_RIGHT gives 95,210. A target that is gone or not on a
// stage gives 0,0.
display::Point TooltipOverlay::anchorOf(const Record& record) {
    display::Rectangle bounds{};
    bool found = false;
    if (auto target = record.gpuTarget.lock()) {
        if (display::Stage* stage = target->stage()) {
            bounds = target->getBounds(stage);
            found = true;
        }
    } else if (auto target = record.classicTarget.lock()) {
        if (vector::Stage* stage = target->stage()) {
            bounds = target->getBounds(stage);
            found = true;
        }
    }
    if (!found) return {0, 0};
    double x = bounds.x + bounds.width / 2, y = bounds.y + bounds.height / 2;
    if (!record.ignoreSize) {
        switch (record.direction) {
            case Tooltip::DIRECTION_UP: y += bounds.height / 2 + EDGE_GAP; break;
            case Tooltip::DIRECTION_RIGHT: x -= bounds.width / 2 + EDGE_GAP; break;
            case Tooltip::DIRECTION_DOWN: y -= bounds.height / 2 + EDGE_GAP; break;
            case Tooltip::DIRECTION_LEFT: x += bounds.width / 2 + EDGE_GAP; break;
            default: break;
        }
    }
    return {float(x), float(y)};
}

void TooltipOverlay::showTooltip(const Record& shown) {
    const Record* record = &shown;
    // The box is made once and kept, even if the factory returned null; it is then an empty
    // tooltip.
    if (!tooltip_) {
        tooltip_ = std::make_shared<Tooltip>(makeClip_ ? makeClip_() : nullptr, "", "", 0, 0);
        addChild(tooltip_);
    }
    double x = record->x, y = record->y;
    // With a live target, x and y are offsets from its anchor; without one they are the position
    // itself.
    if (!record->gpuTarget.expired() || !record->classicTarget.expired()) {
        const display::Point anchor = anchorOf(*record);
        x += anchor.x;
        y += anchor.y;
    }
    tooltip_->setText(record->label);
    tooltip_->setTooltipX(x);
    tooltip_->setTooltipY(y);
    tooltip_->setDirection(record->direction);
    // Comes last, because showing aligns the box with the values set above and starts the fade
    // again, even if the box was already visible.
    tooltip_->setTooltipVisible(true);
}

void TooltipOverlay::hideTooltip() {
    if (tooltip_) tooltip_->setTooltipVisible(false);
}

}  // namespace game
