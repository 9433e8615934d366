#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "backend/proxies/BaseBackendProxy.h"
#include "model/Product.h"

namespace game {

// The "market" area: store products, the wild-card product, sale activation
// and the server's check of a store purchase. Each call is its own request
// (equal requests at the same time each send a command), ended by its first
// answer. Products the parsers cannot read are left out with a warning.
class BackendMarketProxy : public BaseBackendProxy {
public:
    // The server's verdict on a store purchase: `purchase_made`, the check
    // that was sent and its product id.
    struct PurchaseCheck {
        bool purchaseMade = false;
        // The server had already credited this receipt: not made now, but the
        // store may consume it, so it does not come back at every start.
        bool receiptSpent = false;
        runtime::Json transactionData;
        runtime::Json productId;
    };
    static constexpr uint32_t CHECK_ATTEMPT_INTERVAL_MS = 1000;

    using ProductsCallback = std::function<void(const std::vector<Product>& products)>;
    using ProductCallback = std::function<void(const std::optional<Product>& product)>;
    using CheckCallback = std::function<void(const PurchaseCheck& check)>;
    using DataCallback = std::function<void(const runtime::Json& data)>;

    BackendMarketProxy() : BaseBackendProxy("BackendMarketProxy") {}

    void requestProducts(const std::vector<std::string>& ids, ProductsCallback callback);
    void requestProductByCode(const std::string& code, ProductCallback callback);
    void requestWildCardProduct(ProductCallback callback);
    // `paymentData`: the store's payment record, whose `receipt` is sent.
    void requestPurchaseMadeCheck(const runtime::Json& paymentData, const Product& product, uint32_t maxCheckAttempts,
                                  CheckCallback callback);
    void requestActivateSale(const std::string& saleType, DataCallback callback);

    // The response parsers.
    static std::vector<Product> parseProducts(const BackendResponse& response);
    static std::optional<Product> parseProductByCode(const BackendResponse& response);
    static std::optional<Product> parseWildCardProduct(const BackendResponse& response);
    static PurchaseCheck parsePurchaseCheck(const BackendResponse& response, const runtime::Json& sent);
};

}  // namespace game
