#include "dialogs/settings/SelectLanguageDialog.h"

#include "core/localization/Localization.h"
#include "core/notifications/AppNotifications.h"
#include "core/notifications/NotificationCenter.h"
#include "dialogs/utils/ClipHelpers.h"

namespace game {

const std::vector<SelectLanguageDialog::Option>& SelectLanguageDialog::OPTIONS() {
    // The string table holds English and Russian.
    static const std::vector<Option> options{{&VLocale::EN, VLocale::EN.name()}, {&VLocale::RU, VLocale::RU.name()}};
    return options;
}

SelectLanguageDialog::SelectLanguageDialog()
    : BaseInfoDialog(SELECT_LANGUAGE, loc("select_language_dialog_title"), true) {
    const auto& options = OPTIONS();
    for (std::size_t i = 0;; ++i) {
        auto clip = childClip(content(), "btn_" + std::to_string(i));
        if (!clip) break;
        if (i >= options.size()) {
            clip->setVisible(false);
            continue;
        }
        const Option& option = options[i];
        auto button = makeButton("btn_" + std::to_string(i), [this, locale = option.locale] { choose(locale); });
        button->setLabel("label", option.name);
        if (auto* inner = dynamic_cast<anim::MovieClip*>(button->content()))
            if (anim::MovieClip* flag = ArtContract::clip(inner, "flag")) {
                for (const auto& s : flag->getSequences())
                    if (s.id == option.locale->code()) flag->gotoAndStop(s.id);
            }
        buttons_.push_back(std::move(button));
    }
}

GameButton* SelectLanguageDialog::optionButton(std::size_t index) const {
    return index < buttons_.size() ? buttons_[index].get() : nullptr;
}

void SelectLanguageDialog::choose(const VLocale* locale) {
    if (chosen_ || isDestroyed()) return;
    chosen_ = true;
    closeAction();
    NotificationCenter::post(CommonHUDNotifications::LANGUAGE_SWITCH, locale);
}

void SelectLanguageDialog::destroy() {
    buttons_.clear();
    BaseInfoDialog::destroy();
}

}  // namespace game
