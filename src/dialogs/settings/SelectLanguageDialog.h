#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/localization/VLocale.h"
#include "dialogs/info/BaseInfoDialog.h"

namespace game {

// The language choice over the settings dialog: one button per language of
// the game's string table ("btn_<index>" of the kit's "lang_select" content),
// each with the language's flag and name. A choice closes the dialog and then
// posts "CommonHUDNotifications_LANGUAGE_SWITCH" with the locale; every open
// localised component re-applies its texts.
class SelectLanguageDialog : public BaseInfoDialog {
public:
    struct Option {
        const VLocale* locale;
        std::string name;  // the locale's own name unless given
    };
    // The languages offered, built once for the run.
    static const std::vector<Option>& OPTIONS();

    SelectLanguageDialog();

    // The button of the option at that index (null past the art's buttons).
    GameButton* optionButton(std::size_t index) const;
    void destroy() override;

private:
    void choose(const VLocale* locale);
    std::vector<std::shared_ptr<GameButton>> buttons_;
    bool chosen_ = false;
};

}  // namespace game
