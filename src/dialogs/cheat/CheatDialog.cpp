#include "dialogs/cheat/CheatDialog.h"

#include <cmath>

#include "backend/proxies/BackendCheatProxy.h"
#include "dialogs/alert/AlertDialog.h"
#include "dialogs/utils/ClipHelpers.h"
#include "dialogs/utils/DialogClosing.h"

namespace game {

namespace {
constexpr double kScale = 670.0 / 1080;
}

CheatDialog::CheatDialog(BackendCheatProxy* proxy, std::function<std::optional<LevelId>()> currentLevel)
    : StarlingDialog(CLIP_NAME, true), proxy_(proxy), currentLevel_(std::move(currentLevel)) {
    mainMovieClip_->stop(true);
    mainMovieClip_->gotoAndStop(1);
    if (auto* refresh = ArtContract::part(mainMovieClip_.get(), "btn_refresh")) refresh->setVisible(false);
    makeButton("btn_close", [this] { requestClose(CloseRoute::CloseButton); });
    // Shown once a progress cheat has moved the level: the only way on is a new start.
    makeButton("btn_refresh", [] { ReloadDialog::reloadGame(); });
    makeButton("btn_coins1k", [this] {
        if (proxy_) proxy_->addCoins(1000);
    });
    makeButton("btn_coins1m", [this] {
        if (proxy_) proxy_->addCoins(1000000);
    });
    makeButton("btn_progress1", [this] { sendProgress(1); });
    makeButton("btn_progress18", [this] { sendProgress(18); });
    makeButton("btn_progress_clear", [this] { sendProgress(0); });
    setCaptions("btn_coins1k", "Coins", "+1K");
    setCaptions("btn_coins1m", "Coins", "+1M");
    setCaptions("btn_progress1", "Progress", "+1 level");
    setCaptions("btn_progress18", "Progress", "+18 levels");
    setCaptions("btn_progress_clear", "Progress", "Clear");
    showProgress(currentLevel_ ? currentLevel_() : std::nullopt);
}

std::shared_ptr<GameButton> CheatDialog::makeButton(const std::string& name, std::function<void()> onSelect) {
    return buttons_.add(mainMovieClip_.get(), name, std::move(onSelect), destroyer_, true);
}

GameButton* CheatDialog::button(const std::string& name) const { return buttons_.find(name); }

void CheatDialog::setCaptions(const std::string& buttonName, const std::string& first, const std::string& second) {
    if (GameButton* b = button(buttonName)) {
        b->setLabel("td_label_1", first);
        b->setLabel("td_label_2", second);
    }
}

std::pair<std::string, std::string> CheatDialog::captions(const std::string& buttonName) const {
    GameButton* b = button(buttonName);
    if (!b) return {};
    const auto& props = b->contentProperties();
    auto text = [&](const char* field) {
        auto it = props.find(field);
        return it != props.end() && it->is_object() && it->contains("text") ? (*it)["text"].get<std::string>()
                                                                             : std::string();
    };
    return {text("td_label_1"), text("td_label_2")};
}

void CheatDialog::showProgress(const std::optional<LevelId>& level) {
    if (!level) return;
    const std::string head = "Progress " + std::to_string(level->island()) + "." + std::to_string(level->level());
    for (const char* name : {"btn_progress1", "btn_progress18"})
        if (GameButton* b = button(name)) b->setLabel("td_label_1", head);
}

void CheatDialog::sendProgress(int count) {
    if (!proxy_) return;
    // From now on only the answer decides whether the dialog may go.
    setClosable(false);
    std::weak_ptr<bool> alive = alive_;
    auto answer = [this, alive](bool changed, std::optional<LevelId> level) {
        if (alive.lock()) onProgressAnswer(changed, level);
    };
    if (count > 0)
        proxy_->addProgress(count, answer);
    else
        proxy_->clearProgress(answer);
}

void CheatDialog::onProgressAnswer(bool changed, const std::optional<LevelId>& level) {
    if (isDestroyed() || !changed) return;
    showProgress(level);
    if (auto* refresh = mainMovieClip_->part("btn_refresh")) refresh->setVisible(true);
    if (GameButton* close = button("btn_close")) close->setEnabled(false);
}

bool CheatDialog::reloadShown() const {
    auto* refresh = mainMovieClip_ ? mainMovieClip_->part("btn_refresh") : nullptr;
    return refresh && refresh->visible();
}

void CheatDialog::closeAction() {
    if (reloadShown()) return;
    closeDialog(*this);
}

void CheatDialog::scaleMainMovieClip(double, double) { mainMovieClip_->setScale(static_cast<float>(kScale)); }

void CheatDialog::calculateMainMCPosition(const display::Rectangle& area, double, double gameHeight) {
    setupPosition(std::round(area.x + area.width / 2), std::round(gameHeight / 2));
}

void CheatDialog::destroy() {
    if (isDestroyed()) return;
    *alive_ = false;
    alive_.reset();
    StarlingDialog::destroy();
    destroyer_.destroy();
    buttons_.clear();
}

}  // namespace game
