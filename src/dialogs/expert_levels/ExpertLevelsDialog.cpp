#include "dialogs/expert_levels/ExpertLevelsDialog.h"

#include <algorithm>
#include <cmath>

#include "core/localization/Localization.h"
#include "dialogs/utils/ClipButtons.h"
#include "dialogs/utils/ClipHelpers.h"
#include "screen/stage3d/GAFMCUtils.h"
#include "screen/stage3d/LocalizationStarling.h"

namespace game {

// Drawn for 1080 lines around the panel's middle.
const ItemsContainer::Grid ExpertLevelsDialog::PACK_GRID{PACK_COLUMNS, PACK_ROWS, -360, -150, 360, 290};
const ItemsContainer::Grid ExpertLevelsDialog::LEVEL_GRID{LEVEL_COLUMNS, LEVEL_ROWS, -390, -270, 260, 230};

namespace {
std::string fill(std::string text, const std::string& value) {
    const auto at = text.find("{0}");
    if (at != std::string::npos) text.replace(at, 3, value);
    return text;
}
}  // namespace

ExpertLevelsDialog::ExpertLevelsDialog(PackHandler packHandler, LevelHandler levelHandler)
    : StarlingDialog(CLIP_NAME), packHandler_(std::move(packHandler)), levelHandler_(std::move(levelHandler)) {
    mainMovieClip_->stop(true);
    mainMovieClip_->gotoAndStop(1);
    LocalizationStarling::translateResources(mainMovieClip_.get());
    setNeededText(mainMovieClip_.get(), "top.title", loc(TITLE_KEY));
    setNeededText(mainMovieClip_.get(), "view.progress", "");
    std::shared_ptr<display::DisplayObjectContainer> container =
        neededClip(mainMovieClip_.get(), "view.container");
    packs_ = std::make_unique<ItemsContainer>(container, PACK_GRID);
    levels_ = std::make_unique<ItemsContainer>(container, LEVEL_GRID);
    std::weak_ptr<bool> alive = alive_;
    auto guarded = [this, alive](void (ExpertLevelsDialog::*method)()) {
        return [this, alive, method] {
            if (alive.lock() && !isDestroyed()) (this->*method)();
        };
    };
    next_ = makeClipButton(mainMovieClip_.get(), "view.btn_next", guarded(&ExpertLevelsDialog::onNext),
                           destroyer_, true);
    prev_ = makeClipButton(mainMovieClip_.get(), "view.btn_prev", guarded(&ExpertLevelsDialog::onPrevious),
                           destroyer_, true);
    close_ = makeClipButton(mainMovieClip_.get(), "top.btn_close", guarded(&ExpertLevelsDialog::onClose),
                            destroyer_, true);
    if (close_) close_->extendHitArea();
    packs_->onPageChanged = [this] { updatePageButtons(); };
    levels_->onPageChanged = [this] { updatePageButtons(); };
    updatePageButtons();
}

ExpertLevelsDialog::~ExpertLevelsDialog() { *alive_ = false; }

void ExpertLevelsDialog::setProgress(const std::string& progressText) {
    setNeededText(mainMovieClip_.get(), "view.progress", fill(loc(PROGRESS_KEY), progressText));
}

std::string ExpertLevelsDialog::progress() const {
    auto* field = childText(mainMovieClip_.get(), "view.progress");
    return field ? field->text() : std::string();
}

std::vector<ExpertPackCell> ExpertLevelsDialog::packCells(const std::vector<uint32_t>& levelCounts, std::size_t currentIdx) {
    const std::size_t count = std::max<std::size_t>(levelCounts.size(), PACK_GRID.pageSize());
    std::vector<ExpertPackCell> cells;
    uint32_t next = 1;
    const uint32_t lastCount = levelCounts.empty() ? 0 : levelCounts.back();
    for (std::size_t i = 0; i < count; ++i) {
        const uint32_t levels = i < levelCounts.size() ? levelCounts[i] : lastCount;
        ExpertPackCell cell;
        cell.first = next;
        cell.last = next + (levels == 0 ? 0 : levels - 1);
        cell.locked = i >= levelCounts.size() || i > currentIdx;
        next += levels;
        cells.push_back(cell);
    }
    return cells;
}

void ExpertLevelsDialog::setPacks(const std::vector<uint32_t>& levelCounts, std::size_t currentIdx) {
    levels_->clear();
    pendingLevels_.clear();
    showsLevels_ = false;
    std::vector<std::shared_ptr<BaseExpertItem>> items;
    std::weak_ptr<bool> alive = alive_;
    const auto cells = packCells(levelCounts, currentIdx);
    for (std::size_t i = 0; i < cells.size(); ++i) {
        auto item = std::make_shared<ExpertPackItem>(cells[i].first, cells[i].last, cells[i].locked);
        item->clip()->setName("pack_" + std::to_string(i + 1));
        if (!cells[i].locked)
            item->setClickHandler([this, alive, i] {
                if (alive.lock() && !isDestroyed() && packHandler_) packHandler_(i);
            });
        items.push_back(item);
    }
    packs_->setItems(std::move(items));
}

void ExpertLevelsDialog::addLevel(uint32_t id, uint32_t ordinal, const LevelStars& stars, int kind) {
    auto item = std::make_shared<ExpertLevelItem>(id, ordinal, stars, static_cast<ExpertLevelItem::Kind>(kind));
    item->clip()->setName("expert_level_" + std::to_string(ordinal));
    std::weak_ptr<bool> alive = alive_;
    if (item->clickable())
        item->setClickHandler([this, alive, id] {
            if (alive.lock() && !isDestroyed() && levelHandler_) levelHandler_(id);
        });
    pendingLevels_.push_back(std::move(item));
}

void ExpertLevelsDialog::addLockedLevel(uint32_t id, uint32_t ordinal) {
    addLevel(id, ordinal, LevelStars(), int(ExpertLevelItem::Kind::Locked));
}

void ExpertLevelsDialog::addCurrentLevel(uint32_t id, uint32_t ordinal, const LevelStars& stars) {
    addLevel(id, ordinal, stars, int(ExpertLevelItem::Kind::Current));
}

void ExpertLevelsDialog::addPassedLevel(uint32_t id, uint32_t ordinal, const LevelStars& stars) {
    addLevel(id, ordinal, stars, int(ExpertLevelItem::Kind::Passed));
}

void ExpertLevelsDialog::showLevels(std::size_t currentIdx) {
    // The pack that was chosen may be the one whose click runs now: the pack
    // grid goes after this call's work on the levels.
    showsLevels_ = true;
    levels_->setItems(std::move(pendingLevels_));
    pendingLevels_.clear();
    levels_->openAt(currentIdx < levels_->items().size() ? currentIdx : 0);
    packs_->clear();
    updatePageButtons();
}

void ExpertLevelsDialog::onNext() { active().next(); }
void ExpertLevelsDialog::onPrevious() { active().previous(); }

void ExpertLevelsDialog::onClose() {
    if (showsLevels_ && back_) {
        auto back = back_;
        back();
        return;
    }
    closeAction();
}

void ExpertLevelsDialog::updatePageButtons() {
    if (!packs_ || !levels_) return;
    const ItemsContainer& grid = active();
    if (next_) next_->setVisible(grid.hasNext());
    if (prev_) prev_->setVisible(grid.hasPrevious());
}

void ExpertLevelsDialog::scaleMainMovieClip(double gameWidth, double gameHeight) {
    mainMovieClip_->setScale(static_cast<float>(fittedHeight(gameWidth, gameHeight) / 1080));
}

void ExpertLevelsDialog::calculateMainMCPosition(const display::Rectangle& area, double, double gameHeight) {
    setupPosition(std::round(area.x + area.width / 2), std::round(gameHeight / 2));
}

double ExpertLevelsDialog::timeShowShadow() const {
    return mainMovieClip_ ? mainMovieClip_->totalFrames() / 60.0 : 0.25;
}

void ExpertLevelsDialog::playShowAnimation(std::function<void()> completeCallback) {
    GAFMCUtils::create(mainMovieClip_)->setDestroyer(destroyer_).playOnce().then(std::move(completeCallback));
}

void ExpertLevelsDialog::onShown() {
    auto callback = std::move(onShownCallback_);
    onShownCallback_ = nullptr;
    if (callback) callback();
}

void ExpertLevelsDialog::destroy() {
    if (isDestroyed()) return;
    *alive_ = false;
    packHandler_ = nullptr;
    levelHandler_ = nullptr;
    back_ = nullptr;
    onShownCallback_ = nullptr;
    if (packs_) packs_->clear();
    if (levels_) levels_->clear();
    for (auto& item : pendingLevels_) item->destroy();
    pendingLevels_.clear();
    destroyer_.destroy();
    StarlingDialog::destroy();
}

}  // namespace game
