#include "app/TotemController.h"

#include "common/save/ClientValuesStorage.h"
#include "configuration/Constants.h"

namespace game {

void TotemController::update(const runtime::Json& totem) {
    levelId_.reset();
    if (!totem.is_object()) return;
    const auto island = totem.find("island");
    const auto level = totem.find("level");
    if (island == totem.end() || level == totem.end() || !island->is_number_integer() || !level->is_number_integer() ||
        island->get<int64_t>() < 0 || level->get<int64_t>() < 0)
        return;
    levelId_ = LevelId(island->get<uint32_t>(), level->get<uint32_t>());
}

bool TotemController::isTotemGameAvailable() const {
    return levelId_ && currentLevel_ && currentLevel_() == *levelId_;
}

int TotemController::minTotemAvailableLevel() { return Constants::MIN_TOTEM_AVAILABLE_LEVEL_NUM(); }

bool TotemController::wasDialogAutoShown() const {
    if (!ClientValuesStorage::isInitialized()) return false;
    const auto value = ClientValuesStorage::getValue(WAS_TOTEM_DIALOG_AUTO_SHOWN);
    return value && value->is_boolean() && value->get<bool>();
}

void TotemController::changeStateShownDialog(bool shown) {
    if (ClientValuesStorage::isInitialized()) ClientValuesStorage::setValue(WAS_TOTEM_DIALOG_AUTO_SHOWN, shown);
}

std::shared_ptr<void> TotemController::dialog() {
    if (!dialog_ && dialogFactory_) dialog_ = dialogFactory_();
    return dialog_;
}

}  // namespace game
