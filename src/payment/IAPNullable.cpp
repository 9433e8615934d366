/*
 * Simulates a store in memory, with one-shot timers standing in for the delay of a real one. A
 * purchase is added to the owned list and, when there is a save, written there before the buyer's
 * handlers run; it stays until it is removed by product and receipt. The same list feeds the
 * restore event after init. Every timer callback uses this object, so the ids of waiting timers
 * are tracked and cleared on destruction.
 */
#include "payment/IAPNullable.h"

#include <algorithm>

#include "backend/mobile/emulator/SimulatedStoreReceipt.h"
#include "core/logger/Log.h"
#include "core/save/SaveBatch.h"

namespace game {

namespace {
constexpr const char* SOURCE = "IAPNullable";
}

// Built once, at the first call, and shared by all stores; purchases are checked against its keys,
// which carry the product prefix.
const runtime::Json& IAPNullable::priceTable() {
    static const runtime::Json table = [] {
        runtime::Json t = runtime::Json::object();
        // Pairs names and values by position, so values must be at least as long as names:
        // "coins_5100" is second and takes the second price, 5.
        const auto put = [&t](const std::vector<const char*>& names, const std::vector<double>& values) {
            for (std::size_t i = 0; i < names.size(); ++i)
                t[std::string(PRODUCT_PREFIX) + names[i]] = {{"value", values[i]},
                                                              {"price_currency_code", "USD"},
                                                              {"price_locale", "US"},
                                                              {"title", names[i]},
                                                              {"description", ""}};
        };
        const std::vector<double> six{1, 5, 10, 20, 40, 100};
        put({"coins_1000", "coins_5100", "coins_11000", "coins_22600", "coins_49000", "coins_135000"}, six);
        put({"coins_2000_lc_x2_sale", "coins_10200_lc_x2_sale", "coins_22000_lc_x2_sale", "coins_45200_lc_x2_sale",
             "coins_98000_lc_x2_sale", "coins_270000_lc_x2_sale"},
            six);
        put({"coins_3000_lc_x3_sale", "coins_15300_lc_x3_sale", "coins_33000_lc_x3_sale", "coins_67800_lc_x3_sale",
             "coins_147000_lc_x3_sale", "coins_405000_lc_x3_sale"},
            six);
        put({"coins_5100_npu_sale_40_off", "coins_5100_npu_sale_60_off", "coins_5100_npu_sale_80_off",
             "coins_11000_npu_sale_90_off"},
            {3, 2, 1, 1});
        put({"sp_sale", "flash_sale", "coins_9000_fs_sale_90_off"}, {1, 1, 1});
        return t;
    }();
    return table;
}

// Loads the owned purchases at construction, so that init can restore them. Entries past MAX_OWNED
// are dropped in stored order, and only the two known fields are copied.
IAPNullable::IAPNullable(runtime::Timers& timers, ISaveManager* save) : timers_(timers), save_(save) {
    if (!save_) return;
    // What a damaged or foreign record holds is dropped: only well-formed purchases are kept.
    if (const auto stored = save_->read(SAVE_KEY); stored && stored->is_array())
        for (const auto& p : *stored)
            if (owned_.size() < MAX_OWNED && p.is_object() && p.contains("productId") && p["productId"].is_string() &&
                p.contains("receipt") && p["receipt"].is_string())
                owned_.push_back({{"productId", p["productId"]}, {"receipt", p["receipt"]}});
}

IAPNullable::~IAPNullable() {
    // The callbacks capture this object, so none may fire after it is gone.
    for (runtime::TimerId id : pending_) timers_.clear(id);
}

// One counter serves all four handler maps, and ids start at 1. Ids only grow, so walking a map by
// key gives the order of subscription. A null handler still gets an id but is not stored, and
// erasing that id later does nothing.
IIAP::HandlerId IAPNullable::add(Handlers& handlers, Handler handler) {
    const HandlerId id = ++next_;
    if (handler) handlers.emplace(id, std::move(handler));
    return id;
}

// Takes a pointer to the handler map rather than a copy, so the subscribers are those present when
// the timer fires, not when the call was made.
void IAPNullable::later(Handlers IAPNullable::*handlers, IAPEvent event) {
    // The timer's id is known only once setTimeout returns, after the lambda has been built. The
    // shared cell lets the callback read it later and take itself off the pending list.
    auto id = std::make_shared<runtime::TimerId>(0);
    *id = timers_.setTimeout(
        [this, handlers, event = std::move(event), id] {
            pending_.erase(std::remove(pending_.begin(), pending_.end(), *id), pending_.end());
            // A handler may unsubscribe others: the handlers of this moment, by id.
            std::vector<HandlerId> ids;
            for (const auto& [key, h] : this->*handlers) ids.push_back(key);
            for (HandlerId key : ids) {
                // Looked up afresh each time, so a handler removed by an earlier one in this round
                // is skipped.
                auto it = (this->*handlers).find(key);
                if (it != (this->*handlers).end()) {
                    // The copy keeps the function alive if the handler unsubscribes itself while
                    // running.
                    Handler h = it->second;
                    h(event);
                }
            }
        },
        ANSWER_DELAY_MS);
    pending_.push_back(*id);
}

// Sets two timers with the same delay, the init answer first and the restore second. With nothing
// owned, no restore event is sent.
void IAPNullable::init(const std::optional<std::string>&, bool) {
    later(&IAPNullable::init_, {IAPEvent::INIT_SUCCESSFUL, std::nullopt});
    // The restore is read when it is told, so a purchase consumed meanwhile is not restored.
    auto id = std::make_shared<runtime::TimerId>(0);
    *id = timers_.setTimeout(
        [this, id] {
            pending_.erase(std::remove(pending_.begin(), pending_.end(), *id), pending_.end());
            if (owned_.empty()) return;
            const IAPEvent event{IAPEvent::RESTORE_INFO_RECEIVED, runtime::Json{{"purchases", owned_}}.dump()};
            // Handlers run from a copy of the map, so they may subscribe or unsubscribe freely;
            // one removed during the round is still called this time.
            Handlers handlers = restore_;
            for (auto& [key, h] : handlers) h(event);
        },
        ANSWER_DELAY_MS);
    pending_.push_back(*id);
}

void IAPNullable::getProductsInfo(const std::vector<std::string>&, const std::vector<std::string>&) {
    later(&IAPNullable::productInfo_,
          {IAPEvent::PRODUCT_INFO_RECEIVED, runtime::Json{{"details", priceTable()}}.dump()});
}

// Nothing is decided until the timer fires: the product check, the receipt and the owned list all
// belong to that moment.
void IAPNullable::makePurchase(const std::string& productId) {
    auto id = std::make_shared<runtime::TimerId>(0);
    *id = timers_.setTimeout(
        [this, productId, id] {
            pending_.erase(std::remove(pending_.begin(), pending_.end(), *id), pending_.end());
            // Starts as an error and is replaced only once the sale is recorded. A full owned list
            // ends in this error too, even for a known product.
            IAPEvent event{IAPEvent::PURCHASE_ERROR, std::nullopt};
            if (priceTable().contains(productId) && owned_.size() < MAX_OWNED) {
                const SimulatedStoreReceipt sold = SimulatedStoreReceipt::issue(productId);
                const std::string receipt = sold.text();
                owned_.push_back({{"productId", productId}, {"receipt", receipt}});
                // The sale and the owned purchase reach the disk together,
                // before the success is told.
                if (save_) {
                    SaveBatch batch(*save_);
                    SimulatedStoreReceipt::recordSale(*save_, sold);
                    saveOwned();
                    batch.commit();
                }
                event = {IAPEvent::PURCHASE_SUCCESSFUL, runtime::Json{{"productId", productId}, {"receipt", receipt}}.dump()};
            } else {
                Log::w(SOURCE, "no such product in the store: " + productId);
            }
            Handlers handlers = purchase_;
            for (auto& [key, h] : handlers) h(event);
        },
        ANSWER_DELAY_MS);
    pending_.push_back(*id);
}

void IAPNullable::removePurchaseFromQueue(const std::string& productId, const std::string& receipt) {
    const auto before = owned_.size();
    // Both fields must match, so another purchase of the same product with a different receipt
    // stays owned.
    owned_.erase(std::remove_if(owned_.begin(), owned_.end(),
                                [&](const runtime::Json& p) {
                                    return p["productId"] == productId && p["receipt"] == receipt;
                                }),
                 owned_.end());
    // An unknown pair changes nothing and costs no write.
    if (owned_.size() != before) saveOwned();
}

void IAPNullable::saveOwned() {
    if (save_) save_->write(SAVE_KEY, owned_);
}

}  // namespace game
