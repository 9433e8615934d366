/*
 * Routes the store's events back to whoever asked, through subscriptions made in the constructor.
 * Requests wait in queue_ until init succeeds, then reach the store. A product answer goes to the
 * shared request, a purchase answer to the open purchase's callback or, with none open, to
 * pending_, where restored purchases also land. The pending list advances by one at each
 * confirmPayment, so whoever takes a transaction must report back before the next is handed out.
 */
#include "payment/MobileIAPManager.h"

#include <stdexcept>

#include "core/logger/Log.h"
#include "runtime/Crypto.h"

namespace game {

namespace {
constexpr const char* SOURCE = "MobileIAPManager";
MobileIAPManager* current = nullptr;

// Only for the log: {"a", "b"} becomes "a,b".
std::string joined(const std::vector<std::string>& ids) {
    std::string out;
    for (const auto& id : ids) out += (out.empty() ? "" : ",") + id;
    return out;
}
}  // namespace

MobileIAPManager::MobileIAPManager(IIAP& store, runtime::Timers& timers, Options options)
    : store_(store), timers_(timers), options_(std::move(options)) {
    if (current) throw std::logic_error("MobileIAPManager is already inited... use getter instance");
    current = this;
    store_.subscribeProductInfo([this](const IAPEvent& e) { onProductInfo(e); });
    store_.subscribePurchaseFinished([this](const IAPEvent& e) { onPurchase(e); });
    initSubscription_ = store_.subscribeInit([this](const IAPEvent& e) { onInit(e); });
    store_.subscribeRestore([this](const IAPEvent& e) { onRestore(e); });
}

MobileIAPManager::~MobileIAPManager() {
    if (purchaseTimer_) timers_.clear(purchaseTimer_);
    if (current == this) current = nullptr;
}

MobileIAPManager& MobileIAPManager::instance() {
    if (!current) throw std::logic_error("MobileIAPManager is not made yet");
    return *current;
}

bool MobileIAPManager::exists() { return current != nullptr; }

void MobileIAPManager::init(InitCallback callback) {
    initCallback_ = std::move(callback);
    store_.init(options_.storeKey, false);
    if (options_.initialisedAtOnce) {
        // The outcome is settled now; the store's own answer is then ignored.
        initSettled_ = true;
        // Set before the queue runs, so a call made from inside a queued one runs directly instead
        // of joining the queue.
        initialised_ = true;
        auto queued = std::move(queue_);
        queue_.clear();
        for (auto& call : queued) call();
        if (initCallback_) initCallback_(true);
    }
}

void MobileIAPManager::onInit(const IAPEvent& event) {
    // One init answer is enough, so the subscription ends here even when the outcome was settled
    // earlier and this answer is ignored.
    store_.unsubscribeInit(initSubscription_);
    if (initSettled_) return;
    initSettled_ = true;
    const bool success = event.type == IAPEvent::INIT_SUCCESSFUL;
    if (success) {
        initialised_ = true;
        auto queued = std::move(queue_);
        queue_.clear();
        for (auto& call : queued) call();
    } else {
        Log::w(SOURCE, "the store did not start; purchases wait");
    }
    // Called through a copy, which stays valid if the callback itself calls init and replaces the
    // field.
    InitCallback callback = initCallback_;
    if (callback) callback(success);
}

void MobileIAPManager::whenInitialised(std::function<void()> call) {
    if (initialised_)
        call();
    else
        queue_.push_back(std::move(call));
}

void MobileIAPManager::registerProducts(const std::vector<std::string>& ids, ProductsCallback callback) {
    registered_ = ids;
    loadProducts(std::move(callback));
}

void MobileIAPManager::loadProducts(ProductsCallback callback) {
    // Callers that come while a request is open join it and share its answer. The ids are copied
    // when the request is made, so a later registerProducts does not alter it.
    if (!productsRequest_) {
        const std::vector<std::string> ids = registered_;
        productsRequest_ = std::make_shared<AsyncRequestHandler>([this, ids] { store_.getProductsInfo(ids, {}); });
    }
    productsRequest_->addCallback(std::move(callback));
    // The queued call must not keep the request alive: if it has been answered or dropped by then,
    // the lock fails and nothing is sent.
    std::weak_ptr<AsyncRequestHandler> request = productsRequest_;
    whenInitialised([request] {
        if (auto r = request.lock()) r->call();
    });
}

void MobileIAPManager::onProductInfo(const IAPEvent& event) {
    // Taken out of the field before anyone is answered, so a callback that loads products again
    // starts a new request.
    std::shared_ptr<AsyncRequestHandler> request = std::move(productsRequest_);
    productsRequest_.reset();
    std::optional<runtime::Json> info;
    // Parsing needs an open request, which is why respond below can use the pointer unchecked. Too
    // long an answer is treated like an unreadable one.
    if (request && event.type == IAPEvent::PRODUCT_INFO_RECEIVED && event.data &&
        event.data->size() <= TransactionData::MAX_TRANSACTION_BYTES * 16)
        info = runtime::parseJson(*event.data);
    if (!info) {
        // The callers of this request stay unanswered, as the store gave nothing to answer with.
        Log::e(SOURCE, "products info error! ids: " + joined(registered_));
        if (request) request->destroy();
        return;
    }
    request->respond(*info);
}

void MobileIAPManager::showPayment(const Product& product, PaymentCallback callback) {
    // The code is copied because the call may wait in the queue longer than the caller's product
    // lives.
    const std::string code = product.code();
    whenInitialised([this, code, callback = std::move(callback)]() mutable {
        if (openPurchase_) {
            Log::w(SOURCE, "a purchase is open; " + code + " is not bought");
            return;
        }
        // The callback and the timer are in place before makePurchase, so a store that answers
        // from inside that call finds both.
        openPurchase_ = std::move(callback);
        if (options_.purchaseTimeoutMs > 0)
            purchaseTimer_ = timers_.setTimeout([this] { onPurchaseTimeout(); }, options_.purchaseTimeoutMs);
        store_.makePurchase(code);
    });
}

void MobileIAPManager::onPurchaseTimeout() {
    purchaseTimer_ = 0;
    PaymentCallback callback = std::move(openPurchase_);
    // A moved-from std::function has no guaranteed state, so it is emptied explicitly. With
    // nothing open, a success arriving after the time-out takes the addPending branch of
    // onPurchase.
    openPurchase_ = nullptr;
    Log::w(SOURCE, "the store did not answer the purchase in time; it ends as failed");
    if (callback) callback(false, nullptr);
}

void MobileIAPManager::onPurchase(const IAPEvent& event) {
    if (purchaseTimer_) timers_.clear(purchaseTimer_);
    purchaseTimer_ = 0;
    PaymentCallback callback = std::move(openPurchase_);
    openPurchase_ = nullptr;
    if (event.type == IAPEvent::PURCHASE_SUCCESSFUL) {
        std::optional<TransactionData> transaction =
            event.data ? TransactionData::fromText(*event.data) : std::nullopt;
        // A success that cannot be read has no receipt to check, so it ends as a failure and is
        // not kept as pending.
        if (!transaction) {
            Log::w(SOURCE, "the store's purchase answer does not read");
            if (callback) callback(false, nullptr);
            return;
        }
        if (callback)
            callback(true, transaction->toPaymentData());
        else
            addPending(std::move(*transaction));
        return;
    }
    if (callback) callback(false, nullptr);
}

void MobileIAPManager::onRestore(const IAPEvent& event) {
    if (!event.data || event.data->size() > TransactionData::MAX_TRANSACTION_BYTES * 16) return;
    const auto parsed = runtime::parseJson(*event.data);
    if (!parsed || !parsed->is_object() || !parsed->contains("purchases") || !(*parsed)["purchases"].is_array()) return;
    for (const auto& p : (*parsed)["purchases"])
        if (auto transaction = TransactionData::from(p)) addPending(std::move(*transaction));
}

// The receipt identifies a purchase: the same one restored twice is held once. Transactions
// already handed out have left the list and are not compared.
void MobileIAPManager::addPending(TransactionData transaction) {
    for (const auto& held : pending_)
        if (held.receipt() == transaction.receipt()) return;
    pending_.push_back(std::move(transaction));
}

void MobileIAPManager::checkPendingTransactions() {
    if (pending_.empty() || !pendingHandler_) return;
    // Removed before the handler runs, because the handler may reach confirmPayment at once and
    // come back here. With A and B held, B goes out first and A follows on B's confirmation.
    TransactionData next = std::move(pending_.back());
    pending_.pop_back();
    PendingHandler handler = pendingHandler_;
    handler(next);
}

void MobileIAPManager::confirmPayment(bool confirmed, const std::string& code, const std::string& receipt) {
    if (!initialised_) return;
    // An unconfirmed purchase is not consumed, but the next pending one still gets its turn. A
    // receipt that is valid base64 goes to the store decoded, any other unchanged.
    if (confirmed) {
        const auto decoded = runtime::base64Decode(receipt);
        store_.removePurchaseFromQueue(code, decoded ? runtime::toString(*decoded) : receipt);
    }
    checkPendingTransactions();
}

}  // namespace game
