#include "app/LoginStandIns.h"

#include <cmath>

#include "core/notifications/NotificationCenter.h"
#include "social/SocialNotifications.h"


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

}  // namespace game
