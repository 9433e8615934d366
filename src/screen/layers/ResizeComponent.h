#pragma once

#include <functional>

#include <memory>
#include <string>
#include <vector>

#include "core/destroyer/IDestroyable.h"
#include "core/utils/Size.h"
#include "display/DisplayObject.h"
#include "display/Point.h"
#include "vector/DisplayObject.h"

namespace game {

// One alignment entry: the item (a display object of either tree), its rule
// and where the item stood when the entry was made. The item is not kept alive
// by the entry.
class ResizeItemData : public IDestroyable {
public:
    // A null target throws std::invalid_argument "Resize Item target is not display object".
    explicit ResizeItemData(const std::shared_ptr<display::DisplayObject>& target, std::string align = {});
    explicit ResizeItemData(const std::shared_ptr<vector::DisplayObject>& target, std::string align = {});

    const std::string& align() const { return align_; }
    void setTargetPosition(double x, double y);
    void setTargetScale(double scale);
    const display::Point& defaultPosition() const { return defaultPosition_; }
    void setDefaultPosition(const display::Point& position) { defaultPosition_ = position; }
    const void* key() const { return key_; }
    // The target's present position.
    display::Point position() const;
    bool compare(const void* target, const std::string& align = {}) const;
    void destroy() override;

private:
    std::weak_ptr<display::DisplayObject> target_;
    std::weak_ptr<vector::DisplayObject> classicTarget_;
    const void* key_ = nullptr;
    std::string align_;
    display::Point defaultPosition_;
};

// Keeps chosen screen items at their place relative to the screen's edges or
// centre whatever the screen's shape. The size manager gives every component
// the sizes and calls `update` on every change.
class ResizeComponent : public IDestroyable {
public:
    static constexpr const char* LEFT = "left";
    static constexpr const char* RIGHT = "right";
    static constexpr const char* CENTER = "center";
    static constexpr const char* CENTER_VERTICAL = "center_vertical";
    static constexpr const char* CENTER_HORIZONTAL = "center_horizontal";
    static constexpr const char* SELF_CENTER_HORIZONTAL = "self_center_horizontal";
    static constexpr const char* TOP = "top";
    static constexpr const char* BOTTOM = "bottom";

    // The size most art is drawn for, and the design size (the default component size).
    static const Size FULL_HD;
    static const Size WEB;

    explicit ResizeComponent(const Size* defaultSize = nullptr);
    ~ResizeComponent() override;
    ResizeComponent(const ResizeComponent&) = delete;
    ResizeComponent& operator=(const ResizeComponent&) = delete;

    // Sets the design size and the current size to it.
    static void setDefaultSize(double width, double height);
    static void setCurrentSize(double width, double height);
    static void setScreenSize(double width, double height);
    // Screen width / screen height, rounded to one decimal place.
    static double aspectRatio();
    // The pixels the design height takes on the screen: the screen's height, or
    // in a window taller than the design shape the part of it the design height fills.
    static double designPixelHeight();
    static double screenWidth() { return screenWidth_; }
    static double screenHeight() { return screenHeight_; }
    static double currentWidth() { return currentWidth_; }
    static double currentHeight() { return currentHeight_; }

    // A new entry taking the item's present position as its default; aligned at once.
    void addItemAlign(const std::shared_ptr<display::DisplayObject>& item, const std::string& align = {});
    void addItemAlign(const std::shared_ptr<vector::DisplayObject>& item, const std::string& align = {});
    // Every entry of the item with that rule, or every entry of the item without a rule.
    void removeItemAlign(const void* item, const std::string& align = {});
    // The position the item's first entry starts from on the next update: a
    // view whose art places the item anew (another arrangement of its parts for
    // another window shape) hands that place here before the update.
    void setItemDefault(const void* item, const display::Point& position);
    void update();
    void destroy() override;
    // Runs first on every update: a layout that depends on the screen's shape.
    std::function<void()> beforeUpdate;
    // Runs after every update, once each entry is aligned.
    std::function<void()> afterUpdate;
    // Chained: on every update each entry of an item starts from where the item's
    // entry before it has just put it, as when the entries were added, so an item
    // with two rules (one across, one down) follows both on a resize and the layout
    // is the one a component built at the new size makes. Off: every entry starts
    // from the position it captured when it was added.
    void setChained(bool chained) { chained_ = chained; }

    const Size& defaultComponentSize() const { return defaultComponentSize_; }
    std::size_t itemCount() const { return items_.size(); }

protected:
    virtual void alignItem(ResizeItemData& item);

    static double defaultScreenWidth_, defaultScreenHeight_;
    static double currentWidth_, currentHeight_;
    static double screenWidth_, screenHeight_;

private:
    bool chained_ = false;
    void add(std::unique_ptr<ResizeItemData> entry);
    std::vector<std::unique_ptr<ResizeItemData>> items_;
    Size defaultComponentSize_;
    bool destroyed_ = false;
};

// For HUD items: on screens taller than the component's default height the
// items are also scaled down to that height and re-placed at the left, top
// and bottom edges.
class ResizeUIComponent : public ResizeComponent {
public:
    explicit ResizeUIComponent(const Size* defaultSize = nullptr) : ResizeComponent(defaultSize) {}

protected:
    void alignItem(ResizeItemData& item) override;
};

// For the islands of the map: scaled with the current width before alignment.
class ResizeIslandComponent : public ResizeComponent {
public:
    explicit ResizeIslandComponent(const Size* defaultSize = nullptr) : ResizeComponent(defaultSize) {}
    static double getScale();

protected:
    void alignItem(ResizeItemData& item) override;
};

}  // namespace game
