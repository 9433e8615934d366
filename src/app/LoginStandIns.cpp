#include "app/LoginStandIns.h"

#include <cmath>


namespace game {

std::unique_ptr<StandInSale> StandInSaleControllerFactory::createSale(const runtime::Json& saleData) {
    if (!saleData.is_object()) return nullptr;
    const auto type = saleData.find("type");
    if (type == saleData.end() || !type->is_string()) return nullptr;
    const std::string& name = type->get_ref<const std::string&>();
    for (const char* known : {"UsualSale", "NonPayingSale", "LuckyCardSale", "StarterPackSale", "FlashSale"})
        if (name == known) return std::make_unique<StandInSale>(name, saleData);
    return nullptr;
}

void StandInLivesAnnouncementController::update() {
    conversionReward_.reset();
    for (const auto& reward : rewards_.rewards()) {
        if (!reward.is_object() || reward.value("type", runtime::Json()) != CONVERSION_REWARD) continue;
        const auto taken = reward.find("taken");
        if (taken != reward.end() && ((taken->is_boolean() && taken->get<bool>()) ||
                                      (taken->is_number() && taken->get<double>() != 0)))
            continue;
        conversionReward_ = reward;
        return;
    }
}

}  // namespace game
