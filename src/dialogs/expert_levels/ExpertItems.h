#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "anim/MovieClip.h"
#include "core/destroyer/Destroyer.h"
#include "core/destroyer/IDestroyable.h"
#include "model/LevelStars.h"
#include "runtime/EventDispatcher.h"
#include "screen/stage3d/GameButton.h"

namespace game {

// The sepia of locked expert levels, as the map's locked islands: each of red,
// green and blue becomes 0.4, 0.35 and 0.3 times the sum of the three; alpha kept.
inline constexpr std::array<float, 20> EXPERT_SEPIA_MATRIX = {0.4f,  0.4f,  0.4f,  0, 0, 0.35f, 0.35f, 0.35f, 0, 0,
                                                              0.3f,  0.3f,  0.3f,  0, 0, 0,     0,     0,     1, 0};

// One item of the expert-levels dialog, made from a named clip of the art,
// with a click handler; `destroy` drops its button and the handler.
class BaseExpertItem : public IDestroyable {
public:
    explicit BaseExpertItem(const std::string& clipName);
    ~BaseExpertItem() override;

    const std::shared_ptr<anim::MovieClip>& clip() const { return clip_; }
    // Whether a click reaches the handler.
    bool clickable() const { return clickable_ && !destroyed_; }
    void setClickHandler(std::function<void()> handler) { handler_ = std::move(handler); }
    // What a tap on the item does (the button's select handler).
    void click();
    void destroy() override;

protected:
    // The button over the part `path` (the whole clip when empty).
    void makeButton(const std::string& path);
    void setClickable(bool value);
    GameButton* button() const { return button_.get(); }

    std::shared_ptr<anim::MovieClip> clip_;
    Destroyer destroyer_;

private:
    std::shared_ptr<GameButton> button_;
    std::function<void()> handler_;
    bool clickable_ = true, destroyed_ = false;
};

// A pack: the first and the last ordinal of its levels joined by "-" on
// "ExpertPackItem", or on "ExpertPackItemLock" when locked (no clicks, the
// pack-locked tooltip while hovered). An open pack plays its view once while
// hovered and goes back to its first frame when the pointer leaves.
class ExpertPackItem : public BaseExpertItem {
public:
    static constexpr const char* CLIP = "ExpertPackItem";
    static constexpr const char* CLIP_LOCKED = "ExpertPackItemLock";
    static constexpr const char* TOOLTIP_KEY = "expert_levels_pack_locked_tooltip";

    ExpertPackItem(uint32_t firstOrdinal, uint32_t lastOrdinal, bool locked);
    bool locked() const { return locked_; }
    std::string intervalText() const;
    void destroy() override;

private:
    void onTouch(runtime::Event& event);

    bool locked_;
    runtime::ListenerId hover_ = 0;
    bool hovered_ = false;
};

// A level on "ExpertLevelItem": its ordinal on the button "view.item", the
// view's frame 2 for the current level, the won stars on frame 2 of
// "view.star_0" .. "view.star_2". A locked level takes no clicks, hides its
// stars and is drawn in sepia.
class ExpertLevelItem : public BaseExpertItem {
public:
    static constexpr const char* CLIP = "ExpertLevelItem";
    enum class Kind { Locked, Current, Passed };

    ExpertLevelItem(uint32_t levelId, uint32_t ordinal, const LevelStars& stars, Kind kind);
    uint32_t levelId() const { return levelId_; }
    uint32_t ordinal() const { return ordinal_; }
    Kind kind() const { return kind_; }
    // The star parts as shown (frame 2 for a won star; hidden on a locked level).
    anim::MovieClip* star(int index) const;

private:
    uint32_t levelId_, ordinal_;
    Kind kind_;
};

}  // namespace game
