/*
 * Shows a round's dialogs as screen dialogs on the shared layer manager. Each round dialog is
 * paired with its screen in `entries_`, from the first request to show it until the screen reports
 * itself hidden. Button presses travel from screen to round dialog through weak pointers, and
 * hiding travels back through the hidden handler, which drops the pair and tells the round.
 * Lookups in either direction go through these pairs.
 */
#include "dialogs/round/RoundLayerManager.h"

#include <algorithm>
#include <optional>

#include "screen/layers/LayerManager.h"
#include "core/notifications/AppNotifications.h"
#include "core/logger/Log.h"
#include "dialogs/alert/AlertDialog.h"
#include "dialogs/info/QuestionDialog.h"
#include "dialogs/no_turns/NoTurnsDialog.h"
#include "game_management/game/events/RoundEvents.h"

namespace game {

namespace {

constexpr const char* LOG_TITLE = "RoundLayerManager";

// The no-turns dialog's content as the round sets it: the cards left, the
// price's amount and the offer (none: the wild-card variant).
void applyNoTurnsContent(NoTurnsDialog& screen, const GameDialog& dialog) {
    const runtime::Json& content = dialog.content;
    auto number = [&](const char* key) -> int64_t {
        // Missing, non-numeric, negative or huge values become 0, and so does NaN, which fails
        // both comparisons; this keeps the cast to an integer within range. 2.7 becomes 2.
        if (!content.is_object()) return 0;
        auto it = content.find(key);
        if (it == content.end() || !it->is_number()) return 0;
        const double value = it->get<double>();
        return value > 0 && value < 1e12 ? int64_t(value) : 0;
    };
    std::optional<std::vector<GameBonusPtr>> bonuses;
    // The pointer form of `any_cast` gives null instead of throwing when `data` holds another
    // type; `bonuses` then stays unset.
    if (const auto* offer = std::any_cast<std::optional<std::vector<GameBonusPtr>>>(&dialog.data)) bonuses = *offer;
    // Clamped before narrowing, so 5000000000 becomes 4294967295 instead of wrapping round to a
    // small number.
    screen.setContent(uint32_t(std::min<int64_t>(number("cardsLeft"), UINT32_MAX)), number("price"), bonuses);
}

}  // namespace

RoundLayerManager::RoundLayerManager(LayerManager& layers) : layers_(layers) {}

RoundLayerManager::~RoundLayerManager() { *alive_ = false; }

LoadingOverlayController& RoundLayerManager::loadingOverlay() { return layers_.loadingOverlay(); }

std::shared_ptr<IDialog> RoundLayerManager::makeScreenDialog(const GameDialogPtr& dialog) {
    // The pair in `entries_` already owns both sides; a strong pointer in the screen's buttons
    // would keep the round dialog alive as long as the screen.
    std::weak_ptr<GameDialog> weak = dialog;
    auto press = [weak](const char* button, std::any data = {}) {
        if (auto d = weak.lock()) d->press(button, data);
    };
    // Tested before the kinds, because such a dialog brings its own ready screen.
    if (auto bound = std::dynamic_pointer_cast<ScreenGameDialog>(dialog)) return bound->screen();
    if (dialog->isKind(GameDialog::NO_TURNS)) {
        auto screen = std::make_shared<NoTurnsDialog>(
            [press](const PlayOnBonuses& map) { press("playOn", std::any(PlayOnBonusesPtr(std::make_shared<PlayOnBonuses>(map)))); }, [press] { press("end"); });
        applyNoTurnsContent(*screen, *dialog);
        return screen;
    }
    if (dialog->isKind(GameDialog::EXIT_GAME)) return std::make_shared<ExitGameDialog>([press] { press("confirm"); });
    if (dialog->isKind(GameDialog::RELOAD)) return std::make_shared<ReloadDialog>(dialog->text, dialog->title);
    if (dialog->isKind(GameDialog::ALERT))
        return std::make_shared<AlertDialog>(dialog->title, dialog->text, [press] { press("confirm"); });
    return nullptr;
}

std::shared_ptr<IDialog> RoundLayerManager::screenFor(const GameDialogPtr& dialog) {
    // A dialog that is already paired keeps its screen, so a second request neither builds another
    // nor adds a second hidden handler.
    if (auto screen = screenDialogOf(dialog)) return screen;
    std::shared_ptr<IDialog> screen = makeScreenDialog(dialog);
    if (!screen) {
        Log::w(LOG_TITLE, "no dialog of kind \"" + dialog->kind() + "\" is built; it counts as closed");
        // Reported as hidden at once, so a round waiting for this dialog to close can go on.
        dialog->onHidden();
        return nullptr;
    }
    std::weak_ptr<bool> alive = alive_;
    // The screen may outlive this manager, so the handler checks `alive` before using `this`.
    screen->addHiddenHandler(makeHiddenHandler([this, alive](IDialog& hidden) {
        if (alive.lock()) onScreenHidden(hidden);
    }));
    entries_.push_back({dialog, screen});
    return screen;
}

void RoundLayerManager::onScreenHidden(IDialog& screen) {
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.screen.get() == &screen; });
    // Already dropped, so the round is told just once per pair.
    if (it == entries_.end()) return;
    // Held here because the erase destroys the entry. The pair goes before `onHidden`, so a round
    // that shows the same dialog again from there gets a newly prepared pair instead of the one
    // just closed.
    GameDialogPtr round = it->round;
    entries_.erase(it);
    round->onHidden();
}

std::shared_ptr<IDialog> RoundLayerManager::screenDialogOf(const GameDialogPtr& dialog) const {
    for (const Entry& e : entries_)
        if (e.round == dialog) return e.screen;
    return nullptr;
}

GameDialogPtr RoundLayerManager::roundDialogOf(const IDialog* screen) const {
    for (const Entry& e : entries_)
        if (e.screen.get() == screen) return e.round;
    return nullptr;
}

void RoundLayerManager::showDialog(const GameDialogPtr& dialog, bool isPriority, bool overOther) {
    if (!dialog) return;
    if (auto screen = screenFor(dialog)) layers_.showDialog(screen, isPriority, overOther);
}

void RoundLayerManager::hideDialog(bool withAnimation) { layers_.hideDialog(withAnimation); }

void RoundLayerManager::hideDialog(const GameDialogPtr& dialog, bool withAnimation) {
    // A dialog without a pair is not on screen or queued through this manager, so nothing is
    // hidden.
    if (auto screen = screenDialogOf(dialog)) layers_.hideDialog(*screen, withAnimation);
}

GameDialogPtr RoundLayerManager::currentDialog() const {
    std::shared_ptr<IDialog> top = layers_.currentDialog();
    if (!top) return nullptr;
    if (GameDialogPtr round = roundDialogOf(top.get())) return round;
    // An open dialog that is not the round's still has to read as "something is open", so one
    // shared placeholder with an empty kind stands for it. Null is left to mean that no dialog is
    // open.
    if (!foreign_) foreign_ = std::make_shared<GameDialog>(std::string());
    return foreign_;
}

GameDialogPtr RoundLayerManager::dialogInQueueByKind(const std::string& kind) const {
    // Being paired is not enough: the layer manager must also still have the screen open or
    // queued. The earliest pair wins.
    for (const Entry& e : entries_)
        if (e.round->isKind(kind) && layers_.isDialogOpenOrQueued(e.screen.get())) return e.round;
    return nullptr;
}

void RoundLayerManager::stopAllAndShowDialog(const GameDialogPtr& dialog) {
    std::shared_ptr<IDialog> screen = dialog ? screenFor(dialog) : nullptr;
    // Called even with a null screen, when no dialog was given or none could be built for its
    // kind.
    layers_.stopAllAndShowDialog(screen);
}

GameDialogPtr RoundLayerManager::dialogOf(const DialogShownData& shown) const {
    // Null also when the shown dialog belongs to someone else; unlike `currentDialog`, no
    // placeholder is given.
    return shown.dialog ? roundDialogOf(shown.dialog.get()) : nullptr;
}

void RoundLayerManager::contentChanged(const GameDialogPtr& dialog) {
    std::shared_ptr<IDialog> screen = screenDialogOf(dialog);
    // Only the no-turns screen takes new content while open. The cast of a null or different
    // screen gives null, so other dialogs are left as they are.
    if (auto noTurns = std::dynamic_pointer_cast<NoTurnsDialog>(screen)) applyNoTurnsContent(*noTurns, *dialog);
}

}  // namespace game
