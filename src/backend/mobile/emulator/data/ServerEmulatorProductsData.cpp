/*
 * Holds the product list in memory, joins the store's details to it by product code, and answers
 * queries once that join is done. parse() installs a list and starts a details request; fetch()
 * queues a query's answer and starts a request only when none is running. The reply goes to
 * onProductsDataFetched(), which fills in prices, has the old prices derived and then runs the
 * queue. A generation number ties each reply to the list it was asked for. The callbacks capture
 * `this`, so the object must outlive every pending request.
 */
#include "backend/mobile/emulator/data/ServerEmulatorProductsData.h"

#include <algorithm>
#include <cmath>

#include "backend/mobile/emulator/EmulatorEnvironment.h"
#include "backend/mobile/emulator/data/JsonFields.h"
#include "core/configuration/CommonConfig.h"
#include "core/logger/Log.h"
#include "model/market/Currency.h"

namespace game {

namespace {
constexpr const char* SOURCE = "ServerEmulatorProductsData";
// Infinities and NaN fall back as well, which keeps them out of the price arithmetic below.
double numberOr(const runtime::Json& v, double fallback) {
    return v.is_number() && std::isfinite(v.get<double>()) ? v.get<double>() : fallback;
}
}  // namespace

void ServerEmulatorProductsData::parse(const runtime::Json& products) {
    if (!products.is_object()) return;
    products_ = products;
    codes_.clear();
    for (auto& [id, record] : products_.items()) {
        if (!record.is_object()) continue;
        record["id"] = id;
        if (record.contains("count")) {
            // A "count" of 1000 becomes pack.coins 1000, the place where mapOldPrices() reads
            // coins. The new object replaces a "pack" the record already had; a record without
            // "count" keeps its own.
            record["pack"] = {{"coins", record["count"]}, {"infinite_hours", json::member(record, "infinite_hours")}};
            record.erase("count");
            // What else the pack holds (a starter pack's boosters, wild cards) goes into it too:
            // the dialog shows it and the purchase check credits it from here.
            for (const char* part : {"boosters", "wild_cards"})
                if (record.contains(part)) {
                    record["pack"][part] = record[part];
                    record.erase(part);
                }
        }
        const auto code = json::member(record, "code");
        // Each code is asked for once. Products that share a code all receive the same details,
        // since the join looks up by code.
        if (code.is_string() && std::find(codes_.begin(), codes_.end(), code.get<std::string>()) == codes_.end())
            codes_.push_back(code.get<std::string>());
    }
    // Requests still waiting for the details of the old list are not answered
    // from this one: the store is asked again for the new codes.
    fetched_ = false;
    asking_ = false;
    // Raised before the new request goes out: a late reply for the old list then fails the
    // comparison and returns without touching asking_ or the products.
    ++generation_;
    if (environment_.loadProductDetails) {
        // Set before the call, because a loader may answer inside it. Set afterwards, the flag
        // would stay true and later queries would wait for a reply that has already come.
        asking_ = true;
        const unsigned generation = generation_;
        environment_.loadProductDetails(codes_, [this, generation](const runtime::Json& data) {
            if (generation != generation_) return;
            asking_ = false;
            onProductsDataFetched(data);
        });
    }
}

void ServerEmulatorProductsData::fetch(std::function<void()> answer) {
    waiting_.push_back(std::move(answer));
    // With the details already here, the answer runs before fetch() returns; callers must be ready
    // for that.
    if (fetched_) {
        answerWaiting();
        return;
    }
    // The running request's reply will serve this answer along with the rest of the queue.
    if (asking_) return;
    if (!environment_.loadProductDetails) {
        // No store on this device: products are answered without prices.
        onProductsDataFetched(nullptr);
        return;
    }
    asking_ = true;
    // Taken before the wait for a connection, so a parse() during that wait makes this reply
    // stale.
    const unsigned generation = generation_;
    environment_.whenOnline([this, generation] {
        environment_.loadProductDetails(codes_, [this, generation](const runtime::Json& data) {
            if (generation != generation_) return;
            asking_ = false;
            onProductsDataFetched(data);
        });
    });
}

namespace {

// A price of the simulated store (in dollars: one buys the first pack's 1000
// coins) in the money of the network whose page the game runs in: on VK
// 4 votes and on Odnoklassniki 30 OK a thousand coins, the rates the converted
// coins' offer prices by; elsewhere as it is. A VK price names no currency:
// the product takes the word for votes agreeing with its amount.
void inNetworkMoney(double& value, runtime::Json& currency) {
    // The page's network wins; the configured one counts only when the page names none.
    const std::string& page = market::Currency::pageNetwork();
    const std::string network = !page.empty() ? page : CommonConfig::socialNet().value_or("");
    if (network == CommonConfig::VK) {
        // 1.99 becomes floor(7.96) = 7 votes. The null currency makes the caller drop the
        // product's "currency" field.
        value = std::floor(value * 4);
        currency = nullptr;
    } else if (network == CommonConfig::OK) {
        // 1.99 becomes floor(59.7) = 59.
        value = std::floor(value * 30);
        currency = "\xD0\x9E\xD0\x9A";  // "ОК" in Cyrillic, as the network writes it
    }
}

}  // namespace

// A reply that is not an object, such as the null passed when there is no store, still completes
// the fetch: the products keep the prices they have and the waiting queries are answered.
void ServerEmulatorProductsData::onProductsDataFetched(const runtime::Json& data) {
    if (data.is_object()) {
        const auto details = json::member(data, "details");
        for (auto& [id, record] : products_.items()) {
            if (!record.is_object() || record.empty()) {
                Log::w(SOURCE, "Server product info error. empty product");
                continue;
            }
            const auto code = json::member(record, "code");
            if (!code.is_string()) {
                Log::w(SOURCE, "Server product info error. no product code");
                continue;
            }
            const auto detail = json::member(details, code.get<std::string>().c_str());
            if (!detail.is_object()) {
                Log::w(SOURCE, "Store product info error. Non info by code:" + code.get<std::string>());
                continue;
            }
            // The Android store gives millionths, so 1990000 is 1.99; elsewhere the value is taken
            // as it is. A missing amount gives a price of 0.
            double value = environment_.androidStore
                               ? numberOr(json::member(detail, "price_amount_micros"), 0) / 1'000'000.0
                               : numberOr(json::member(detail, "value"), 0);
            runtime::Json currency = json::member(detail, "price_currency_code");
            inNetworkMoney(value, currency);
            record["price"] = {{"value", value}, {"price_locale", json::member(detail, "price_locale")}};
            // Without the erase, a currency sent with the product list would stay beside a price
            // that has none.
            if (currency.is_null()) {
                record.erase("currency");
            } else {
                record["currency"] = currency;
                record["price"]["currency"] = currency;
            }
            Log::app("[Products Data]", code.get<std::string>() + ": " + runtime::Json(value).dump() + " " +
                                            json::textOr(currency));
            // These three replace whatever the product list itself sent under the same names.
            record["name"] = json::member(detail, "title");
            record["description"] = json::member(detail, "description");
            record["attributes"] = json::member(detail, "attributes");
        }
    } else {
        Log::w(SOURCE, "products info error! ids: " + runtime::Json(codes_).dump());
    }
    // Set before the queue runs, so that an answer which asks for another product is served at
    // once instead of starting a new request. Old prices come before the answers because those
    // copy the products.
    fetched_ = true;
    mapOldPrices();
    answerWaiting();
}

// Handles three cases: an old product at another price gives an old price and a discount, an old
// product at the same price gives a coin bonus, and a product with only a discount has its old
// price worked back from it. The loop never writes "price", so the order of the products does not
// matter.
void ServerEmulatorProductsData::mapOldPrices() {
    for (auto& [id, record] : products_.items()) {
        if (!record.is_object()) continue;
        const auto price = json::member(record, "price");
        if (!price.is_object() || !price.contains("value")) {
            Log::w(SOURCE, "Map products error. No price in: " + json::textOr(json::member(record, "code")));
            continue;
        }
        const double value = numberOr(price["value"], 0);
        const auto oldId = json::member(record, "old_id");
        if (!oldId.is_null()) {
            // A numeric old_id of 7 is looked up under the key "7".
            const std::string key = oldId.is_string() ? oldId.get<std::string>() : oldId.dump();
            const auto old = json::member(products_, key.c_str());
            const auto oldPrice = json::member(old, "price");
            if (!old.is_object() || !oldPrice.is_object() || !oldPrice.contains("value")) {
                Log::w(SOURCE, "old product not found! " + key);
                continue;
            }
            const double oldValue = numberOr(oldPrice["value"], 0);
            // A price of 3 against an old 4 gives 100 * (1 - 3/4) = 25 percent; a dearer product
            // gets a negative figure. A percentage the list already carries is kept.
            if (oldValue != value) {
                record["old_price"] = oldPrice;
                // A divisor of 0 leaves the percentage out.
                if (!record.contains("discount_percent") && oldValue != 0)
                    record["discount_percent"] = 100.0 * (1.0 - value / oldValue);
            } else {
                const auto oldCount = json::member(record, "old_count");
                // A non-zero old_count from the list stands, and no bonus is computed beside it.
                // Otherwise 1500 coins against 1000 at the same price give a bonus of 50 percent.
                if (oldCount.is_number() && oldCount.get<double>() != 0) continue;
                const double coins = numberOr(json::member(json::member(record, "pack"), "coins"), 0);
                const double oldCoins = numberOr(json::member(json::member(old, "pack"), "coins"), 0);
                if (!record.contains("old_count")) record["old_count"] = oldCoins;
                if (!record.contains("bonus_percent") && oldCoins != 0)
                    record["bonus_percent"] = 100.0 * (coins / oldCoins - 1.0);
            }
        } else if (const double discount = numberOr(json::member(record, "discount_percent"), 0);
                   discount != 0 && discount != 100) {
            // Rounded down to hundredths: 1.99 at 30 percent off is 1.99 / 0.7 = 2.8428..., stored
            // as 2.84. The condition above shuts out 100 percent, which would divide by zero.
            const double old = std::floor(value / (1.0 - discount / 100.0) * 100.0) / 100.0;
            record["old_price"] = {{"value", old}};
            if (price.contains("currency")) record["old_price"]["currency"] = price["currency"];
        }
    }
}

void ServerEmulatorProductsData::answerWaiting() {
    // The queue is moved out first, since an answer may call fetch() and so add to waiting_ while
    // this loop runs.
    auto waiting = std::move(waiting_);
    waiting_.clear();
    for (auto& answer : waiting)
        if (answer) answer();
}

void ServerEmulatorProductsData::getProducts(const runtime::Json& ids, ListCallback callback) {
    if (!ids.is_array() || ids.empty()) {
        if (callback) callback(runtime::Json::array());
        return;
    }
    // The ids are captured by copy: the answer may run long after the caller's array is gone.
    fetch([this, ids, callback = std::move(callback)] {
        runtime::Json out = runtime::Json::array();
        std::string missedPrice, notFound;
        for (const auto& id : ids) {
            const std::string key = id.is_string() ? id.get<std::string>() : id.dump();
            // A copy, so the empty "price" added below goes to the caller only and the held
            // product stays without one. Unknown ids are left out, so the result can be shorter
            // than the request.
            auto product = json::member(products_, key.c_str());
            if (!product.is_object()) {
                notFound = key;
                continue;
            }
            if (!product.contains("price")) {
                product["price"] = runtime::Json::object();
                missedPrice = key;
            }
            out.push_back(std::move(product));
        }
        if (!missedPrice.empty()) Log::w(SOURCE, "missed product store info: " + missedPrice);
        if (!notFound.empty()) Log::w(SOURCE, "product not found: " + notFound);
        if (callback) callback(out);
    });
}

void ServerEmulatorProductsData::getProductByCode(const std::string& code, ProductCallback callback) {
    fetch([this, code, callback = std::move(callback)] {
        // Stays null when no product has the code, and the callback still runs. When several share
        // it, the first in the list's order is returned.
        runtime::Json found;
        for (const auto& [id, record] : products_.items())
            if (json::member(record, "code") == runtime::Json(code)) {
                found = record;
                break;
            }
        if (callback) callback(found);
    });
}

}  // namespace game
