/*
 * Takes the player from the map into a round and back, for card levels and for the totem game. A
 * start click leads to a dialog, startLevel() makes and starts the round, and onLevelEnd()
 * restores the map and queues its animations, after which afterMapQueue() picks what comes next.
 * At most one round of each kind is current; a finished one is kept as retired for a while.
 * Callbacks that return to this object later go through guarded(), and destroyed_ turns the entry
 * points into no-ops after destroy(). listen() has to be called before the road hears any
 * notification.
 */
#include "app/LevelRoad.h"

#include <algorithm>

#include "app/Config.h"
#include "app/TotemController.h"
#include "core/callbacks/FunctionsQueue.h"
#include "screen/layers/LayerManager.h"
#include "core/logger/Log.h"
#include "core/logger/Milestone.h"
#include "core/notifications/NotificationCenter.h"
#include "screen/resources/BGLoadingController.h"
#include "configuration/Constants.h"
#include "game_management/module/GameModuleServices.h"
#include "player/Player.h"

namespace game {

namespace {
constexpr const char* kLog = "LevelRoad";
// The level whose start waits for the background download of the later islands.
const LevelId kBgLoadingLevel(3, 18);
// The ordinal of the current level at which the background-loading dialog first shows.
constexpr uint32_t kBgLoadingFirstOrdinal = 20;
}  // namespace

GameFacadeRound::GameFacadeRound(std::shared_ptr<GameFacade> facade) : facade_(std::move(facade)) {}

// The returned factory holds the services by reference, so they must outlive it. It ignores the
// level id, which the round gets later in start().
std::function<std::shared_ptr<ILevelRound>(const LevelId&)> GameFacadeRound::factory(GameModuleServices& services) {
    return [&services](const LevelId&) -> std::shared_ptr<ILevelRound> {
        return std::make_shared<GameFacadeRound>(std::make_shared<GameFacade>(services));
    };
}

void GameFacadeRound::start(const LevelId& levelId, uint32_t price,
                            std::optional<std::vector<std::string>> boosterIdsToAutoUse) {
    facade_->start(levelId, price, std::move(boosterIdsToAutoUse));
}

const LevelId& GameFacadeRound::levelId() const { return facade_->levelId(); }
bool GameFacadeRound::isCurrentLevel() const { return facade_->isCurrentLevel(); }
void GameFacadeRound::destroy() { facade_->destroy(); }

// Both layers and bgLoading may be null: without layers no layer is switched back, and without
// bgLoading no level waits for the download.
LevelRoad::LevelRoad(Player& player, TotemController& totem, ILevelRoadWorld& world, RoundFactory createGameFacade,
                     LayerManager* layers, IBGLoadingController* bgLoading)
    : player_(player),
      totem_(totem),
      world_(world),
      createGameFacade_(std::move(createGameFacade)),
      layers_(layers),
      bgLoading_(bgLoading) {}

LevelRoad::~LevelRoad() { destroy(); }

// Resolves the method names given to addObserver() to members of this object, so a name used there
// must have an entry here. Note that "showMainLayer" leads to onGameLayerReady(). The table is
// built once and shared; bind() ties the entry to this instance.
NotificationHandler LevelRoad::notificationHandler(std::string_view method) {
    static const NotificationHandlers<LevelRoad> handlers{
        {"skipPregameAnimation", &LevelRoad::skipPregameAnimation},
        {"showMainLayer", &LevelRoad::onGameLayerReady},
        {"onStartLevelClicked", MainLayerNotifications::START_LEVEL_CLICKED, &LevelRoad::onStartLevelClicked},
        {"startLevel", MainLayerNotifications::START_LEVEL, &LevelRoad::startLevel},
        {"onLevelEnd", MainLayerNotifications::LEVEL_END, &LevelRoad::onLevelEnd},
    };
    return handlers.bind(*this, method);
}

void LevelRoad::listen() {
    if (destroyed_) return;
    NotificationCenter::addObserver(MainLayerNotifications::START_LEVEL_CLICKED, *this, "onStartLevelClicked");
    NotificationCenter::addObserver(MainLayerNotifications::START_LEVEL, *this, "startLevel");
    NotificationCenter::addObserver(MainLayerNotifications::LEVEL_END, *this, "onLevelEnd");
}

// Wraps a callback so that it does nothing once destroy() has reset alive_. The closure holds only
// a weak pointer, so it neither keeps the road alive nor touches it afterwards. An empty fn is
// allowed.
std::function<void()> LevelRoad::guarded(std::function<void()> fn) const {
    return [alive = std::weak_ptr<bool>(alive_), fn = std::move(fn)] {
        if (alive.lock() && fn) fn();
    };
}

const ILayer* LevelRoad::currentLayer() const { return layers_ ? layers_->currentLayer().get() : nullptr; }

// Start of a level ---------------------------------------------------------------

void LevelRoad::onStartLevelClicked(const LevelId& levelId) {
    if (destroyed_) return;
    if (totem_.isTotemLevel(levelId)) {
        prepareStartTotemGame();
        return;
    }
    // Level 18 of island 3 is held back until the background download is complete; other levels
    // are not checked here.
    if (levelId == kBgLoadingLevel && bgLoading_ && bgLoading_->status() != BGLoadingStatus::COMPLETE) {
        world_.showBgLoadingDialog();
        return;
    }
    const LevelPreviewPtr preview = IslandsStorage::getLevelPreview(levelId);
    if (!preview) {
        Log::w(kLog, "no such level to start: " + levelId.toObject().dump());
        return;
    }
    const LevelStars stars = player_.getPlayerProgress(levelId.expert()).levelStars(levelId);
    showStartLevel(preview, stars, levelId.expert());
}

void LevelRoad::showStartLevel(const LevelPreviewPtr& preview, const LevelStars& stars, bool expert) {
    if (destroyed_ || !preview) return;
    // Copied out of the preview and recorded as the player's selection before the dialog opens.
    const LevelId levelId = preview->levelId();
    player_.setSelectedLevelId(levelId);
    world_.showStartLevelDialog(preview, stars, levelId, expert);
}

void LevelRoad::startLevel(const StartLevelData& data) {
    if (destroyed_) return;
    // Made before the price is checked; a second identical subscription is ignored.
    NotificationCenter::addObserver(GameFacadeNotifications::LEVEL_LOADED, *this, "skipPregameAnimation");
    if (!player_.enoughResources(data.price)) {
        if (Config::isCoinsGame())
            showMoreCoinsDialog();
        else
            showMoreLivesDialog();
        return;
    }
    // The old round goes only after the price check, so a refused start leaves it as it was.
    destroyCurrentGame();
    std::shared_ptr<ILevelRound> round;
    // Until the tutorial is passed its own round has priority; a null one, for a level it does not
    // cover, falls through to the normal factory.
    if (!world_.isTutorialPassed()) round = world_.createTutorialGameFacade(data.levelId);
    if (!round && createGameFacade_) round = createGameFacade_(data.levelId);
    if (!round) {
        Log::w(kLog, "no round could be made for level " + data.levelId.toObject().dump());
        return;
    }
    // Set before start(), so that notifications raised while the round starts already find it as
    // the current one.
    currentGameFacade_ = round;
    // Read before the round can change the progress: a non-zero star mask means the level was won
    // earlier. buildMapQueue() uses it to recognise a first win.
    roundLevelWonBefore_ = player_.progress().levelStars(data.levelId).mask() != 0;
    milestone("level started: island " + std::to_string(data.levelId.island()) + ", level " +
              std::to_string(data.levelId.level()));
    // The round takes an unsigned 32-bit price, so a plain cast could wrap: an amount of -5
    // becomes 0, and anything above 4294967295 stops there.
    const int64_t price = std::clamp<int64_t>(data.price.amount, 0, int64_t(UINT32_MAX));
    round->start(data.levelId, uint32_t(price), data.boosterIdsToAutoUse);
}

void LevelRoad::skipPregameAnimation() {
    if (destroyed_) return;
    // Serves one load only; startLevel() subscribes again for the next. The layer-ready observer
    // is added before the post, so a layer that becomes ready during the post is still noticed.
    NotificationCenter::removeObserver(GameFacadeNotifications::LEVEL_LOADED, *this, "skipPregameAnimation");
    NotificationCenter::addObserver(GameFacadeNotifications::GAME_LAYER_READY, *this, "showMainLayer");
    NotificationCenter::post(MainLayerNotifications::PREGAME_ANIMATION_COMPLETE);
}

void LevelRoad::onGameLayerReady() {
    if (!destroyed_) world_.showMainLayer();
}

void LevelRoad::showMoreLivesDialog() {
    if (destroyed_) return;
    world_.showMoreLivesDialog(world_.isStartLevelDialogCurrent());
}

void LevelRoad::showMoreCoinsDialog() {
    if (destroyed_) return;
    if (Config::isCoinsGame() && Constants::IS_LIVES_ANNOUNCEMENT()) {
        world_.openCoinShop();
        return;
    }
    world_.showMoreCoinsControllerDialog();
}

void LevelRoad::showExpertLevelsDialog(bool openPacks, std::function<void()> callback) {
    if (destroyed_) return;
    world_.showExpertLevelsDialog(openPacks, std::move(callback));
}

// End of a level -----------------------------------------------------------------

void LevelRoad::destroyCurrentGame() {
    if (!currentGameFacade_) return;
    // The round is parked rather than freed, so one whose own notification led here survives until
    // the call unwinds. It is released when another round is retired or in destroy(). The current
    // pointer is empty before destroy() runs, so a nested call returns at once.
    retiredGameFacade_ = std::move(currentGameFacade_);
    currentGameFacade_.reset();
    retiredGameFacade_->destroy();
}

void LevelRoad::onLevelEnd(const LevelEndData& data) {
    if (destroyed_) return;
    // A second level end of the same round (or one without a round) would take
    // the player one layer too far back.
    if (!currentGameFacade_) {
        Log::w(kLog, "a level end without a round is ignored");
        return;
    }
    // With what the server's verdict left the player (the round's coins credited, a life spent).
    milestone(std::string("level ended: ") + (data.won ? "won" : "lost") + ", score " + std::to_string(data.score) +
              ", " + std::to_string(data.stars) + (data.stars == 1 ? " star, " : " stars, ") +
              std::to_string(player_.coinsCount()) + " coins, " + std::to_string(player_.lives().count()) + " lives");
    // While the first level is unpassed the map is not shown: level 1 of island 1 starts again at
    // price 0, whether this round was won or lost.
    if (!world_.isFirstLevelPassed()) {
        destroyCurrentGame();
        StartLevelData first;
        first.levelId = LevelId(1, 1);
        first.price = Price(0, Config::isCoinsGame() ? Currency::COINS : Currency::LIVES);
        startLevel(first);
        return;
    }
    world_.commonHUDVisible(true);
    world_.commonHUDUnattachView();
    // Comes before currentLayer() is asked below, so the HUD moves onto the layer returned to and
    // not the round's.
    if (layers_) layers_->showPreviousLayer();
    world_.commonHUDShowPlayerCoins();
    world_.commonHUDMoveViewOn(currentLayer());

    world_.destroyLevelBackgroundData();

    const LivesController& lives = player_.lives();
    if (!lives.isInfiniteLives() && lives.refillFree() && lives.count() == 0) showMoreLivesDialog();

    if (world_.hasMainLayer())
        world_.frameRateMainLayerShown();
    else
        world_.frameRateReset();

    // A copy, because buildMapQueue() destroys the round that owns the original while still using
    // the level.
    const LevelId level = currentGameFacade_->levelId();
    buildMapQueue(level, data.won, data.retry, data.next, currentGameFacade_->isCurrentLevel());
}

// Queues the map's animations in the order they play, then retires the round and starts the queue.
// Winning the player's current level gives stars, story, unlocking of the next level, lucky card,
// a running sale and, on a change of island, the rating step. Losing a main level leaves only the
// lucky card and the sale.
void LevelRoad::buildMapQueue(const LevelId& level, bool won, bool retry, bool next, bool currentLevel) {
    const LevelId nextLevel = IslandsStorage::nextLevelTo(level);
    std::optional<LevelId> levelToStart;
    // When both flags are set, next wins over retry.
    if (next)
        levelToStart = nextLevel;
    else if (retry)
        levelToStart = level;

    // Stays off while the queue runs; afterMapQueue() turns it on again.
    world_.mainLayerInputEnabled(false);

    auto queue = FunctionsQueue::create();
    using Done = FunctionsQueue::Done;
    ILevelRoadWorld& world = world_;
    if (level.expert()) {
        if (won && world_.hasMainLayer()) world_.showExpertProgressText();
        queue->add([&world](Done done) { world.showExpertLevelsDialog(true, std::move(done)); });
    } else if (won) {
        const LevelStars stars = player_.progress().levelStars(level);
        queue->add([&world, level, stars](Done done) { world.mainLayerShowPassedLevelStars(level, stars, std::move(done)); });
        if (currentLevel) {
            queue->add([&world, level](Done done) { world.storyLevelPassed(level, std::move(done)); });
            // Before a totem level nothing is unlocked here; onTotemGameFinished() does that once
            // the totem round is over.
            if (!totem_.isTotemLevel(nextLevel)) {
                if (level == IslandsStorage::lastLevelId())
                    queue->add([&world](Done done) { world.mainLayerShowLastLevelPassed(std::move(done)); });
                else if (player_.progress().currentLevel() == nextLevel)
                    queue->add([&world, nextLevel](Done done) { world.mainLayerUnlockLevel(nextLevel, std::move(done)); });
            }
        }
    }
    queue->add([&world](Done done) { world.luckyCardCheckActivation(std::move(done)); });
    if (world_.isSaleRunning()) queue->add([&world, level](Done done) { world.saleLevelPassed(level, std::move(done)); });
    // For example, a win that leads from island 2 to island 3 adds this step, while one within
    // island 2 does not.
    if (won && currentLevel && nextLevel.island() > level.island())
        queue->add([&world](Done done) { world.rateUsTrigger(std::move(done)); });

    destroyCurrentGame();
    // A queue left from an earlier level end is stopped before its replacement starts.
    if (mapQueue_) mapQueue_->destroy();
    mapQueue_ = queue;
    const bool firstWin = won && !roundLevelWonBefore_;
    queue->start(guarded([this, level, nextLevel, levelToStart, firstWin] {
        afterMapQueue(level, nextLevel, levelToStart, firstWin);
    }));
}

// Exactly one branch runs. The two expert branches come first and drop a requested retry or next
// level. A next level equal to the level just played means that none follows.
void LevelRoad::afterMapQueue(const LevelId& level, const LevelId& nextLevel, const std::optional<LevelId>& levelToStart,
                              bool firstWin) {
    mapQueue_.reset();
    world_.mainLayerInputEnabled(true);
    // The expert levels open with the first win of the last main level.
    if (firstWin && world_.isExpertLevelNewlyUnlocked(nextLevel)) {
        world_.showExpertLevelsUnlockedDialog();
    } else if (nextLevel == level) {
        world_.showExpertLevelsOffer(nextLevel);
    } else if (levelToStart && totem_.isTotemLevel(*levelToStart)) {
        prepareStartTotemGame();
    } else {
        // The totem dialog does not hold up the requested level: both calls are made in turn.
        showTotemDialogIfNeeded();
        startNextLevel(levelToStart);
    }
}

// Builds the start from the inside out. With the map on island 2, a level of island 3 and the
// first-time dialog due, the map moves to island 3, the dialog shows, and its end triggers
// onStartLevelClicked().
void LevelRoad::startNextLevel(const std::optional<LevelId>& levelToStart) {
    const bool bgLoadingFirstTime =
        IslandsStorage::getLevelOrdinalLevelId(player_.progress().currentLevel()) == kBgLoadingFirstOrdinal;
    if (!levelToStart) {
        if (bgLoadingFirstTime) world_.showBgLoadingDialogFirstTime({});
        return;
    }
    const LevelId level = *levelToStart;
    std::function<void()> start = guarded([this, level] { onStartLevelClicked(level); });
    if (bgLoadingFirstTime) {
        // The inner callback is captured by copy before start is overwritten, so the new one wraps
        // it instead of calling itself. It has its own guard, as the dialog may end much later.
        start = guarded([this, start] { world_.showBgLoadingDialogFirstTime(start); });
    }
    const std::optional<uint32_t> shownIsland = world_.mainLayerShownIsland();
    // Expert levels, a map already on the right island and a missing map go straight to the start.
    if (!level.expert() && shownIsland && *shownIsland != level.island())
        world_.mainLayerShowIsland(level.island(), start);
    else
        start();
}

// The totem game -----------------------------------------------------------------

void LevelRoad::showTotemDialogIfNeeded() {
    if (destroyed_) return;
    if (!totem_.wasTotemAnimationShown() || totem_.wasDialogAutoShown()) return;
    // Recorded before the dialog opens, so the automatic showing does not repeat.
    totem_.changeStateShownDialog(true);
    world_.showTotemDialog();
}

void LevelRoad::onTotemClicked() {
    if (destroyed_) return;
    if (totem_.isTotemGameAvailable())
        prepareStartTotemGame();
    else
        world_.showTotemDialog();
}

void LevelRoad::prepareStartTotemGame() {
    if (destroyed_) return;
    // Input goes off first: an animation that ends at once must not find it on.
    world_.mainLayerInputEnabled(false);
    world_.mainLayerStartTotemAnimation(player_.progress().currentLevel(), guarded([this] { startTotemGame(); }));
}

void LevelRoad::startTotemGame() {
    if (destroyed_) return;
    const std::optional<LevelId> totemLevel = totem_.levelId();
    std::shared_ptr<ITotemRound> round;
    if (totemLevel) {
        // The background is requested before the round is made.
        world_.loadTotemBackground(*totemLevel);
        round = world_.createTotemGameFacade();
    }
    if (!round) {
        // Nothing to play: the map takes input again rather than stay locked.
        Log::w(kLog, totemLevel ? "no totem game to start" : "no totem level to start a totem game on");
        world_.mainLayerInputEnabled(true);
        return;
    }
    // An earlier totem round is dropped only once its replacement exists.
    destroyTotemGame();
    totemGameFacade_ = round;
    round->start();
    // The level is set here: without one no round is made and the function has returned above.
    milestone("totem round started: island " + std::to_string(totemLevel->island()) + ", level " +
              std::to_string(totemLevel->level()));
}

void LevelRoad::destroyTotemGame() {
    if (!totemGameFacade_) return;
    // Parked like the card round in destroyCurrentGame(), so it can report its end from its own
    // code.
    retiredTotemGameFacade_ = std::move(totemGameFacade_);
    totemGameFacade_.reset();
    retiredTotemGameFacade_->destroy();
}

void LevelRoad::onTotemGameFinished(const std::optional<RewardData>& reward) {
    if (destroyed_) return;
    // Without a running totem round the map and HUD are left alone and only the inbox is updated.
    if (totemGameFacade_) {
        destroyTotemGame();
        world_.commonHUDUnattachView();
        if (layers_) layers_->showPreviousLayer();
        world_.commonHUDVisible(true);
        world_.commonHUDShowPlayerCoins();
        world_.commonHUDMoveViewOn(currentLayer());
        world_.mainLayerHideTotem();
        milestone("totem round ended");
        if (reward && reward->type == RewardData::INFINITE_LIVES) world_.showInfiniteLivesDialog(reward->count);
        world_.mainLayerInputEnabled(true);
        // Performs the unlock that buildMapQueue() left out. The level has to be read before
        // clear() below resets the totem state.
        if (const std::optional<LevelId> totemLevel = totem_.levelId()) {
            if (*totemLevel == IslandsStorage::lastLevelId())
                world_.mainLayerShowLastLevelPassed({});
            else
                world_.mainLayerUnlockLevel(*totemLevel, {});
        }
        totem_.clear();
        world_.frameRateMainLayerShown();
    }
    world_.updateInbox();
}

// May be called repeatedly; the destructor calls it as well. The flag and alive_ go first, so
// callbacks fired while the queue and rounds are torn down no longer act on the road.
void LevelRoad::destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    alive_.reset();
    NotificationCenter::removeObserverForAllNotifications(this);
    if (mapQueue_) mapQueue_->destroy();
    mapQueue_.reset();
    destroyCurrentGame();
    destroyTotemGame();
    // Retired last, since the two calls above have just moved the current rounds here.
    retiredGameFacade_.reset();
    retiredTotemGameFacade_.reset();
}

}  // namespace game
