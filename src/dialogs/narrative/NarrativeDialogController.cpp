#include "dialogs/narrative/NarrativeDialogController.h"

#include "dialogs/narrative/NarrativeDialog.h"
#include "screen/layers/DialogArt.h"
#include "screen/layers/LayerManager.h"

namespace game {

NarrativeDialogController::NarrativeDialogController(LayerManager* layers) : layers_(layers) {}

NarrativeDialogController::~NarrativeDialogController() { alive_.reset(); }

void NarrativeDialogController::start(const std::vector<NarrativeMessage>& conversation, std::function<void()> callback) {
    if (dialog_ || awaitingArt_) return;
    awaitingArt_ = true;
    std::weak_ptr<bool> alive = alive_;
    DialogArt::whenLoaded(DialogArt::STORY, [this, alive, conversation, callback = std::move(callback)] {
        if (!alive.lock()) return;
        awaitingArt_ = false;
        startWithArt(conversation, callback);
    });
}

void NarrativeDialogController::startWithArt(const std::vector<NarrativeMessage>& conversation,
                                             std::function<void()> callback) {
    std::weak_ptr<bool> alive = alive_;
    dialog_ = std::make_shared<NarrativeDialog>(
        [this, alive] {
            if (!alive.lock() || !dialog_) return;
            dialog_->hideMessage([this, alive] {
                if (alive.lock()) showNext();
            });
        },
        [this, alive] {
            if (alive.lock()) skip();
        });
    std::weak_ptr<NarrativeDialog> weak = dialog_;
    dialog_->addHiddenHandler(std::make_shared<const std::function<void(IDialog&)>>([weak](IDialog&) {
        if (auto d = weak.lock()) d->destroy();
    }));
    conversation_ = conversation;
    callback_ = std::move(callback);
    if (layers_) layers_->showDialog(dialog_, true, true);
    index_ = 0;
    showNext();
}

void NarrativeDialogController::showNext() {
    if (!dialog_) return;
    if (index_ < conversation_.size()) {
        const NarrativeMessage message = conversation_[index_];
        ++index_;
        dialog_->showMessage(message);
    } else {
        complete();
    }
}

void NarrativeDialogController::skip() { complete(); }

void NarrativeDialogController::complete() {
    if (!dialog_) return;
    auto dialog = std::move(dialog_);
    dialog_.reset();
    auto callback = std::move(callback_);
    callback_ = nullptr;
    conversation_.clear();
    // The map's queue goes on first; the dialog then fades out.
    if (callback) callback();
    dialog->complete();
}

}  // namespace game
