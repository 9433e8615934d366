#pragma once

#include <functional>

#include "dialogs/info/BaseInfoDialog.h"

namespace game {

// The yes/no dialog of the kit. An answer closes the dialog and then calls its
// callback (a missing one is skipped); a tap on the shadow answers no. It has
// no close button, so the back key leaves it open.
class QuestionDialog : public BaseInfoDialog {
public:
    using Callback = std::function<void()>;

    // With `negative` yes is red and no green; `withCham` picks the kind with the chameleon.
    QuestionDialog(const std::string& title, const std::string& description, bool negative = false,
                   Callback confirmCallback = {}, Callback cancelCallback = {}, bool withCham = false);

    GameButton* yesButton() const { return yes_.get(); }
    GameButton* noButton() const { return no_.get(); }
    void destroy() override;

protected:
    void setConfirmLabel(const std::string& text);
    void setCancelLabel(const std::string& text);
    virtual void onYesClicked();
    virtual void onNoClicked();
    // A tap on the shadow answers "no"; the back key leaves the question open.
    void onCloseRequested(CloseRoute route) override {
        if (route == CloseRoute::Shadow) onNoClicked();
    }

private:
    void answer(Callback& callback);
    Callback confirm_, cancel_;
    std::shared_ptr<GameButton> yes_, no_;
    bool answered_ = false;
};

// The question whether to leave: yes (red) leaves, no (green) stays. The back
// key answers no.
class ExitGameDialog : public QuestionDialog {
public:
    explicit ExitGameDialog(Callback confirmCallback);

protected:
    void onCloseRequested(CloseRoute) override { onNoClicked(); }
};

}  // namespace game
