#pragma once

#include <memory>
#include <vector>

#include "core/localization/ILocalizedComponent.h"
#include "display/DisplayObjectContainer.h"

namespace anim {
class MovieClip;
}

namespace game {

// The page dots of the map: one per island of the level catalogue, the
// selected island's dot lit.
class IslandIndicatorView : public display::Sprite {
public:
    static constexpr float INDENT = 40;
    static constexpr const char* DOT_TIMELINE = "IslandIndicatorDot";

    explicit IslandIndicatorView(int numIslands);
    // Lights dot `id` (island number − 1); an index outside the dots lights none.
    void activate(int id);
    int lastActive() const { return lastActive_; }
    int dotCount() const { return int(dots_.size()); }
    float dotAlpha(int id) const;

private:
    std::vector<std::shared_ptr<display::DisplayObject>> dots_;
    int lastActive_ = -1;
};

// The title plate above the strip: the island's name, its won and possible
// stars on a plate that stretches to fit, and the page dots.
class IslandTitleView : public ILocalizedComponent {
public:
    static constexpr float DOTS_Y = -12;  // the page dots' row, from the plate's origin
    static constexpr float LABEL_PADDING = 40;

    IslandTitleView(std::shared_ptr<anim::MovieClip> view, int numCatalogueIslands);
    ~IslandTitleView() override;

    void setIslandTitle(int index, int currentStars, int maxStars);
    void setActiveIsland(uint32_t id);
    void localizationUpdate() override;

    const std::shared_ptr<IslandIndicatorView>& indicator() const { return indicator_; }
    std::string titleText() const;
    std::string starsText() const;
    float plateWidth() const;

private:
    void layout();

    std::shared_ptr<anim::MovieClip> view_;
    display::DisplayObject* bg_ = nullptr;
    float bgOriginalWidth_ = 1;
    std::shared_ptr<IslandIndicatorView> indicator_;
    int index_ = 1;
};

}  // namespace game
