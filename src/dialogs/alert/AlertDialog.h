#pragma once

#include <functional>
#include <memory>
#include <string>

#include "screen/layers/AbstractDialog.h"
#include "vector/Shape.h"
#include "vector/TextField.h"

namespace game {

// A plain message on the classic display list: a title, the text and a
// continue button (which closes the dialog and then calls the confirm
// callback), and a close button when asked for. It ignores the shadow and the
// back key. It stands in the middle of the 870 x 670 game area.
class AlertDialog : public AbstractDialog {
public:
    AlertDialog(const std::string& title, const std::string& description, std::function<void()> confirmCallback = {},
                bool withCloseButton = false);

    void setConfirmButtonLabel(const std::string& text);
    void show(const display::Rectangle& area, double gameWidth, double gameHeight) override;
    void destroy() override;

    const std::shared_ptr<vector::MovieClip>& view() const { return view_; }
    const std::shared_ptr<vector::TextField>& message() const { return message_; }
    const std::shared_ptr<vector::DisplayObject>& closeButton() const { return close_; }
    const std::shared_ptr<vector::MovieClip>& continueButton() const { return continue_; }
    const std::shared_ptr<vector::Shape>& backdrop() const { return backdrop_; }

protected:
    void redrawShadow(const display::Rectangle& area) override;
    void setTitle(const std::string& text);
    // Closes this dialog; the confirm callback follows.
    virtual void onConfirm();
    void closeThis();

private:
    std::function<void()> confirm_;
    std::shared_ptr<vector::Shape> backdrop_;
    std::shared_ptr<vector::MovieClip> view_;
    std::shared_ptr<vector::TextField> message_;
    std::shared_ptr<vector::DisplayObject> close_;
    std::shared_ptr<vector::MovieClip> continue_;
    bool answered_ = false;
};

// The last dialog of a run: shown through the layer manager's stop-all, its
// button reloads the game. In a browser it asks the hosting page to reload;
// elsewhere the application's reload handler runs.
class ReloadDialog : public AlertDialog {
public:
    explicit ReloadDialog(const std::string& description, const std::string& title = {}, bool withCloseButton = false);

    // What reloads the game where no hosting page does (the desktop restarts its loading).
    static std::function<void()>& reloadHandler();
    // Starts the game again: the hosting page reloads, or else the reload handler runs.
    static void reloadGame();

protected:
    void onConfirm() override;
};

// A title, a text and a progress bar; no button, its owner hides it.
class LoadingProgressDialog : public AbstractDialog {
public:
    LoadingProgressDialog(const std::string& title, const std::string& text);

    // A fraction from 0 to 1, shown unrounded as a percentage.
    void setProgress(double fraction);
    const std::string& progressLabel() const;
    void show(const display::Rectangle& area, double gameWidth, double gameHeight) override;
    void destroy() override;
    const std::shared_ptr<vector::DisplayObject>& bar() const { return bar_; }
    double fullBarScale() const { return fullScale_; }

protected:
    void redrawShadow(const display::Rectangle& area) override;

private:
    std::shared_ptr<vector::Shape> backdrop_;
    std::shared_ptr<vector::MovieClip> view_;
    std::shared_ptr<vector::DisplayObject> bar_;
    std::shared_ptr<vector::TextField> label_;
    double fullScale_ = 1;
};

// The shared showing of the classic dialogs: scaled to the game's height at
// the middle of the area for dialogs, a half-dark backdrop over the game area
// fading in over the clip's running time while the clip plays, then `done`.
void showClassicDialog(AbstractDialog& dialog, vector::MovieClip& clip, vector::Shape& backdrop,
                       const display::Rectangle& area, double gameWidth, double gameHeight, std::function<void()> done);

}  // namespace game
