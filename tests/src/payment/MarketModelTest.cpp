// The shop's value types and the store adapter's bookkeeping.
#include <gtest/gtest.h>

#include <cmath>

#include "core/configuration/CommonConfig.h"
#include "core/localization/BaseLocProvider.h"
#include "core/localization/Localization.h"
#include "model/PaymentDescription.h"
#include "model/Product.h"
#include "model/market/Currency.h"
#include "model/market/Price.h"
#include "payment/AsyncRequestHandler.h"
#include "payment/MobileIAPManager.h"
#include "payment/TransactionData.h"
#include "runtime/Clock.h"
#include "runtime/Crypto.h"
#include "runtime/Files.h"

using namespace game;
using runtime::Json;

namespace {

// A refused record marks the test as failed with the parser's own message, then an empty product
// is returned so that the test can run on without dereferencing an empty optional.
Product productOf(const Json& record) {
    std::string error;
    auto p = Product::fromRecord(record, error);
    EXPECT_TRUE(p) << error;
    return p ? *p : Product();
}

// A store whose answers the test gives by hand.
class HandStore : public IIAP {
public:
    // The call is only counted and nothing is answered, so the manager stays uninitialised until a
    // test answers through the init handler.
    void init(const std::optional<std::string>&, bool) override { ++inits; }
    void getProductsInfo(const std::vector<std::string>& ids, const std::vector<std::string>&) override {
        infoRequests.push_back(ids);
    }
    void makePurchase(const std::string& id) override { purchases.push_back(id); }
    void removePurchaseFromQueue(const std::string& id, const std::string& receipt) override {
        consumed.push_back(id + "/" + receipt);
    }
    // There is one slot for each kind of event, so a later subscription replaces the earlier one.
    // The unsubscribe methods clear the slot whatever id they are given.
    HandlerId subscribePurchaseFinished(Handler h) override { return keep(purchase, std::move(h)); }
    HandlerId subscribeProductInfo(Handler h) override { return keep(info, std::move(h)); }
    void unsubscribeInit(HandlerId) override { initHandler = nullptr; }
    HandlerId subscribeInit(Handler h) override { return keep(initHandler, std::move(h)); }
    void unsubscribeRestore(HandlerId) override { restore = nullptr; }
    HandlerId subscribeRestore(Handler h) override { return keep(restore, std::move(h)); }

    // The handler is copied before it is called, because it may unsubscribe itself while running.
    // That empties the slot, and without the copy it would destroy the function being executed.
    // With no subscriber the answer is dropped.
    void answer(Handler& to, const char* type, std::optional<std::string> data = std::nullopt) {
        Handler h = to;
        if (h) h(IAPEvent{type, std::move(data)});
    }
    // The result is text, as a purchase event carries it. The restore event carries objects in an
    // array instead, so the restore test parses these texts again.
    static std::string transaction(const std::string& code, const std::string& receipt) {
        return Json{{"productId", code}, {"receipt", receipt}}.dump();
    }

    Handler purchase, info, initHandler, restore;
    int inits = 0;
    std::vector<std::vector<std::string>> infoRequests;
    std::vector<std::string> purchases, consumed;

private:
    HandlerId keep(Handler& slot, Handler h) {
        // Ids start at 1, so a subscription never returns 0.
        slot = std::move(h);
        return ++next_;
    }
    HandlerId next_ = 0;
};

// The manager is built over the clock's timers and the store, so those are declared before it and
// destroyed after it. A test makes one fixture at a time, since a second manager cannot exist
// beside the first.
struct ManagerFixture {
    runtime::ManualClock clock;
    runtime::Timers timers{clock};
    HandStore store;
    MobileIAPManager manager{store, timers, {}};
    std::vector<std::string> handed;
    ManagerFixture() {
        // Each pending purchase that the manager hands out is noted by its code, in order. The
        // handler only records and gives no verdict, so the test decides when the next one may
        // come.
        manager.setPendingTransactionsHandler([this](const TransactionData& t) { handed.push_back(t.code()); });
    }
    // Both steps are needed: the store merely counts the init call, and it is the success answered
    // here that lets waiting calls through.
    void initialise() {
        manager.init({});
        store.answer(store.initHandler, IAPEvent::INIT_SUCCESSFUL);
    }
};

}  // namespace

TEST(MarketModel, CurrencyCodesAreUpperCaseAndOnlyCoinsAndLivesAreInGame) {
    EXPECT_EQ(market::Currency::parse(Json("usd")), "USD");
    EXPECT_EQ(market::Currency::COINS, "COINS");
    EXPECT_EQ(market::Currency::FS, "ФМ");
    struct {
        const char* code;
        bool inGame;
    } cases[] = {{"COINS", true}, {"LIVES", true}, {"coins", false}, {"USD", false}, {"OK", false}};
    // The in-game check is sensitive to case: "COINS" passes and "coins" does not. Codes from
    // records have to go through parse first, which upper-cases them.
    for (const auto& c : cases) EXPECT_EQ(market::Currency::isInGame(c.code), c.inGame) << c.code;
    EXPECT_EQ(market::Currency::all().size(), 9u);
}

TEST(MarketModel, APriceMasksWholeAmountsAndKeepsOthersPlain) {
    struct {
        double amount;
        bool masked;
    } cases[] = {{5, true}, {0.99, false}, {2147483648.0, false}, {-3, true}, {1e12, false}};
    // Whole amounts are masked, negative ones included, but only while they are small enough:
    // 2147483648 is 2 to the 31st, one above the largest signed 32-bit value, and it stays plain
    // although whole. In both forms amount() must give back the exact number.
    for (const auto& c : cases) {
        const market::Price p(c.amount, "USD");
        EXPECT_EQ(p.amount(), c.amount);
        EXPECT_EQ(p.isMasked(), c.masked) << c.amount;
    }
}

TEST(MarketModel, AProductRoundsItsPercentagesHalvesUpAndReadsBackFromItsOwnRecord) {
    struct {
        Json value;
        double expected;
    } cases[] = {{33.5, 34}, {33.4, 33}, {49.99, 50}, {0.5, 1}, {nullptr, NAN}};
    // Rounding takes halves up: 33.5 becomes 34 and 0.5 becomes 1, while 33.4 falls to 33 and
    // 49.99 rises to 50. The null case stands for a record without the fields.
    for (const auto& c : cases) {
        Json record{{"code", "c"}, {"id", "1"}, {"pack", Json::object()}};
        // The comma joins both assignments into one statement, so both depend on the condition. A
        // null value leaves the two keys out altogether instead of storing null.
        if (!c.value.is_null()) record["discount_percent"] = c.value, record["bonus_percent"] = c.value;
        const Product p = productOf(record);
        // NaN is not equal even to itself, so the absent percentage needs its own branch; a plain
        // comparison with the expected value would fail.
        if (std::isnan(c.expected)) {
            EXPECT_TRUE(std::isnan(p.discountPercent()));
            EXPECT_TRUE(p.toObject()["discount_percent"].is_null());
        } else {
            EXPECT_EQ(p.discountPercent(), c.expected) << c.value;
            EXPECT_EQ(p.bonusPercent(), c.expected) << c.value;
        }
    }

    // A lower-case currency is upper-cased; a price without one is in dollars.
    const Product priced = productOf({{"code", "c"},
                                      {"price", {{"value", 0.99}, {"currency", "eur"}}},
                                      {"old_price", {{"value", 5}}},
                                      {"pack", {{"coins", 100}, {"boosters", {"a", "b"}}}}});
    EXPECT_EQ(priced.price(), market::Price(0.99, "EUR"));
    // 0.99 is not a whole amount and stays plain, whereas the old price of 5 is masked. The round
    // trip below therefore covers both forms.
    EXPECT_FALSE(priced.price().isMasked());
    EXPECT_EQ(*priced.oldPrice(), market::Price(5, "USD"));
    EXPECT_TRUE(priced.oldPrice()->isMasked());
    const Json written = priced.toObject();
    // The input pack had no such field, yet the written record has it with zero. Writing fills in
    // defaults, so the output may hold more than was read.
    EXPECT_EQ(written["pack"]["infinite_hours"], 0);
    const Product again = productOf(written);
    EXPECT_EQ(again.price(), priced.price());
    EXPECT_EQ(again.oldPrice(), priced.oldPrice());
    EXPECT_EQ(again.pack().boosters, Json({"a", "b"}));
    EXPECT_EQ(again.pack().coins, 100u);
    // A pack without boosters is written with an empty array, not null, so a reader can iterate
    // over it directly.
    EXPECT_EQ(productOf({{"code", "c"}, {"pack", Json::object()}}).toObject()["pack"]["boosters"], Json::array());
}

TEST(MarketModel, APaymentDescriptionReadsBackWithItsPlaceAndLevel) {
    PaymentDescription d;
    d.product = std::make_shared<const Product>(productOf({{"code", "c"}, {"id", "7"}, {"pack", {{"coins", 5}}}}));
    d.layer = "GameLayer";
    d.fromPlace = "buy_coins";
    d.levelId = LevelId(3, 12);
    d.startTime = 1200;
    d.decisionMadeTime = 3400;
    // The product, the level and both times have to survive the trip through the record, since a
    // payment is rebuilt from nothing else.
    const auto back = PaymentDescription::fromObject(d.toObject());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->fromPlace, "buy_coins");
    ASSERT_TRUE(back->levelId);
    EXPECT_EQ(back->levelId->island(), 3u);
    EXPECT_EQ(back->levelId->level(), 12u);
    EXPECT_EQ(back->decisionMadeTime, 3400);
    EXPECT_EQ(back->product->id(), "7");
    // A record holding only a layer gives no description at all, not a half-filled one, so the
    // caller has to test the result.
    EXPECT_FALSE(PaymentDescription::fromObject({{"layer", "x"}}));
}

TEST(StoreAdapter, CallsWaitForTheStoreAndTwoProductRequestsShareOneAnswer) {
    ManagerFixture f;
    std::vector<std::string> answers;
    f.manager.registerProducts({"a", "b"}, [&](const Json& info) { answers.push_back("first " + info.dump()); });
    // This call comes while the first is still waiting and joins it: one store request goes out
    // for "a" and "b", and its single answer reaches both callbacks in the order they were added.
    f.manager.loadProducts([&](const Json& info) { answers.push_back("second " + info.dump()); });
    EXPECT_TRUE(f.store.infoRequests.empty());
    f.initialise();
    ASSERT_EQ(f.store.infoRequests.size(), 1u);
    EXPECT_EQ(f.store.infoRequests[0], (std::vector<std::string>{"a", "b"}));
    f.store.answer(f.store.info, IAPEvent::PRODUCT_INFO_RECEIVED, R"({"details":{"a":{"value":1}}})");
    EXPECT_EQ(answers, (std::vector<std::string>{R"(first {"details":{"a":{"value":1}}})",
                                                 R"(second {"details":{"a":{"value":1}}})"}));
    // A failed answer leaves its callers unanswered.
    f.manager.loadProducts([&](const Json&) { answers.push_back("third"); });
    // The count stays at two, so the third callback was neither called with an error nor given the
    // earlier details. A caller must not count on hearing back.
    f.store.answer(f.store.info, IAPEvent::PRODUCT_INFO_ERROR);
    EXPECT_EQ(answers.size(), 2u);
}

TEST(StoreAdapter, AFailedInitKeepsEveryPurchaseWaiting) {
    ManagerFixture f;
    // An optional tells a callback that was never called from one called with false; a plain bool
    // that started as false would pass in both cases.
    std::optional<bool> outcome;
    f.manager.init([&](bool ok) { outcome = ok; });
    f.store.answer(f.store.initHandler, IAPEvent::INIT_ERROR);
    EXPECT_EQ(outcome, false);
    f.manager.showPayment(productOf({{"code", "c"}, {"pack", Json::object()}}), [](bool, const Json&) {});
    EXPECT_TRUE(f.store.purchases.empty());
    // Even a positive verdict does not reach a store that failed to start, so nothing is consumed.
    f.manager.confirmPayment(true, "c", runtime::base64Encode("r"));
    EXPECT_TRUE(f.store.consumed.empty());
}

TEST(StoreAdapter, PendingPurchasesAreKeptOnceAndHandedOutNewestFirstOnePerVerdict) {
    ManagerFixture f;
    f.initialise();
    // Finished by the store with no purchase open; the same receipt twice is pending once.
    f.store.answer(f.store.purchase, IAPEvent::PURCHASE_SUCCESSFUL, HandStore::transaction("one", "r1"));
    // The repeated receipt is not added again. With the two restored purchases that makes three
    // pending ones, not four.
    f.store.answer(f.store.purchase, IAPEvent::PURCHASE_SUCCESSFUL, HandStore::transaction("one", "r1"));
    f.store.answer(f.store.restore, IAPEvent::RESTORE_INFO_RECEIVED,
                   Json{{"purchases", {Json::parse(HandStore::transaction("two", "r2")),
                                       Json::parse(HandStore::transaction("three", "r3"))}}}
                       .dump());
    EXPECT_EQ(f.manager.pendingCount(), 3u);
    f.manager.checkPendingTransactions();
    // The purchase that arrived last is handed out first, and the others stay back until a verdict
    // is given on it.
    EXPECT_EQ(f.handed, (std::vector<std::string>{"three"}));
    // Not confirmed: not consumed, and the next one comes.
    f.manager.confirmPayment(false, "three", runtime::base64Encode("r3"));
    EXPECT_TRUE(f.store.consumed.empty());
    // The receipt goes in as base64, the form in which a transaction hands it out, and the store
    // gets the plain "r2" back. A positive verdict both consumes this purchase and brings out
    // "one".
    f.manager.confirmPayment(true, "two", runtime::base64Encode("r2"));
    EXPECT_EQ(f.store.consumed, (std::vector<std::string>{"two/r2"}));
    EXPECT_EQ(f.handed, (std::vector<std::string>{"three", "two", "one"}));
}

TEST(StoreAdapter, OnePurchaseIsOpenAtATimeAndAStoreThatNeverAnswersEndsItAsFailed) {
    ManagerFixture f;
    f.initialise();
    std::vector<std::string> outcomes;
    const Product product = productOf({{"code", "c"}, {"pack", Json::object()}});
    f.manager.showPayment(product, [&](bool ok, const Json&) { outcomes.push_back(ok ? "paid" : "failed"); });
    // While the first purchase is open, the second request neither reaches the store nor gets an
    // answer: "second" never appears among the outcomes.
    f.manager.showPayment(product, [&](bool, const Json&) { outcomes.push_back("second"); });
    EXPECT_EQ(f.store.purchases.size(), 1u);
    f.clock.advance(MobileIAPManager::DEFAULT_PURCHASE_TIMEOUT_MS);
    // Moving the clock fires nothing by itself. The time-out runs only when the timers are
    // updated.
    f.timers.update();
    EXPECT_EQ(outcomes, (std::vector<std::string>{"failed"}));
    // The late success is a purchase the store finished on its own: pending, checked like one.
    f.store.answer(f.store.purchase, IAPEvent::PURCHASE_SUCCESSFUL, HandStore::transaction("c", "late"));
    EXPECT_EQ(f.manager.pendingCount(), 1u);
    // The pending purchase of the same code does not block a new one. The next success belongs to
    // this open purchase, so its callback gets the receipt "now" and not "late".
    f.manager.showPayment(product, [&](bool ok, const Json& data) {
        outcomes.push_back(ok ? "paid " + data["receipt"].get<std::string>() : "failed");
    });
    f.store.answer(f.store.purchase, IAPEvent::PURCHASE_SUCCESSFUL, HandStore::transaction("c", "now"));
    EXPECT_EQ(outcomes, (std::vector<std::string>{"failed", "paid " + runtime::base64Encode("now")}));
}

TEST(StoreAdapter, ATransactionsReceiptIsBase64OfItsTextOrOfItsObjectWithSignedDataParsed) {
    const auto ios = TransactionData::from(Json{{"productId", "p"}, {"receipt", "abc"}});
    ASSERT_TRUE(ios);
    // A receipt that is text is encoded as it stands, without JSON quotes around it.
    EXPECT_EQ(ios->receipt(), runtime::base64Encode("abc"));
    const auto android = TransactionData::fromText(
        Json{{"productId", "p"}, {"receipt", {{"signedData", R"({"orderId":"9"})"}, {"signature", "s"}}}}.dump());
    ASSERT_TRUE(android);
    const auto decoded = runtime::base64Decode(android->receipt());
    ASSERT_TRUE(decoded);
    // In the input signedData is a string that itself contains JSON. Reading orderId from it works
    // only because that string was turned into an object before the receipt was encoded.
    EXPECT_EQ(Json::parse(runtime::toString(*decoded))["signedData"]["orderId"], "9");
    EXPECT_FALSE(TransactionData::fromText("not json"));
    // A transaction without a product id is refused, just as unreadable text is.
    EXPECT_FALSE(TransactionData::from(Json{{"receipt", "abc"}}));
}

TEST(MarketModel, APriceWithoutCurrencyIsInTheBuildsNetworksMoneyVotesOnVKInTheirPluralForm) {
    const auto text = runtime::Files::readFile(std::string(VELKARO_SOURCE_DIR) + "/content/strings/strings.json");
    ASSERT_TRUE(text);
    Localization::init(std::make_shared<LocProvider>(runtime::toString(text.value()), "strings.json"), VLocale::EN);
    struct {
        const char* build;
        // The locale is held by reference and not copied, because the loop compares its address
        // with that of VLocale::EN to choose the other language.
        const VLocale& locale;
        double value;
        const char* currency;  // the record's, none when null
        const char* expected;
    } cases[] = {
        {"<social_net type=\"vk\"/>", VLocale::RU, 1, nullptr, "голос"},
        {"<social_net type=\"vk\"/>", VLocale::RU, 2, nullptr, "голоса"},
        {"<social_net type=\"vk\"/>", VLocale::RU, 5, nullptr, "голосов"},
        {"<social_net type=\"vk\"/>", VLocale::RU, 21, nullptr, "голос"},
        {"<social_net type=\"vk\"/>", VLocale::EN, 1, nullptr, "vote"},
        {"<social_net type=\"vk\"/>", VLocale::EN, 2, nullptr, "votes"},
        {"<social_net type=\"vk\"/>", VLocale::EN, 5, nullptr, "votes"},
        {"<social_net type=\"ok\"/>", VLocale::RU, 5, nullptr, "USD"},
        {"", VLocale::EN, 1, nullptr, "USD"},
        {"<social_net type=\"vk\"/>", VLocale::RU, 5, "rub", "RUB"},
    };
    // The Russian word follows the number's ending: 1 and 21 take the singular, 2 the form for a
    // few, and 5 the form for many. English knows only "vote" and "votes". A currency named in the
    // record wins over the network's.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.build) + " " + c.locale.code() + " " + std::to_string(c.value));
        // The build's configuration and the locale must be set before the product is read, since
        // the currency is chosen at that moment.
        ASSERT_TRUE(CommonConfig::load(std::string("<build>") + c.build + "</build>"));
        Localization::setLocale(c.locale);
        Json price{{"value", c.value}};
        if (c.currency) price["currency"] = c.currency;
        // The same record serves as price and old price, so both fields are held to the same rule.
        const Product p = productOf({{"code", "c"}, {"price", price}, {"old_price", price}, {"pack", Json::object()}});
        EXPECT_EQ(p.price().currency(), c.expected);
        EXPECT_EQ(p.price().amount(), c.value);
        ASSERT_TRUE(p.oldPrice());
        EXPECT_EQ(p.oldPrice()->currency(), c.expected);
        // Stored and read back, the record names its currency: the word stays, whatever the language then.
        Localization::setLocale(&c.locale == &VLocale::EN ? VLocale::RU : VLocale::EN);
        // Reading back upper-cases the stored word like any currency code, so the expected word
        // goes through the same parse. The language was switched just before, which shows that the
        // word is not chosen anew.
        EXPECT_EQ(productOf(p.toObject()).price().currency(), market::Currency::parse(std::string(c.expected)));
    }
    // The configuration and the localization are shared by the whole test program, so both are put
    // back for the tests that follow.
    CommonConfig::load("<build/>");
    Localization::reset();
}

TEST(StoreAdapter, ARequestIsSentOnceAndAnsweredOnceWithItsBoundsKept) {
    int calls = 0;
    std::vector<Json> results;
    AsyncRequestHandler request([&] { ++calls; });
    // The parser wraps the raw answer, so the 1 given to respond reaches the callback as
    // {"parsed": 1}.
    request.setResponseParser([](const Json& r) { return Json{{"parsed", r}}; });
    request.addCallback([&](const Json& r) { results.push_back(r); });
    request.call();
    request.call();
    EXPECT_EQ(calls, 1);
    request.respond(1);
    request.respond(2);
    // Only the first response gets through; the 2 is dropped without calling the callback again.
    EXPECT_EQ(results, (std::vector<Json>{{{"parsed", 1}}}));
    // Once the request is answered, a new callback could never be called, so adding one throws
    // instead of being ignored.
    EXPECT_THROW(request.addCallback([](const Json&) {}), std::logic_error);
    request.setMaxAttempts(0);
    request.setAttemptInterval(50);
    // Values that are too low are raised to the lower bound and not refused: 0 attempts become 1,
    // and an interval of 50 becomes 100.
    EXPECT_EQ(request.maxAttempts(), 1u);
    EXPECT_EQ(request.attemptInterval(), 100u);
    EXPECT_THROW(AsyncRequestHandler(nullptr), std::invalid_argument);
}

TEST(StoreAdapter, ThereIsOneManagerARun) {
    ManagerFixture f;
    EXPECT_EQ(&MobileIAPManager::instance(), &f.manager);
    // The test compares the message as well as the type, so it catches the exception by hand. The
    // failed construction must leave the first manager in place.
    try {
        MobileIAPManager second(f.store, f.timers, {});
        FAIL() << "a second manager was made";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "MobileIAPManager is already inited... use getter instance");
    }
}
