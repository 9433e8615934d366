#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/IBuyable.h"
#include "tween/Tween.h"
#include "vector/MovieClip.h"
#include "vector/Sprite.h"

namespace vector {
class TextField;
}

namespace game {

class IDisplayObjectFactory;
class Booster;
struct StartLevelBoosters;

// Dormant: the game's rounds use StarlingGameHUDView; nothing creates this one.
// It is kept working with its tests (ctest label "dormant").
// A level HUD on the classic vector display list: one clip "GameLayerHUD" with
// the level timer, the streak bar, the score counter, three booster buttons,
// the wild-card, undo, settings and help buttons, the end-game and more-cards
// buttons and a character. Clicks on the buttons become HUD events dispatched
// on the view itself; setters drive what it shows. The free-cards offer lifts
// the more-cards button and a character onto the screen's overlay over a shade.
class GameHUDView : public vector::Sprite {
public:
    static constexpr float CLIP_X = 14, CLIP_Y = 11;
    static constexpr float SHADE_ALPHA = 0.8f;
    // The streak bar: its zero point, and its width less the two checkpoints.
    static constexpr float BAR_ZERO = -93, BAR_SPAN = 102, CHECKPOINT_WIDTH = 18;
    static constexpr int32_t UNLIMITED = 2147483647;

    // What the view reaches outside itself.
    struct Env {
        IDisplayObjectFactory* factory = nullptr;  // the loaded vector movies
        std::function<std::string(const std::string&)> loc;
        bool coinsGame = true;
        // The application hub exists and the tutorial is passed.
        bool wildCardAllowed = false;
        double gameWidth = 870, gameHeight = 670;
        // The screen's overlay, above every layer: puts a classic object at its
        // bottom, takes it off.
        std::function<void(const std::shared_ptr<vector::DisplayObject>&)> addToOverlay, removeFromOverlay;
    };

    explicit GameHUDView(Env env);
    ~GameHUDView() override;

    // Fades in from alpha 0 over 0.2 s.
    void show();
    void setHelpButtonVisible(bool v);
    void setWildCardVisible(bool v);
    void setUndoButtonVisible(bool v);
    void setUndoPrice(uint32_t price);
    void setAdditionalCardsPrice(uint32_t price);
    void setNonCountedSeconds(uint32_t seconds) { nonCountedSeconds_ = seconds; }
    void setScore(uint32_t score);
    void setWildCardPrice(std::optional<Price> price);
    void setWildCardCount(int64_t count);
    void setWildCardActive(bool active);
    void setEndGameButtonsVisible(bool v);
    void setCardsFreeVisible(bool v);
    void setSecondsLeft(int64_t seconds);
    void showStreakMeterMultiplier();
    void showAddTime(std::function<void()> changeTimeHandler);
    void updateStreakMeter(double progress, uint32_t passedCheckpoints);
    void showBoosters(const StartLevelBoosters& boosters);
    void removeBooster(const Booster& booster, uint32_t amount);
    void hideBoosters();
    void destroy();

    const std::shared_ptr<vector::MovieClip>& clip() const { return clip_; }
    // A part of the clip by a dotted path ("top_pane.timer.time.label"), or null.
    vector::DisplayObject* part(const std::string& path) const;
    vector::TextField* text(const std::string& path) const;
    const std::vector<std::string>& boosterIds() const { return boosterIds_; }
    const std::shared_ptr<vector::Sprite>& shade() const { return shade_; }
    const std::shared_ptr<vector::MovieClip>& freeCardsCharacter() const { return freeCardsCharacter_; }
    // The score the counter shows now.
    uint32_t shownScore() const { return shownScore_; }

private:
    void listen(const std::string& name, std::function<void()> click);
    void layoutMoreCardsPrice(bool withCoin);
    void registerTooltips();
    void unregisterTooltips();
    void setBoosterCount(vector::MovieClip& button, uint32_t count);
    void showScoreValue(uint32_t value);
    void dropFreeCardsCharacter();
    void stopCham();

    Env env_;
    std::shared_ptr<vector::MovieClip> clip_;
    std::shared_ptr<vector::Sprite> shade_;
    std::vector<std::string> boosterIds_;
    uint32_t nonCountedSeconds_ = 0;
    bool wildPriceInCoins_ = false;
    std::shared_ptr<vector::DisplayObject> moreCardsButton_;
    bool freeCardsShown_ = false;
    std::shared_ptr<vector::MovieClip> freeCardsCharacter_;
    std::optional<uint32_t> scoreValue_;
    uint32_t shownScore_ = 0;
    double scoreFrom_ = 0, scoreCount_ = 0;
    std::vector<std::pair<vector::DisplayObject*, std::string>> clickTargets_;
    std::vector<const void*> tooltipTargets_;
    std::vector<std::function<void()>> cancels_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    bool destroyed_ = false;
};

}  // namespace game
