#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "dialogs/narrative/NarrativeMessage.h"

namespace game {

class LayerManager;
class NarrativeDialog;

// Runs one conversation in a `NarrativeDialog`, message by message: a tap on
// the bubble once it has come in hides it and brings the next one; after the
// last, the callback runs, then the dialog closes. One conversation at a time:
// a start while one runs changes nothing.
class NarrativeDialogController {
public:
    explicit NarrativeDialogController(LayerManager* layers);
    ~NarrativeDialogController();

    void start(const std::vector<NarrativeMessage>& conversation, std::function<void()> callback = nullptr);
    // Ends the running conversation at once, as after its last message.
    void skip();

    bool running() const { return dialog_ != nullptr; }
    const std::shared_ptr<NarrativeDialog>& dialog() const { return dialog_; }
    std::size_t nextIndex() const { return index_; }

private:
    // start once the dialog's art is in memory.
    void startWithArt(const std::vector<NarrativeMessage>& conversation, std::function<void()> callback);
    void showNext();
    void complete();

    LayerManager* layers_;
    std::shared_ptr<NarrativeDialog> dialog_;
    bool awaitingArt_ = false;  // started, its art on its way
    std::size_t index_ = 0;
    std::vector<NarrativeMessage> conversation_;
    std::function<void()> callback_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace game
