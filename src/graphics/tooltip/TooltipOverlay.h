#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "screen/layers/IDisplayContent.h"
#include "core/notifications/NotificationObserver.h"
#include "display/DisplayObject.h"
#include "runtime/EventDispatcher.h"
#include "vector/DisplayObject.h"
#include "vector/MovieClip.h"
#include "vector/Sprite.h"

namespace game {

class Tooltip;

// Hover tooltips for pointer devices, for display objects of either tree. The
// static registry keeps a record per target and listens to its hover; the
// overlay (one, above the layers and dialogs on the classic list) shows the
// one box. The two meet only through "TooltipOverlay_Show" (data: the
// target's record) and "TooltipOverlay_Hide". Without hover, as on touch
// screens, nothing shows.
class TooltipOverlay : public vector::Sprite, public IDisplayContent, public NotificationObserver {
public:
    static constexpr const char* PREFIX = "TooltipOverlay_";
    struct Record;
    static constexpr runtime::EventKey<Record> SHOW{"TooltipOverlay_Show"};
    static constexpr runtime::EventKey<void> HIDE{"TooltipOverlay_Hide"};
    // The anchor lies this far beyond the target's edge.
    static constexpr double EDGE_GAP = 5;

    struct Record {
        const void* target = nullptr;
        std::weak_ptr<display::DisplayObject> gpuTarget;
        std::weak_ptr<vector::DisplayObject> classicTarget;
        std::string label;
        double x = 0, y = 0;
        int direction = 0;
        bool ignoreSize = false;
    };

    // Records or replaces the target's tooltip; the listeners are added once.
    static void registerTooltip(display::DisplayObject* target, const std::string& label, int direction = 0,
                                double offsetX = 0, double offsetY = 0, bool ignoreSize = false);
    static void registerTooltip(vector::DisplayObject* target, const std::string& label, int direction = 0,
                                double offsetX = 0, double offsetY = 0, bool ignoreSize = false);
    // Forgets the target and hides the box, also for a target never registered.
    static void unregisterTooltip(const void* target);
    // The target's record, or null.
    static const Record* record(const void* target);
    // Forgets every target (between runs and tests).
    static void reset();

    // Makes the box from `makeClip` (the classic clip "Tooltip") at the first show.
    using ClipFactory = std::function<std::shared_ptr<vector::MovieClip>()>;
    explicit TooltipOverlay(ClipFactory makeClip);
    ~TooltipOverlay() override;

    void showTooltip(const Record& record);
    void hideTooltip();
    std::vector<DisplayNode> contentList() override;
    NotificationHandler notificationHandler(std::string_view method) override;

    Tooltip* tooltip() const { return tooltip_.get(); }

    // The anchor of a record in stage coordinates: the centre of the target's
    // bounds, moved to its edge on the box's side unless the size is ignored.
    static display::Point anchorOf(const Record& record);

private:
    ClipFactory makeClip_;
    std::shared_ptr<Tooltip> tooltip_;
};

}  // namespace game
