/*
 * Declares the mark that an island view places for each level. The mark owns its button, animator
 * and effects, and shares its clip with the display tree. A caller supplies the clip and tap
 * handlers, sets number and hardness, then picks a look; the setters may be called repeatedly and
 * in any order until destroy().
 */
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "anim/MovieClip.h"
#include "core/destroyer/Destroyer.h"
#include "screen/stage3d/GAFMCUtils.h"
#include "screen/stage3d/GameButton.h"
#include "model/LevelStars.h"

namespace display {
class DisplayObjectContainer;
}

namespace game {

// Forward declarations suffice here because the members only point to these types.
class MapTotemView;
class ParticleRenderer;
class ParticlesLookup;

// One level mark on an island's route: a stone with the level's running number
// in one of three looks (locked, current, passed), red for a hard level and
// blue otherwise, the opening and passed animations, taps, and the totem mark
// when the totem stands on the level.
class MapIslandLevelItemView {
public:
    static constexpr const char* HARD = "red";
    static constexpr const char* EASY = "blue";
    static constexpr float TOTEM_X = 28, TOTEM_Y = 15;

    enum class Look { Locked, Current, Passed };

    MapIslandLevelItemView(std::shared_ptr<anim::MovieClip> mc, uint32_t id,
                           std::function<void(uint32_t)> selectHandler = {}, std::function<void()> onTotemHandler = {});
    // Defined in the source file, where ParticlesLookup is complete; the unique_ptr member needs
    // that to delete it.
    ~MapIslandLevelItemView();
    MapIslandLevelItemView(const MapIslandLevelItemView&) = delete;
    MapIslandLevelItemView& operator=(const MapIslandLevelItemView&) = delete;

    // Starts the idle loop at once, or after the opening animation when unlock is true.
    void setAsCurrent(const LevelStars& stars, bool unlock, std::function<void()> callback);
    void setAsLocked();
    void setAsPassed(const LevelStars& levelStars, bool withAnimation, std::function<void()> callback);
    void setOrdinalId(uint32_t ordinalId);
    uint32_t ordinalId() const { return ordinalId_; }
    uint32_t id() const { return id_; }
    bool hard() const { return hard_; }
    void setHard(bool value);
    void play();
    void pause();
    void showTotem(std::function<void()> callback);
    void activateTotem(std::function<void()> callback);
    void hideTotem();
    void destroy();

    Look look() const { return look_; }
    // False for a locked mark and after destroy(), when the button is gone.
    bool tappable() const { return btn_ && btn_->enabled(); }
    bool hasTotem() const { return totemView_ != nullptr; }
    MapTotemView* totemView() const { return totemView_.get(); }
    bool hasIdleParticles() const { return idleParticles_ != nullptr; }
    const std::shared_ptr<anim::MovieClip>& clip() const { return mc_; }
    GameButton* button() const { return btn_.get(); }

private:
    anim::MovieClip* content() const;
    anim::MovieClip* look(const char* name) const;
    void recolour();
    void setStoneFilters(bool on);
    void idle(std::function<void()> callback);
    void makeTotem();
    void disposeIdleParticles();
    void endOpenExplosion();

    std::shared_ptr<anim::MovieClip> mc_;
    // The number passed to selectHandler_ on a tap; ordinalId_ is only the number displayed.
    uint32_t id_;
    uint32_t ordinalId_ = 0;
    std::function<void(uint32_t)> selectHandler_;
    std::function<void()> onTotemHandler_;
    std::unique_ptr<GameButton> btn_;
    std::unique_ptr<AnimatorTool> animator_;
    bool hard_ = false;
    Look look_ = Look::Locked;
    std::shared_ptr<MapTotemView> totemView_;
    // Shared because the particle holder in the clip also keeps it as a child.
    std::shared_ptr<ParticleRenderer> idleParticles_;
    std::unique_ptr<ParticlesLookup> openExplosion_;
    // Never read for its value: callbacks only test whether it still exists.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace game
