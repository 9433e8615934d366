#pragma once

#include <string>

namespace game {

// The kinds of sale the server hands out, by their record's `type`.
struct SaleType {
    static constexpr const char* USUAL_SALE = "UsualSale";
    static constexpr const char* NON_PAYING_SALE = "NonPayingSale";
    static constexpr const char* LUCKY_CARD = "LuckyCardSale";
    static constexpr const char* STARTER_PACK = "StarterPackSale";
    static constexpr const char* FLASH_SALE = "FlashSale";

    static bool isKnown(const std::string& type) {
        return type == USUAL_SALE || type == NON_PAYING_SALE || type == LUCKY_CARD || type == STARTER_PACK ||
               type == FLASH_SALE;
    }
};

// Whatever shows the running sale's countdown.
class ITimerView {
public:
    virtual ~ITimerView() = default;
    virtual void updateTime(const std::string& text) = 0;
};

}  // namespace game
