#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "model/LevelId.h"
#include "model/Product.h"

namespace game {

// One purchase attempt. The buyer posts it with "LayerManagerNotifications_showPayment";
// the payment carries the same object through its success or failure notifications,
// so a buyer knows its own outcome by identity or by product.
struct PaymentDescription {
    std::shared_ptr<const Product> product;  // what is bought
    std::string layer;                       // the short class name of the layer shown at the start
    std::string dialog;                      // the top dialog's, or empty
    std::optional<LevelId> levelId;          // the selected level, when bought in or before a round
    int32_t startTime = 0;                   // ms since the run began, at the start
    int32_t decisionMadeTime = 0;            // ms since the run began, when the player confirmed
    std::string fromPlace;                   // what the shop was opened for, or empty

    // The stored record: `product` (the product's record), `layer`, `dialog`,
    // `startTime`, `decisionMadeTime`, `fromPlace`, and with a level `level`
    // (its number) and `island`.
    runtime::Json toObject() const;
    // Rebuilds a description from such a record (a level as an ordinary one);
    // none when the product's record does not read.
    static std::optional<PaymentDescription> fromObject(const runtime::Json& record);
};

}  // namespace game
