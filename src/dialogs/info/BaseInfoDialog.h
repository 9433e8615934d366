#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/destroyer/Destroyer.h"
#include "screen/layers/StarlingDialog.h"
#include "screen/stage3d/GameButton.h"
#include "dialogs/utils/DialogTitleViewHandler.h"

namespace game {

// The small dialogs drawn from the shared clip "InfoDialog": its inner clip
// `view` stands on the frame of the dialog's kind and holds a content child per
// kind ("<kind>_content"), the title with its ornaments and the close button.
// Drawn for 1080 lines, it scales to the game's height, stands in the middle
// of the visible area, and its shadow fades in over the clip's own running time.
class BaseInfoDialog : public StarlingDialog {
public:
    // Frame labels of `view`, one per kind.
    static constexpr const char* QUESTION = "question";
    static constexpr const char* QUESTION_WITH_CHAM = "question_2";
    static constexpr const char* LOADING = "download";
    static constexpr const char* BUY_BOOSTER = "buy_booster";
    static constexpr const char* PURCHASE_CONFIRMATION = "purchase_confirmation";
    static constexpr const char* LUCKY_CARD = "lucky_card";
    static constexpr const char* INFINITE_LIVES = "infinite_lives";
    static constexpr const char* IMAGE = "image";
    static constexpr const char* SELECT_LANGUAGE = "lang_select";
    // Frames of a kit button's content, one per colour.
    static constexpr const char* BTN_GREEN = "green";
    static constexpr const char* BTN_RED = "red";
    static constexpr const char* BTN_BLUE = "blue";
    static constexpr const char* BTN_GREEN_WIDE = "green_2";
    static constexpr const char* CLIP_NAME = "InfoDialog";

    // An empty kind shows the first frame of `view`. A kind the clip lacks
    // throws "Frame label <kind> not found".
    BaseInfoDialog(const std::string& kind, const std::string& title, bool withCloseButton = false);
    ~BaseInfoDialog() override;

    const std::string& kind() const { return kind_; }
    anim::MovieClip* view() const { return view_.get(); }
    anim::MovieClip* content() const;
    DialogTitleViewHandler* titleHandler() const { return title_.get(); }
    GameButton* closeButton() const { return closeButton_.get(); }
    void destroy() override;

    // Paints a kit button in one of the colours above; a wide colour stretches
    // the caption field `label` across the button's plate.
    static void setButtonColor(GameButton& button, const std::string& color);

protected:
    void setTitle(const std::string& text);
    void addShowAnimation(const std::shared_ptr<anim::MovieClip>& clip);

    void scaleMainMovieClip(double gameWidth, double gameHeight) override;
    void calculateMainMCPosition(const display::Rectangle& area, double gameWidth, double gameHeight) override;
    double timeShowShadow() const override;
    void playShowAnimation(std::function<void()> completeCallback) override;

    Destroyer& destroyer() { return destroyer_; }
    // A game button over a part of the content (null when the part is missing).
    std::shared_ptr<GameButton> makeButton(const std::string& path, std::function<void()> onSelect);

private:
    std::string kind_;
    std::shared_ptr<anim::MovieClip> view_;
    std::shared_ptr<GameButton> closeButton_;
    std::shared_ptr<DialogTitleViewHandler> title_;
    std::vector<std::shared_ptr<anim::MovieClip>> showClips_;
    Destroyer destroyer_;
};

}  // namespace game
