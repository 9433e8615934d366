#pragma once

#include <memory>
#include <stdexcept>
#include <string>

#include "core/notifications/AppNotifications.h"
#include "model/PaymentDescription.h"
#include "model/Product.h"

namespace game::testing {

// A purchase attempt of a store product whose id and store code are `code`.
inline PaymentDescriptionPtr paymentOf(const std::string& code, double price) {
    std::string error;
    auto product = Product::fromRecord(
        runtime::Json{{"id", code}, {"code", code}, {"price", {{"value", price}, {"currency", "USD"}}}}, error);
    if (!product) throw std::runtime_error("test product: " + error);
    auto payment = std::make_shared<PaymentDescription>();
    payment->product = std::make_shared<const Product>(*product);
    return payment;
}

}  // namespace game::testing
