#include "app/TotemController.h"

#include "core/save/ClientValuesStorage.h"
#include "core/logger/Log.h"
#include "configuration/Constants.h"

namespace game {

void TotemController::update(const runtime::Json& totem) {
    levelId_.reset();
    if (!totem.is_object()) return;
    // A whole number of the level's range; one outside it names no level of the
    // map, so there is no totem rather than a wrapped one.
    const auto numberOf = [&](const char* key) -> std::optional<uint32_t> {
        auto it = totem.find(key);
        if (it == totem.end() || !it->is_number_integer()) return std::nullopt;
        const bool inRange = it->is_number_unsigned() ? it->get<uint64_t>() <= 4294967295u
                                                      : it->get<int64_t>() >= 0 && it->get<int64_t>() <= 4294967295;
        if (!inRange) {
            Log::w("TotemController", std::string("totem.") + key + ": " + it->dump() + " is out of range, no totem");
            return std::nullopt;
        }
        return uint32_t(it->get<uint64_t>());
    };
    const auto island = numberOf("island");
    const auto level = numberOf("level");
    if (island && level) levelId_ = LevelId(*island, *level);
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
