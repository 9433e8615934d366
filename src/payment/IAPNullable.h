#pragma once

#include <map>
#include <string>
#include <vector>

#include "core/save/ISaveManager.h"
#include "payment/IIAP.h"
#include "runtime/Json.h"
#include "runtime/Timers.h"

namespace game {

// The simulated store of the builds without an app store. Every answer comes
// 400 ms after its call, from a one-shot timer on the given clock's timers,
// and goes to every subscriber of its kind in the order of subscription:
// - `init`: "INIT_SUCCESSFUL", then, as a store does once it is up, the
//   purchases it still owns (paid and not consumed) as "RESTORE_INFO_RECEIVED";
// - `getProductsInfo`: "PRODUCT_INFO_RECEIVED" with the whole price table under `details`;
// - `makePurchase`: "PURCHASE_SUCCESSFUL" with `productId` and a receipt of
//   its own (`SimulatedStoreReceipt`) for a product of the table, and
//   "PURCHASE_ERROR" for any other id.
// A purchase is owned from its success until `removePurchaseFromQueue`; the
// owned list is kept in the local save, when one is given, before the
// success is told, so a purchase paid just before the program was killed
// comes back at the next start.
class IAPNullable final : public IIAP {
public:
    static constexpr int64_t ANSWER_DELAY_MS = 400;
    static constexpr const char* PRODUCT_PREFIX = "com.vemoro.velkaro.";
    static constexpr const char* SAVE_KEY = "simulated_store_purchases";
    static constexpr std::size_t MAX_OWNED = 256;

    explicit IAPNullable(runtime::Timers& timers, ISaveManager* save = nullptr);
    ~IAPNullable() override;

    // Each store product id to {value, price_currency_code, price_locale, title, description}.
    static const runtime::Json& priceTable();

    void init(const std::optional<std::string>& storeKey = std::nullopt, bool debug = false) override;
    void getProductsInfo(const std::vector<std::string>& productIds,
                         const std::vector<std::string>& subscriptionIds) override;
    void makePurchase(const std::string& productId) override;
    void removePurchaseFromQueue(const std::string& productId, const std::string& receipt) override;
    HandlerId subscribePurchaseFinished(Handler handler) override { return add(purchase_, std::move(handler)); }
    HandlerId subscribeProductInfo(Handler handler) override { return add(productInfo_, std::move(handler)); }
    void unsubscribeInit(HandlerId id) override { init_.erase(id); }
    HandlerId subscribeInit(Handler handler) override { return add(init_, std::move(handler)); }
    void unsubscribeRestore(HandlerId id) override { restore_.erase(id); }
    HandlerId subscribeRestore(Handler handler) override { return add(restore_, std::move(handler)); }

    // The purchases paid and not consumed: [{productId, receipt}].
    const runtime::Json& owned() const { return owned_; }

private:
    using Handlers = std::map<HandlerId, Handler>;
    HandlerId add(Handlers& handlers, Handler handler);
    void later(Handlers IAPNullable::*handlers, IAPEvent event);
    void saveOwned();

    runtime::Timers& timers_;
    ISaveManager* save_;
    Handlers init_, productInfo_, purchase_, restore_;
    HandlerId next_ = 0;
    runtime::Json owned_ = runtime::Json::array();
    std::vector<runtime::TimerId> pending_;
};

}  // namespace game
