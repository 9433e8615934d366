/*
 * Sends the market commands and turns each answer into products, a purchase verdict or raw data. A
 * call wraps its event and data in a handler made by `start`; `call` sends them through the base
 * class, and the answer is checked for an error, parsed and handed to the callback. An error is
 * only logged, so the callback still runs with whatever the parser could read. The lambdas hold
 * the proxy by a raw pointer, so it must outlive its waiting requests. No `onSwallowed` is passed,
 * so an answer the facade keeps never reaches the callback.
 */
#include "backend/proxies/BackendMarketProxy.h"

#include "backend/message/BackendProtocol.h"
#include "backend/proxies/RequestHandler.h"
#include "core/logger/Log.h"

namespace game {

namespace {

constexpr const char* SOURCE = "game::BackendMarketProxy";

// A record that `fromRecord` refuses becomes nullopt plus a warning with the reason, so one bad
// record cannot fail a whole list.
std::optional<Product> productOf(const runtime::Json& record) {
    std::string error;
    auto product = Product::fromRecord(record, error);
    if (!product) Log::w(SOURCE, "a product is left out: " + error);
    return product;
}

}  // namespace

std::vector<Product> BackendMarketProxy::parseProducts(const BackendResponse& response) {
    std::vector<Product> products;
    // Data that is not an array gives the same empty list as an empty array.
    if (!response.data().is_array()) return products;
    // The answer's order is kept: of three records with an unreadable second one, the first and
    // third are returned.
    for (const auto& record : response.data())
        if (auto product = productOf(record)) products.push_back(std::move(*product));
    return products;
}

std::optional<Product> BackendMarketProxy::parseProductByCode(const BackendResponse& response) {
    // An answer without data gives nullopt quietly; only a record that is there but unreadable
    // logs a warning.
    if (!response.hasData()) return std::nullopt;
    return productOf(response.data());
}

std::optional<Product> BackendMarketProxy::parseWildCardProduct(const BackendResponse& response) {
    const runtime::Json& data = response.data();
    // `front()` on an empty array is undefined, so the empty check comes first. Only the first
    // record is tried: when it is unreadable, a second one is not used instead.
    if (!data.is_array() || data.empty()) return std::nullopt;
    return productOf(data.front());
}

BackendMarketProxy::PurchaseCheck BackendMarketProxy::parsePurchaseCheck(const BackendResponse& response,
                                                                         const runtime::Json& sent) {
    PurchaseCheck check;
    const runtime::Json& data = response.data();
    // `contains` must come before `[]`, which may not be used on a const object with a missing
    // key. Only a JSON `true` counts; 1 or "true" leaves the flag false.
    check.purchaseMade = data.is_object() && data.contains("purchase_made") && data["purchase_made"] == true;
    // At most one of the two flags is set: when the answer has both as true, `purchaseMade` wins.
    check.receiptSpent = !check.purchaseMade && data.is_object() && data.contains("receipt_spent") &&
                         data["receipt_spent"] == true;
    // The check that was sent: the answer's own request when it names one.
    check.transactionData = response.request() ? response.request()->data() : sent;
    // Read from the `transactionData` set just above; without a `productId` there, the field stays
    // null.
    if (check.transactionData.is_object() && check.transactionData.contains("productId"))
        check.productId = check.transactionData["productId"];
    return check;
}

namespace {

// Makes the request handler of one call over the proxy's send, with the
// callback added, and starts it.
template <typename Result, typename Send>
std::shared_ptr<RequestHandler<Result>> start(Send send, const char* event, runtime::Json data,
                                              typename RequestHandler<Result>::Parser parser,
                                              typename RequestHandler<Result>::Callback callback) {
    auto handler = std::make_shared<RequestHandler<Result>>(
        [send](const runtime::Json& params, typename RequestHandler<Result>::OnResponse onResponse) {
            // Unpacks the {event, data} record that is given to the handler as its params below.
            send(params["event"].get<std::string>(), params["data"], std::move(onResponse));
        },
        std::move(parser), runtime::Json{{"event", event}, {"data", std::move(data)}});
    // Added before the send, since `addCallback` throws once the answer has come. The handler is
    // returned unsent, so a caller can still set it up; its `call()` does the sending.
    handler->addCallback(std::move(callback));
    return handler;
}

}  // namespace

void BackendMarketProxy::requestProducts(const std::vector<std::string>& ids, ProductsCallback callback) {
    // `send` is protected, so the free function `start` can reach it only through a lambda made
    // inside a member.
    auto sender = [this](const std::string& e, const runtime::Json& d, BackendProxyEvent::Callback c) { send(e, d, std::move(c)); };
    // The returned pointer is a temporary; after `call()` the handler lives on in the response
    // callback passed to `send`.
    start<std::vector<Product>>(sender, BackendProtocol::MARKET_GET_PRODUCTS, {{"ids", ids}},
                                [this](const BackendResponse& r) {
                                    checkResponseError(r);
                                    return parseProducts(r);
                                },
                                std::move(callback))
        ->call();
}

void BackendMarketProxy::requestProductByCode(const std::string& code, ProductCallback callback) {
    auto sender = [this](const std::string& e, const runtime::Json& d, BackendProxyEvent::Callback c) { send(e, d, std::move(c)); };
    start<std::optional<Product>>(sender, BackendProtocol::MARKET_PRODUCT_BY_CODE, {{"code", code}},
                                  [this](const BackendResponse& r) {
                                      checkResponseError(r);
                                      return parseProductByCode(r);
                                  },
                                  std::move(callback))
        ->call();
}

void BackendMarketProxy::requestWildCardProduct(ProductCallback callback) {
    auto sender = [this](const std::string& e, const runtime::Json& d, BackendProxyEvent::Callback c) { send(e, d, std::move(c)); };
    // The command has no parameters, so its data is null.
    start<std::optional<Product>>(sender, BackendProtocol::MARKET_WILD_CARD, nullptr,
                                  [this](const BackendResponse& r) {
                                      checkResponseError(r);
                                      return parseWildCardProduct(r);
                                  },
                                  std::move(callback))
        ->call();
}

void BackendMarketProxy::requestPurchaseMadeCheck(const runtime::Json& paymentData, const Product& product,
                                                  uint32_t maxCheckAttempts, CheckCallback callback) {
    // A missing locale or receipt is sent as null, so all six keys are present in every check.
    runtime::Json data{{"productId", product.id()},
                       {"code", product.code()},
                       {"price", product.price().amount()},
                       {"priceLocale", product.price().locale() ? runtime::Json(*product.price().locale()) : runtime::Json()},
                       {"currency", product.price().currency()},
                       {"receipt", paymentData.is_object() && paymentData.contains("receipt") ? paymentData["receipt"]
                                                                                              : runtime::Json()}};
    auto sender = [this](const std::string& e, const runtime::Json& d, BackendProxyEvent::Callback c) { send(e, d, std::move(c)); };
    // `data` is copied into the parser too, as the fallback when the answer names no request: a
    // check sent for product "p1" then still reports "p1" as its `productId`.
    auto handler = start<PurchaseCheck>(
        sender, BackendProtocol::MARKET_CHECK, data,
        [this, data](const BackendResponse& r) {
            checkResponseError(r);
            return parsePurchaseCheck(r, data);
        },
        std::move(callback));
    handler->setMaxAttempts(maxCheckAttempts);
    handler->setAttemptInterval(CHECK_ATTEMPT_INTERVAL_MS);
    handler->call();
}

void BackendMarketProxy::requestActivateSale(const std::string& saleType, DataCallback callback) {
    auto sender = [this](const std::string& e, const runtime::Json& d, BackendProxyEvent::Callback c) { send(e, d, std::move(c)); };
    // The answer's data goes to the callback unparsed.
    start<runtime::Json>(sender, BackendProtocol::MARKET_ACTIVATE_SALE, {{"type", saleType}},
                         [this](const BackendResponse& r) {
                             checkResponseError(r);
                             return r.data();
                         },
                         std::move(callback))
        ->call();
}

}  // namespace game
