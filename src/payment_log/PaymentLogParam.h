#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/destroyer/IDestroyable.h"
#include "model/IBuyable.h"
#include "model/LevelId.h"
#include "runtime/Json.h"

namespace game {

class GameModel;

// What the log keeps of a buy: a copy, since the buyer's object may be gone
// before a queued call is replayed.
struct PaymentLogItem {
    Price price;
    std::string type, id, logName;

    PaymentLogItem() = default;
    explicit PaymentLogItem(const IBuyable& item)
        : price(item.price()), type(item.type()), id(item.id()), logName(item.logName()) {}
    bool isBooster() const { return type == "Booster"; }
};

// A store product as the log sees it: its store code and its price in real money.
struct StorePurchase {
    std::string code;
    double amount = 0;
};

// An active sale as the log sees it.
class IPaymentLogSale {
public:
    virtual ~IPaymentLogSale() = default;
    virtual std::string type() const = 0;
    virtual double secondsLeft() const = 0;
    virtual bool isActive() const = 0;
};

// The kinds of events an element of the log takes; an element answers only
// the events of the interfaces it implements.
class IGameModelListener {
public:
    virtual ~IGameModelListener() = default;
    // Null: the last model is gone and must not be read again.
    virtual void setGameModel(GameModel* model) = 0;
};
class IInGameBuyer {
public:
    virtual ~IInGameBuyer() = default;
    virtual void buyItem(const PaymentLogItem& item) = 0;
};
class INextDeckCardListener {
public:
    virtual ~INextDeckCardListener() = default;
    virtual void openNextDeckCard() = 0;
};
class IGameLevelListener {
public:
    virtual ~IGameLevelListener() = default;
    virtual void startLevel(const LevelId& levelId) = 0;
    virtual void endLevel(bool won) = 0;
};
class ISaleListener {
public:
    virtual ~ISaleListener() = default;
    virtual void startSale(const std::weak_ptr<IPaymentLogSale>& sale) = 0;
};
class IUseBoosterListener {
public:
    virtual ~IUseBoosterListener() = default;
    virtual void useBooster(const PaymentLogItem& booster) = 0;
};
class IPurchaseBuyer {
public:
    virtual ~IPurchaseBuyer() = default;
    virtual void startPayment(const StorePurchase& description) = 0;
    virtual void handlePurchaseSuccess(const StorePurchase& product) = 0;
    virtual void handlePurchaseFail() = 0;
    virtual void finishPayment() = 0;
};

// One element of the log's tree: it writes its value under its key.
class PaymentLogParam : public IDestroyable {
public:
    explicit PaymentLogParam(std::string field) : field_(std::move(field)) {}
    ~PaymentLogParam() override = default;
    const std::string& field() const { return field_; }
    // Writes the value into the record object `target`; the base writes nothing.
    virtual void addValue(runtime::Json& /*target*/) {}
    void destroy() override {}

protected:
    void saveValue(runtime::Json& target, runtime::Json value) const { target[field_] = std::move(value); }

private:
    std::string field_;
};
using PaymentLogParamPtr = std::shared_ptr<PaymentLogParam>;

// An inner element: it groups its children's values under its key and passes
// every event on to the children that take it, in the order they were added.
class PaymentLogNode : public PaymentLogParam,
                       public IGameModelListener,
                       public IInGameBuyer,
                       public INextDeckCardListener,
                       public IGameLevelListener,
                       public ISaleListener,
                       public IUseBoosterListener,
                       public IPurchaseBuyer {
public:
    using PaymentLogParam::PaymentLogParam;
    void addParam(PaymentLogParamPtr param) { children_.push_back(std::move(param)); }
    const std::vector<PaymentLogParamPtr>& children() const { return children_; }

    void setGameModel(GameModel* model) override {
        route<IGameModelListener>([&](IGameModelListener& l) { l.setGameModel(model); });
    }
    void buyItem(const PaymentLogItem& item) override {
        route<IInGameBuyer>([&](IInGameBuyer& l) { l.buyItem(item); });
    }
    void openNextDeckCard() override {
        route<INextDeckCardListener>([](INextDeckCardListener& l) { l.openNextDeckCard(); });
    }
    void startLevel(const LevelId& levelId) override {
        route<IGameLevelListener>([&](IGameLevelListener& l) { l.startLevel(levelId); });
    }
    void endLevel(bool won) override {
        route<IGameLevelListener>([&](IGameLevelListener& l) { l.endLevel(won); });
    }
    void startSale(const std::weak_ptr<IPaymentLogSale>& sale) override {
        route<ISaleListener>([&](ISaleListener& l) { l.startSale(sale); });
    }
    void useBooster(const PaymentLogItem& booster) override {
        route<IUseBoosterListener>([&](IUseBoosterListener& l) { l.useBooster(booster); });
    }
    void startPayment(const StorePurchase& description) override {
        route<IPurchaseBuyer>([&](IPurchaseBuyer& l) { l.startPayment(description); });
    }
    void handlePurchaseSuccess(const StorePurchase& product) override {
        route<IPurchaseBuyer>([&](IPurchaseBuyer& l) { l.handlePurchaseSuccess(product); });
    }
    void handlePurchaseFail() override {
        route<IPurchaseBuyer>([](IPurchaseBuyer& l) { l.handlePurchaseFail(); });
    }
    void finishPayment() override {
        route<IPurchaseBuyer>([](IPurchaseBuyer& l) { l.finishPayment(); });
    }

    void addValue(runtime::Json& target) override {
        runtime::Json value = runtime::Json::object();
        getChildrenValues(value);
        saveValue(target, std::move(value));
    }
    void destroy() override { children_.clear(); }

protected:
    void getChildrenValues(runtime::Json& target) {
        for (const auto& child : children_) child->addValue(target);
    }

    // Calls `f` on every child that implements the listener interface, in order.
    template <typename Listener, typename F>
    void route(F&& f) {
        // A copy: a listener may not change the list, but a destroy during the
        // walk must not pull the elements from under it.
        const std::vector<PaymentLogParamPtr> children = children_;
        for (const auto& child : children)
            if (auto* listener = dynamic_cast<Listener*>(child.get())) f(*listener);
    }

private:
    std::vector<PaymentLogParamPtr> children_;
};

// The base of the leaves that note purchases: buys and store payments do nothing
// unless a leaf says otherwise.
class PaymentLogPaymentParam : public PaymentLogParam, public IInGameBuyer, public IPurchaseBuyer {
public:
    using PaymentLogParam::PaymentLogParam;
    void buyItem(const PaymentLogItem&) override {}
    void startPayment(const StorePurchase&) override {}
    void handlePurchaseSuccess(const StorePurchase&) override {}
    void handlePurchaseFail() override {}
    void finishPayment() override {}
    void destroy() override { finishPayment(); }
    static std::string getItemName(const PaymentLogItem& item) { return item.logName; }
};

}  // namespace game
