#pragma once

#include <functional>
#include <memory>
#include <string>

#include "dialogs/narrative/CharacterView.h"
#include "dialogs/narrative/MessageView.h"
#include "dialogs/narrative/NarrativeMessage.h"
#include "screen/layers/StarlingDialog.h"

namespace game {

// The story's conversation dialog over the clip "NarrativeDialog": the
// speaking character ("character") and the speech bubble with its continue
// control ("message"), in one of two layouts, "ipad_left" and "ipad_right",
// by the speaker's side. It cannot be closed by the back key or the shade.
class NarrativeDialog : public StarlingDialog {
public:
    static constexpr const char* CLIP = "NarrativeDialog";
    static constexpr const char* LAYOUT_LEFT = "ipad_left";
    static constexpr const char* LAYOUT_RIGHT = "ipad_right";

    NarrativeDialog(std::function<void()> nextHandler, std::function<void()> skipHandler);
    ~NarrativeDialog() override;

    void showMessage(const NarrativeMessage& message, std::function<void()> callback = nullptr);
    void hideMessage(std::function<void()> callback = nullptr);
    // Closes the dialog.
    void complete();
    void destroy() override;

    CharacterView* characterView() const { return character_.get(); }
    MessageView* messageView() const { return message_.get(); }
    const std::string& layout() const { return layout_; }

protected:
    void scaleMainMovieClip(double gameWidth, double gameHeight) override;
    void calculateMainMCPosition(const display::Rectangle& area, double gameWidth, double gameHeight) override;

private:
    std::function<void()> next_, skip_;
    std::unique_ptr<CharacterView> character_;
    std::unique_ptr<MessageView> message_;
    std::string layout_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    bool completed_ = false;
};

}  // namespace game
