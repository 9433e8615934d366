#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace game {

// One answer of a store: its type and, where it carries something, JSON text.
struct IAPEvent {
    static constexpr const char* INIT_SUCCESSFUL = "INIT_SUCCESSFUL";
    static constexpr const char* INIT_ERROR = "INIT_ERROR";
    static constexpr const char* PRODUCT_INFO_RECEIVED = "PRODUCT_INFO_RECEIVED";
    static constexpr const char* PRODUCT_INFO_ERROR = "PRODUCT_INFO_ERROR";
    static constexpr const char* PURCHASE_SUCCESSFUL = "PURCHASE_SUCCESSFUL";
    static constexpr const char* PURCHASE_ERROR = "PURCHASE_ERROR";
    static constexpr const char* RESTORE_INFO_RECEIVED = "RESTORE_INFO_RECEIVED";

    std::string type;
    std::optional<std::string> data;
};

// The contract with an app store. Answers come later, as events, to every
// handler subscribed for their kind; a subscription is named by the id it
// returned, which the matching unsubscribe takes.
class IIAP {
public:
    using Handler = std::function<void(const IAPEvent&)>;
    using HandlerId = uint64_t;

    virtual ~IIAP() = default;
    virtual void init(const std::optional<std::string>& storeKey = std::nullopt, bool debug = false) = 0;
    virtual void getProductsInfo(const std::vector<std::string>& productIds,
                                 const std::vector<std::string>& subscriptionIds) = 0;
    virtual void makePurchase(const std::string& productId) = 0;
    // Consumes a finished purchase (the receipt as the store gave it).
    virtual void removePurchaseFromQueue(const std::string& productId, const std::string& receipt) = 0;
    virtual HandlerId subscribePurchaseFinished(Handler handler) = 0;
    virtual HandlerId subscribeProductInfo(Handler handler) = 0;
    virtual void unsubscribeInit(HandlerId id) = 0;
    virtual HandlerId subscribeInit(Handler handler) = 0;
    virtual void unsubscribeRestore(HandlerId id) = 0;
    virtual HandlerId subscribeRestore(Handler handler) = 0;
};

}  // namespace game
