#include "dialogs/expert_levels/ExpertLevelsController.h"

#include <algorithm>

#include "screen/layers/DialogArt.h"
#include "backend/proxies/BackendExpertLevelsProxy.h"
#include "configuration/Constants.h"
#include "core/localization/Localization.h"
#include "core/logger/Log.h"
#include "core/notifications/NotificationCenter.h"
#include "core/save/ClientValuesStorage.h"
#include "core/utils/ServerNumbers.h"
#include "dialogs/alert/AlertDialog.h"
#include "player/Player.h"
#include "screen/layers/LayerManager.h"

namespace game {

namespace {
constexpr const char* kLog = "ExpertLevelsController";
}  // namespace

ExpertLevelsController::ExpertLevelsController(Env env) : env_(std::move(env)) {
    std::weak_ptr<bool> alive = alive_;
    hiddenHandler_ = makeHiddenHandler([this, alive](IDialog&) {
        if (alive.lock()) onDialogHidden();
    });
}

ExpertLevelsController::~ExpertLevelsController() {
    *alive_ = false;
    if (dialog_) dialog_->removeHiddenHandler(hiddenHandler_);
}

// The tables --------------------------------------------------------------------------

uint32_t ExpertLevelsController::threshold() {
    // The last main level, as the islands hold it; the fixed value only while no islands are known.
    if (const auto last = IslandsStorage::lastLevelId(false))
        if (const uint32_t lastOrdinal = IslandsStorage::getLevelOrdinalLevelId(*last)) return lastOrdinal;
    return Constants::MIN_LEVEL_NUM_FOR_EXPERT_LEVELS;
}

bool ExpertLevelsController::isUnlocked(const PlayerProgress& progress) {
    // The current level never passes the last one, so the last level's own
    // stars tell that it has been won.
    if (const auto last = IslandsStorage::lastLevelId(false))
        if (IslandsStorage::getLevelOrdinalLevelId(*last) == threshold()) return progress.levelStars(*last).mask() != 0;
    return IslandsStorage::getLevelOrdinalLevelId(progress.currentLevel()) > threshold();
}

std::string ExpertLevelsController::progressText(int64_t passed, int32_t count) {
    return std::to_string(std::max<int64_t>(0, passed)) + " / " + std::to_string(count);
}

std::size_t ExpertLevelsController::currentPackIndex(const LevelId& currentExpert, const std::vector<IslandPtr>& packs) {
    if (packs.empty()) return 0;
    uint32_t lastId = 0;
    for (const auto& pack : packs)
        if (pack) lastId = std::max(lastId, pack->id());
    const uint32_t id = std::min(currentExpert.island(), lastId);
    // Packs are numbered from 1 in order; an id of 0 is the first pack.
    const std::size_t index = id == 0 ? 0 : std::size_t(id - 1);
    return std::min(index, packs.size() - 1);
}

std::vector<ExpertLevelsController::LevelCell> ExpertLevelsController::levelCells(const std::vector<IslandPtr>& packs,
                                                                                std::size_t index,
                                                                                const PlayerProgress& expertProgress) {
    std::vector<LevelCell> cells;
    if (index >= packs.size() || !packs[index]) return cells;
    uint32_t offset = 0;
    for (std::size_t i = 0; i < index; ++i)
        if (packs[i]) offset += packs[i]->getLevelsAmount();
    const IslandPtr& pack = packs[index];
    const LevelId& current = expertProgress.currentLevel();
    for (const auto& level : pack->levelsData()) {
        if (!level) continue;
        LevelCell cell;
        cell.id = level->id();
        cell.ordinal = level->id() + offset;
        const LevelId id(pack->id(), level->id(), true);
        cell.stars = expertProgress.levelStars(id);
        if (pack->id() > current.island() || (pack->id() == current.island() && level->id() > current.level()))
            cell.kind = ExpertLevelItem::Kind::Locked;
        else if (pack->id() == current.island() && level->id() == current.level())
            cell.kind = ExpertLevelItem::Kind::Current;
        else
            cell.kind = ExpertLevelItem::Kind::Passed;
        cells.push_back(cell);
    }
    return cells;
}

bool ExpertLevelsController::offerDue(const LevelId& nextLevelId, uint32_t passedExpert, int32_t count, uint32_t lastOffer) {
    if (nextLevelId.expert()) return false;
    return int64_t(passedExpert) < int64_t(count) && nextLevelId.island() > lastOffer;
}

std::string ExpertLevelsController::progressString() const {
    const int64_t passed = env_.player ? int64_t(env_.player->passedExpertLevelsCount()) : 0;
    return progressText(passed, Constants::EXPERT_LEVELS_COUNT());
}

bool ExpertLevelsController::checkUnlocked(const LevelId& nextLevel) const {
    if (nextLevel.expert()) return false;
    // Only once the last main level has been won: a lost round opens nothing.
    if (env_.player && !isUnlocked(env_.player->progress())) return false;
    return IslandsStorage::getLevelOrdinalLevelId(nextLevel) == threshold();
}

// Showing --------------------------------------------------------------------------

void ExpertLevelsController::showInfo(const std::shared_ptr<ExpertLevelsInfoDialog>& dialog, std::function<void()> callback) {
    if (!env_.layers) return;
    if (callback) {
        auto once = std::make_shared<std::function<void()>>(std::move(callback));
        dialog->addHiddenHandler(makeHiddenHandler([once](IDialog&) {
            auto run = std::move(*once);
            *once = nullptr;
            if (run) run();
        }));
    }
    env_.layers->showDialog(dialog);
}

void ExpertLevelsController::showDialog(bool openPack, std::function<void()> callback) {
    if (!env_.player || !env_.layers) {
        if (callback) callback();
        return;
    }
    std::weak_ptr<bool> alive = alive_;
    DialogArt::whenLoaded(DialogArt::EXPERT_LEVELS, [this, alive, openPack, callback = std::move(callback)] {
        if (alive.lock()) showWithArt(openPack, callback);
    });
}

void ExpertLevelsController::showWithArt(bool openPack, std::function<void()> callback) {
    if (!isUnlocked(env_.player->progress())) {
        showInfo(std::make_shared<ExpertLevelsLockedDialog>(threshold()), std::move(callback));
        return;
    }
    openPack_ = openPack;
    const bool created = !dialog_;
    if (created) {
        std::weak_ptr<bool> alive = alive_;
        dialog_ = std::make_shared<ExpertLevelsDialog>(
            [this, alive](std::size_t index) {
                if (alive.lock()) selectPack(index);
            },
            [this, alive](uint32_t levelId) {
                if (alive.lock()) onLevelChosen(levelId);
            });
        dialog_->addHiddenHandler(hiddenHandler_);
    }
    if (callback) {
        // Once the opening has played, or once the dialog has gone without it.
        auto once = std::make_shared<std::function<void()>>(std::move(callback));
        auto run = [once] {
            auto f = std::move(*once);
            *once = nullptr;
            if (f) f();
        };
        dialog_->setOnShownCallback(run);
        dialog_->addHiddenHandler(makeHiddenHandler([run](IDialog&) { run(); }));
    }
    if (created) env_.layers->showDialog(dialog_);
    if (IslandsStorage::isExpertLevelsInited() && !IslandsStorage::EXPERTS().empty()) {
        setBackHandler();
        fillDialog();
    } else {
        request();
    }
}

void ExpertLevelsController::setBackHandler() {
    if (!dialog_) return;
    if (Constants::EXPERT_LEVELS_COUNT() > SINGLE_PACK_LEVELS) {
        std::weak_ptr<bool> alive = alive_;
        dialog_->setBackHandler([this, alive] {
            if (alive.lock()) onBack();
        });
    } else {
        dialog_->setBackHandler(nullptr);
    }
}

void ExpertLevelsController::fillDialog() {
    if (!dialog_ || !env_.player) return;
    const auto& packs = IslandsStorage::EXPERTS();
    if (packs.empty()) return;
    dialog_->setProgress(progressString());
    const std::size_t current = currentPackIndex(env_.player->expertProgress().currentLevel(), packs);
    if (openPack_) {
        openPack_ = false;
        selectPack(current);
    } else if (Constants::EXPERT_LEVELS_COUNT() <= SINGLE_PACK_LEVELS) {
        selectPack(0);
    } else {
        selectedPack_.reset();
        std::vector<uint32_t> counts;
        for (const auto& pack : packs) counts.push_back(pack ? pack->getLevelsAmount() : 0);
        dialog_->setPacks(counts, current);
    }
}

void ExpertLevelsController::selectPack(std::size_t index) {
    const auto& packs = IslandsStorage::EXPERTS();
    if (!dialog_ || !env_.player || index >= packs.size()) return;
    selectedPack_ = packs[index];
    const PlayerProgress& progress = env_.player->expertProgress();
    std::size_t currentIdx = 0;
    const auto cells = levelCells(packs, index, progress);
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const LevelCell& cell = cells[i];
        switch (cell.kind) {
            case ExpertLevelItem::Kind::Locked:
                dialog_->addLockedLevel(cell.id, cell.ordinal);
                break;
            case ExpertLevelItem::Kind::Current:
                currentIdx = i;
                dialog_->addCurrentLevel(cell.id, cell.ordinal, cell.stars);
                break;
            case ExpertLevelItem::Kind::Passed:
                dialog_->addPassedLevel(cell.id, cell.ordinal, cell.stars);
                break;
        }
    }
    dialog_->showLevels(currentIdx);
}

void ExpertLevelsController::onBack() {
    selectedPack_.reset();
    fillDialog();
}

void ExpertLevelsController::onLevelChosen(uint32_t levelId) {
    if (!selectedPack_ || !selectedPack_->getLevelPreview(levelId)) return;
    NotificationCenter::post(MainLayerNotifications::START_LEVEL_CLICKED, LevelId(selectedPack_->id(), levelId, true));
}

void ExpertLevelsController::request() {
    BackendExpertLevelsProxy* proxy = env_.proxy ? env_.proxy() : nullptr;
    if (!proxy) {
        Log::w(kLog, "no server to ask for the expert levels");
        onAnswer(nullptr, nullptr);
        return;
    }
    std::weak_ptr<bool> alive = alive_;
    proxy->requestMapAndProgress([this, alive](const runtime::Json& map, const runtime::Json& progress) {
        if (alive.lock()) onAnswer(map, progress);
    });
}

void ExpertLevelsController::onAnswer(const runtime::Json& map, const runtime::Json& progress) {
    if (!map.is_array() || map.empty()) {
        // Nothing to show: the empty dialog goes and the player is told at once.
        Log::w(kLog, "the server sent no expert levels");
        if (auto dialog = dialog_; dialog && env_.layers) env_.layers->hideDialog(*dialog, false);
        if (env_.layers) env_.layers->showDialog(std::make_shared<AlertDialog>(loc("error_title"), loc("connection_error_desc")));
        return;
    }
    IslandsStorage::initExperts(map);
    if (env_.player) env_.player->updateExpertProgress(progress.is_object() ? progress : runtime::Json::object());
    if (!dialog_) return;
    setBackHandler();
    fillDialog();
}

void ExpertLevelsController::onDialogHidden() {
    if (dialog_) dialog_->removeHiddenHandler(hiddenHandler_);
    dialog_.reset();
    selectedPack_.reset();
}

void ExpertLevelsController::showOffer(const LevelId& nextLevelId, std::function<void()> showAccentCallback,
                                       std::function<void()> hideAccentCallback) {
    // "All islands passed!" only once they are.
    if (env_.player && !isUnlocked(env_.player->progress())) return;
    uint32_t lastOffer = 0;
    if (ClientValuesStorage::isInitialized())
        if (const auto stored = ClientValuesStorage::getValue(LAST_OFFER_KEY))
            lastOffer = uint32_t(serverCount(*stored, 4294967295u, LAST_OFFER_KEY).value_or(0));
    const uint32_t passed = env_.player ? env_.player->passedExpertLevelsCount() : 0;
    if (!offerDue(nextLevelId, passed, Constants::EXPERT_LEVELS_COUNT(), lastOffer)) return;
    try {
        ClientValuesStorage::setValue(LAST_OFFER_KEY, nextLevelId.island());
    } catch (const std::exception& e) {
        Log::w(kLog, std::string("could not keep the last offer: ") + e.what());
    }
    std::weak_ptr<bool> alive = alive_;
    DialogArt::whenLoaded(DialogArt::EXPERT_LEVELS, [this, alive, show = std::move(showAccentCallback),
                                                     hide = std::move(hideAccentCallback)] {
        if (alive.lock()) showInfo(std::make_shared<ExpertLevelsOfferDialog>(show, hide));
    });
}

void ExpertLevelsController::showUnlockedDialog(std::function<void()> showAccentCallback,
                                                std::function<void()> hideAccentCallback) {
    std::weak_ptr<bool> alive = alive_;
    DialogArt::whenLoaded(DialogArt::EXPERT_LEVELS, [this, alive, show = std::move(showAccentCallback),
                                                     hide = std::move(hideAccentCallback)] {
        if (alive.lock()) showInfo(std::make_shared<ExpertLevelsUnlockedDialog>(show, hide));
    });
}

}  // namespace game
