// A store purchase as the game makes it: the payment service over the store
// adapter and the simulated store, the server's facade over the offline-first
// connection and the build's local server, on one local save in a temporary
// folder, frame by frame on a manual clock.
#include <gtest/gtest.h>

#include <any>
#include <algorithm>
#include <map>

#include "backend/BackendServer.h"
#include "backend/mobile/MobileBackendSetup.h"
#include "backend/mobile/emulator/LocalEmulatorServer.h"
#include "backend/mobile/emulator/SimulatedStoreReceipt.h"
#include "backend/proxies/BackendMarketProxy.h"
#include "core/configuration/CommonConfig.h"
#include "configuration/Constants.h"
#include "configuration/IslandsStorage.h"
#include "configuration/PricesStorage.h"
#include "core/logger/Logger.h"
#include "core/notifications/NotificationCenter.h"
#include "core/save/SharedObjectSaveManager.h"
#include "model/PaymentDescription.h"
#include "model/analytics/Analytics.h"
#include "payment/IAPNullable.h"
#include "payment/MobileIAPManager.h"
#include "payment/PaymentService.h"
#include "platform/runtime/TempFolder.h"
#include "runtime/Clock.h"
#include "runtime/Crypto.h"
#include "runtime/Files.h"
#include "social/web/ScriptedHostingPage.h"
#include "social/web/SocialManager.h"

using namespace game;
using runtime::Json;

namespace {

// Retries are stored and not run, so no lost connection is retried behind a test's back.
class Network : public INetworkManager {
public:
    bool up = true;
    std::vector<std::function<void()>> retries;
    void alertNoInternet(std::function<void()> retry, bool) override { retries.push_back(std::move(retry)); }
    bool isAvailable() const override { return up; }
    bool isWiFi() const override { return false; }
    void destroy() override {}
};

// Notes what the facade hands to the connection.
class Recording : public IBackendConnection {
public:
    Recording(std::unique_ptr<MobileBackendConnection> inner, std::vector<std::string>& log, std::vector<Json>& sent)
        : inner(std::move(inner)), log_(log), sent_(sent) {}
    // The path and data are noted before the message is moved on. That order keeps the "sent" line
    // ahead of any notification the answer causes, even if the answer comes at once, and the
    // message could no longer be read after the move.
    void sendMessage(BackendMessage m, Callback callback) override {
        log_.push_back("sent " + m.path());
        sent_.push_back(m.data());
        inner->sendMessage(std::move(m), std::move(callback));
    }
    void setServerHost(std::string host) override { inner->setServerHost(std::move(host)); }
    void setSessionKey(std::string key) override { inner->setSessionKey(std::move(key)); }
    std::unique_ptr<MobileBackendConnection> inner;

private:
    std::vector<std::string>& log_;
    std::vector<Json>& sent_;
};

// The purchase notifications, by name, into the run's log.
class PurchaseWatch : public NotificationObserver {
public:
    explicit PurchaseWatch(std::vector<std::string>& log) : log_(log) {
        // The notification's own name is registered as the method name too, so the handler factory
        // below receives the name it has to log.
        for (const char* n : NAMES) NotificationCenter::addObserver(n, *this, n);
    }
    // The centre keeps a reference to this observer, so it must be taken off before the object and
    // the log it writes to are gone.
    ~PurchaseWatch() override { NotificationCenter::removeObserverForAllNotifications(this); }
    NotificationHandler notificationHandler(std::string_view method) override {
        std::string name(method);
        return [this, name](const std::any& data) {
            log_.push_back(name);
            // The pointer form of any_cast gives null for another type instead of throwing. A
            // notification without a payment description is thus logged but adds nothing to the
            // descriptions.
            if (auto* d = std::any_cast<PaymentDescriptionPtr>(&data)) descriptions.push_back(*d);
        };
    }
    std::vector<PaymentDescriptionPtr> descriptions;

private:
    static constexpr const char* NAMES[] = {
        "LayerManagerNotifications_startPurchase", "Market_purchaseComplete",
        "LayerManagerNotifications_purchaseSuccess", "LayerManagerNotifications_purchaseFailed"};
    std::vector<std::string>& log_;
};

// The simulated store, but its purchases are cancelled by the player or never answered.
class UnpaidStore : public IIAP {
public:
    enum class Mode { Cancel, Silent };
    // Start-up, product details and restores go to the inner store, so the catalogue loads as
    // usual. Only buying and consuming are replaced.
    UnpaidStore(runtime::Timers& timers, Mode mode) : inner(timers), timers_(timers), mode_(mode) {}
    void init(const std::optional<std::string>& key, bool debug) override { inner.init(key, debug); }
    void getProductsInfo(const std::vector<std::string>& a, const std::vector<std::string>& b) override {
        inner.getProductsInfo(a, b);
    }
    void makePurchase(const std::string& id) override {
        purchases.push_back(id);
        // A cancelled purchase is answered with an error after 400 ms. In silent mode no timer is
        // set, and only the manager's own time-out can end the purchase.
        if (mode_ == Mode::Cancel)
            timers_.setTimeout([this] { purchase_(IAPEvent{IAPEvent::PURCHASE_ERROR, std::nullopt}); }, 400);
    }
    void removePurchaseFromQueue(const std::string& a, const std::string& b) override { consumed.push_back(a + b); }
    HandlerId subscribePurchaseFinished(Handler h) override {
        // The handler stays here and is not given to the inner store, so the test store alone
        // decides how a purchase ends.
        purchase_ = std::move(h);
        return 1000;
    }
    HandlerId subscribeProductInfo(Handler h) override { return inner.subscribeProductInfo(std::move(h)); }
    void unsubscribeInit(HandlerId id) override { inner.unsubscribeInit(id); }
    HandlerId subscribeInit(Handler h) override { return inner.subscribeInit(std::move(h)); }
    void unsubscribeRestore(HandlerId id) override { inner.unsubscribeRestore(id); }
    HandlerId subscribeRestore(Handler h) override { return inner.subscribeRestore(std::move(h)); }
    IAPNullable inner;
    std::vector<std::string> purchases, consumed;

private:
    runtime::Timers& timers_;
    Mode mode_;
    Handler purchase_;
};

// A device outlives the runs made on it. Since the folder belongs to the device, a second run on
// the same one finds the save the first left behind, which is how the tests play a restart.
struct Device {
    TempFolder home;
    runtime::ManualClock clock{0, 1'767'000'000'000};
    // This is declared after the clock it installs and so is taken down before that clock is
    // destroyed.
    runtime::ScopedClock installed{clock};
    runtime::Timers timers{clock};
    DelayedCall dc;
    Network network;
    Device() { reset(); }
    ~Device() { reset(); }
    // These holders are shared by the whole program. They are cleared on both ends of a device's
    // life, so that neither an earlier test nor this one leaks its data into the next.
    static void reset() {
        Constants::reset();
        PricesStorage::reset();
        IslandsStorage::reset();
        Analytics::reset();
    }
    // Both time sources advance by the same 16 ms, one counted in seconds. The timers come after
    // the clock, so whatever falls due in this step runs within the same frame.
    void frame() {
        dc.advanceTime(0.016);
        clock.advance(16);
        timers.update();
    }
};

// One run of the game: the save, the store, its manager, the connection, the
// facade and the payment service, in the order the hub makes them.
struct GameRun {
    Device& device;
    std::vector<std::string> log;
    std::vector<Json> sent;  // the data of each message, beside its line in the log
    std::vector<uint32_t> coins;  // the profile's coins, each time the server sends them
    // Members are destroyed in reverse order: the watch, the payment service, the server, the
    // manager, the store and last the save. Each thus goes before what it uses, and this order of
    // declaration must be kept.
    std::shared_ptr<SharedObjectSaveManager> save = std::make_shared<SharedObjectSaveManager>();
    std::unique_ptr<IIAP> store;
    std::unique_ptr<MobileIAPManager> manager;
    std::unique_ptr<BackendServer> server;
    std::unique_ptr<PaymentService> payments;
    std::unique_ptr<PurchaseWatch> watch;
    bool connected = false;

    // `adjust` changes the payment service's services before it is made.
    explicit GameRun(Device& d, std::unique_ptr<IIAP> withStore = nullptr,
                     std::function<void(PaymentService::Services&, MobileIAPManager&)> adjust = {})
        : device(d) {
        // The simulated store writes its purchases to the run's own save, so a paid purchase that
        // was not consumed is still there for the next run.
        store = withStore ? std::move(withStore) : std::make_unique<IAPNullable>(d.timers, save.get());
        manager = std::make_unique<MobileIAPManager>(*store, d.timers, MobileIAPManager::Options{});
        MobileBackendOptions options;
        options.timers = &d.timers;
        options.delayedCall = &d.dc;
        options.network = &d.network;
        options.version = "0.1.0";
        options.save = save;
        const std::filesystem::path source(VELKARO_SOURCE_DIR);
        options.levelPlaces = {runtime::Files::storageFolder(), source / "content", {}, {}};
        options.localServer = true;
        options.firstStartFile = source / LocalEmulatorServer::FIRST_START_PATH;
        // No test here is meant to load levels from a server, so asking for a loader throws and
        // the mistake shows at once.
        options.loaderFactory = []() -> std::unique_ptr<ILevelsLoader> { throw std::logic_error("no level server"); };
        // The lambdas below outlive this constructor, so they hold the manager's address and not a
        // reference to a local. The manager stays on the heap until the run ends.
        MobileIAPManager* m = manager.get();
        options.environment.loadProductDetails = [m](const std::vector<std::string>& codes,
                                                     std::function<void(const Json&)> callback) {
            m->registerProducts(codes, std::move(callback));
        };
        BackendServer::Hooks hooks;
        hooks.version = "0.1.0";
        hooks.showReloadDialog = [this](const std::string& text) { log.push_back("reload: " + text); };
        hooks.loginFailed = [this] { log.push_back("login failed"); };
        server = std::make_unique<BackendServer>(
            std::make_unique<Recording>(makeMobileBackendConnection(std::move(options)), log, sent), hooks);
        server->setOnProfileUpdate([this](const Json& p) {
            // Not every profile update has to name the coins, so the list grows only when one
            // does, and its last entry is the newest known balance.
            if (p.contains("coins")) coins.push_back(p["coins"].get<uint32_t>());
        });
        watch = std::make_unique<PurchaseWatch>(log);

        PaymentService::Services s;
        // The proxy is looked up at each call and not stored, so the service holds no pointer of
        // its own into the server.
        s.market = [this] { return server->getProxyByClass<BackendMarketProxy>(); };
        s.network = &d.network;
        s.makePlatform = [m](std::function<void(bool)> init) {
            return std::make_unique<MobilePaymentPlatform>(*m, std::move(init));
        };
        s.alert = [this](const std::string& title, const std::string&) { log.push_back("alert " + title); };
        s.tracker = std::make_unique<TransactionsTracker>(Analytics::instance(), nullptr, s.market, *save, d.clock,
                                                          TransactionsTracker::Screen{});
        // The adjustment comes after the defaults are filled in, so it can replace any of them,
        // and before the services are moved into the payment service, after which it would have no
        // effect.
        if (adjust) adjust(s, *m);
        payments = std::make_unique<PaymentService>(std::move(s));
        // Loading the payments and connecting go on side by side in the frames below; start() is
        // called only after both are done.
        payments->startLoading();
        server->connect(nullptr, "local", [this](const Json& data) {
            // The shared configuration is filled before the flag is raised, so code waiting for
            // the connection finds constants, prices and islands in place.
            Constants::init(data["constants"]);
            PricesStorage::init(data["prices"]);
            IslandsStorage::init(data["islands"]);
            connected = true;
        });
        EXPECT_TRUE(until([&] { return connected && payments->fullyLoaded(); }))
            << connected << payments->fullyLoaded() << ::testing::PrintToString(log);
        payments->start();
    }
    // The condition is tested before each frame, so one that already holds costs no time, and once
    // more at the end, so it must give the same answer when asked twice. The default of 400 frames
    // is 6400 ms of game time.
    template <typename Done>
    bool until(Done done, int frames = 400) {
        for (int i = 0; i < frames && !done(); ++i) device.frame();
        return done();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) device.frame();
    }
    // The shop's product of a backend id, as the server gives it.
    std::shared_ptr<const Product> product(const std::string& id) {
        std::shared_ptr<const Product> found;
        server->getProxyByClass<BackendMarketProxy>()->requestProducts({id}, [&](const std::vector<Product>& list) {
            if (!list.empty()) found = std::make_shared<const Product>(list.front());
        });
        // The list may arrive only after some frames, so they are played until it does. If none
        // comes within the limit the result is null, which a test should check before using the
        // product.
        until([&] { return found != nullptr; });
        return found;
    }
    PaymentDescriptionPtr buy(const std::string& id) {
        auto d = std::make_shared<PaymentDescription>();
        d->product = product(id);
        // The log is cleared after the product was fetched, because fetching sends messages of its
        // own. From here on it holds only what this purchase causes, so counts start again at zero
        // for each one.
        log.clear();
        NotificationCenter::post(LayerManagerNotifications::SHOW_PAYMENT, d);
        // The description is returned so that a test can check that later notifications carry this
        // very object and not a copy.
        return d;
    }
    std::size_t owned() const {
        // Only the simulated store keeps a list of owned purchases. With another store the count
        // is 0 and says nothing.
        auto* s = dynamic_cast<IAPNullable*>(store.get());
        return s ? s->owned().size() : 0;
    }
    uint32_t lastCoins() const { return coins.empty() ? 0 : coins.back(); }
    std::size_t count(const std::string& what) const { return std::size_t(std::count(log.begin(), log.end(), what)); }
};

const std::string START = "LayerManagerNotifications_startPurchase";
const std::string COMPLETE = "Market_purchaseComplete";
const std::string SUCCESS = "LayerManagerNotifications_purchaseSuccess";
const std::string FAILED = "LayerManagerNotifications_purchaseFailed";
// The recording connection builds this line from the message's path, so it stands in one log with
// the notifications and their order can be compared.
const std::string CHECK = "sent market/check";

}  // namespace

TEST(PaymentFlow, AConfirmedPurchaseIsCheckedCreditedOnceAndThenConsumed) {
    Device device;
    GameRun run(device);
    const uint32_t before = run.lastCoins();
    const auto d = run.buy("coins_5100");
    ASSERT_TRUE(d->product);
    EXPECT_EQ(d->product->price().amount(), 5);
    EXPECT_EQ(d->product->price().currency(), "USD");
    EXPECT_EQ(run.log, (std::vector<std::string>{START}));

    // The store answers 400 ms later; until then nothing was sent or credited.
    run.device.clock.advance(390);
    // The clock was moved by hand because whole frames would reach 384 or 400 ms and could not
    // stop at 390. The update is still needed, or no timer would run at all.
    run.device.timers.update();
    EXPECT_EQ(run.log, (std::vector<std::string>{START}));
    EXPECT_EQ(run.owned(), 0u);
    ASSERT_TRUE(run.until([&] { return run.count(SUCCESS) == 1; }));
    // The order matters as much as the entries: the server's check comes before either
    // notification of success.
    EXPECT_EQ(run.log, (std::vector<std::string>{START, CHECK, COMPLETE, SUCCESS}));
    EXPECT_EQ(run.lastCoins(), before + 5100);
    // Both notifications carry the buyer's own description; the store let the purchase go after them.
    ASSERT_EQ(run.watch->descriptions.size(), 3u);
    // Entry 0 belongs to the start of the purchase. The comparison is between pointers, so the
    // completed purchase must carry the same object the buyer handed in.
    EXPECT_EQ(run.watch->descriptions[1], d);
    EXPECT_EQ(run.watch->descriptions[2], d);
    EXPECT_EQ(run.owned(), 0u);
    EXPECT_FALSE(run.payments->paymentOpen());

    // A second purchase of the same pack is a new order: credited again.
    run.buy("coins_5100");
    // Waiting for a count of one is right here too, since buying again cleared the log.
    ASSERT_TRUE(run.until([&] { return run.count(SUCCESS) == 1; }));
    EXPECT_EQ(run.lastCoins(), before + 2 * 5100);
}

TEST(PaymentFlow, ACancelledOrSilentStoreSendsNoCheckAndThePlayerCanTryAgain) {
    for (auto mode : {UnpaidStore::Mode::Cancel, UnpaidStore::Mode::Silent}) {
        SCOPED_TRACE(mode == UnpaidStore::Mode::Cancel ? "cancelled" : "silent");
        Device device;
        auto unpaid = std::make_unique<UnpaidStore>(device.timers, mode);
        // The run takes ownership of the store, so its address is kept beforehand to read the
        // recorded calls. It stays valid as long as the run does.
        UnpaidStore* store = unpaid.get();
        GameRun run(device, std::move(unpaid));
        const uint32_t before = run.lastCoins();
        run.buy("coins_1000");
        // A silent store is given up after the purchase's time-out.
        ASSERT_TRUE(run.until([&] { return run.count(FAILED) == 1; },
                              int(MobileIAPManager::DEFAULT_PURCHASE_TIMEOUT_MS / 16) + 100));
        // The missing check line is the point: without a success from the store the server is not
        // asked.
        EXPECT_EQ(run.log, (std::vector<std::string>{START, FAILED}));
        EXPECT_FALSE(run.payments->paymentOpen());
        EXPECT_TRUE(store->consumed.empty());
        EXPECT_EQ(run.lastCoins(), before);
        // The saved payments under way no longer hold it.
        EXPECT_EQ(run.save->read(TransactionsTracker::SAVE_KEY), Json::array());
        // The player tries again: a new store purchase starts.
        run.buy("coins_1000");
        EXPECT_EQ(run.log, (std::vector<std::string>{START}));
        // The second entry shows that the failed purchase was fully closed; an open one would have
        // kept the new request from the store.
        EXPECT_EQ(store->purchases.size(), 2u);
    }
}

TEST(PaymentFlow, ADoubleTapOnPayStartsOnePurchaseAndLogsTheSecondRequest) {
    Device device;
    GameRun run(device);
    const uint32_t before = run.lastCoins();
    const auto first = run.buy("coins_1000");
    // This is an equal description in an object of its own, so the refusal cannot rest on
    // recognising the same pointer.
    auto second = std::make_shared<PaymentDescription>(*first);
    EXPECT_NO_THROW(NotificationCenter::post(LayerManagerNotifications::SHOW_PAYMENT, second));
    // The logger is shared and may hold other errors, so the message is searched for among the
    // last five lines and not expected in a fixed place.
    const auto errors = Logger::instance().lastLogs(5, LogLevel::ERROR);
    EXPECT_TRUE(std::any_of(errors.begin(), errors.end(),
                            [](const std::string& line) { return line.find("Payment is in process!") != std::string::npos; }));
    ASSERT_TRUE(run.until([&] { return run.count(SUCCESS) == 1; }));
    // The store answers after 400 ms. Sixty more frames, 960 ms, leave time for a second purchase
    // to show itself in the log if one had started.
    run.frames(60);
    EXPECT_EQ(run.log, (std::vector<std::string>{START, CHECK, COMPLETE, SUCCESS}));
    EXPECT_EQ(run.lastCoins(), before + 1000);
}

TEST(PaymentFlow, APurchasePaidButNotConfirmedComesBackAtTheNextStartAndIsCreditedOnce) {
    Device device;
    uint32_t before = 0;
    {
        GameRun run(device);
        before = run.lastCoins();
        run.buy("coins_11000");
        // The program ends right after the store's success, before the server's check.
        ASSERT_TRUE(run.until([&] { return run.owned() == 1; }));
    }
    // The first start finds the paid purchase, has it checked and credits 11000. The next two find
    // nothing left: the check count goes 1, 0, 0 while the balance stays the same, which rules out
    // a credit at each start.
    for (int start = 0; start < 3; ++start) {
        SCOPED_TRACE("start " + std::to_string(start));
        GameRun run(device);
        run.frames(120);
        EXPECT_EQ(run.owned(), 0u);
        EXPECT_EQ(run.lastCoins(), before + 11000);
        // Nothing is bought in these runs, so the log was never cleared and covers the start-up as
        // well.
        EXPECT_EQ(run.count(CHECK), start == 0 ? 1u : 0u);
    }
}

TEST(PaymentFlow, WithNoServerToCheckThePurchaseTheBuyerHearsItFailedAndTheNextStartChecksAndCreditsIt) {
    Device device;
    uint32_t before = 0;
    {
        // Only the payment service's way to the market is cut. The connection still works, so the
        // run starts and fetches its products as usual.
        GameRun run(device, nullptr, [](PaymentService::Services& s, MobileIAPManager&) { s.market = [] { return nullptr; }; });
        before = run.lastCoins();
        const auto d = run.buy("coins_5100");
        ASSERT_TRUE(run.until([&] { return run.count(FAILED) == 1; }));
        EXPECT_EQ(run.log, (std::vector<std::string>{START, FAILED}));
        // Two descriptions are expected, one from the start and one from the failure.
        ASSERT_EQ(run.watch->descriptions.size(), 2u);
        EXPECT_EQ(run.watch->descriptions[1], d) << "the buyer's own purchase failed";
        EXPECT_FALSE(run.payments->paymentOpen()) << "the shop is free for another try";
        EXPECT_EQ(run.owned(), 1u) << "the store keeps the paid purchase";
        EXPECT_EQ(run.lastCoins(), before);
    }
    // The first run had to end before this one, because only one store manager may exist at a
    // time. The device is the same, so the paid purchase is still on the save.
    GameRun next(device);
    ASSERT_TRUE(next.until([&] { return next.owned() == 0; }));
    EXPECT_EQ(next.count(CHECK), 1u);
    EXPECT_EQ(next.lastCoins(), before + 5100) << "the pending purchase is checked and credited at the next start";
}

TEST(PaymentFlow, APurchaseCreditedButNotConsumedIsLetGoWithoutASecondCredit) {
    Device device;
    uint32_t before = 0;
    std::string receipt;
    {
        GameRun run(device);
        before = run.lastCoins();
        run.buy("coins_5100");
        ASSERT_TRUE(run.until([&] { return run.owned() == 1; }));
        // The receipt must be read now, while the store still holds the purchase, because the
        // confirmed purchase is consumed and leaves the list. The cast to a reference throws if
        // the run had another store.
        receipt = dynamic_cast<IAPNullable&>(*run.store).owned()[0]["receipt"].get<std::string>();
        ASSERT_TRUE(run.until([&] { return run.count(SUCCESS) == 1; }));
    }
    // Put the store back as it was before the consumption: the receipt is owned again.
    {
        SharedObjectSaveManager save;
        // This is written between the two runs, through a save manager of its own on the same
        // folder, so the next run's store reads it at its start.
        save.write(IAPNullable::SAVE_KEY, Json::array({{{"productId", "com.vemoro.velkaro.coins_5100"}, {"receipt", receipt}}}));
    }
    GameRun run(device);
    run.frames(120);
    // The server is asked again about the receipt, but the balance shows one credit of 5100 and
    // not two. The store lets the purchase go all the same, so it will not come back at every
    // start.
    EXPECT_EQ(run.count(CHECK), 1u);
    EXPECT_EQ(run.lastCoins(), before + 5100);
    EXPECT_EQ(run.owned(), 0u);
}

TEST(PaymentFlow, TheLocalServerRefusesAReceiptItDidNotIssueForThatProductOrAlreadyCredited) {
    Device device;
    GameRun run(device);
    const auto pack = run.product("coins_1000");
    const auto other = run.product("coins_5100");
    // The request goes straight to the market proxy, past the payment service and the store, so
    // the server's verdict alone is tested. The receipt is encoded here because the server expects
    // it in base64.
    auto check = [&](const Product& product, const std::string& receiptText) {
        std::optional<BackendMarketProxy::PurchaseCheck> verdict;
        run.server->getProxyByClass<BackendMarketProxy>()->requestPurchaseMadeCheck(
            {{"receipt", runtime::base64Encode(receiptText)}}, product, 1,
            [&](const BackendMarketProxy::PurchaseCheck& v) { verdict = v; });
        run.until([&] { return verdict.has_value(); });
        return verdict.value_or(BackendMarketProxy::PurchaseCheck{});
    };
    const uint32_t before = run.lastCoins();
    // A receipt sealed as the store seals them, for an order the store never
    // sold: anyone who reads the code can make one.
    const SimulatedStoreReceipt minted = SimulatedStoreReceipt::issue(pack->code());
    const SimulatedStoreReceipt sold = SimulatedStoreReceipt::issue(pack->code());
    // Both receipts are issued the same way for the same product. Only this one is entered in the
    // save as sold, so the entry alone accounts for the different verdicts.
    SimulatedStoreReceipt::recordSale(*run.save, sold);
    std::string forged = sold.text();
    // The last character is exchanged for one that surely differs: "0" becomes "1" and anything
    // else becomes "0". The length stays the same.
    forged.back() = forged.back() == '0' ? '1' : '0';
    struct Case {
        const char* what;
        const Product& product;
        std::string receipt;
        bool made;
    } cases[] = {
        {"a receipt of another product", *other, sold.text(), false},
        {"a made-up receipt", *pack, "purchaseTestReceipt", false},
        {"an edited receipt", *pack, forged, false},
        {"a well-sealed receipt of an order the store never sold", *pack, minted.text(), false},
        {"the receipt of a sold order", *pack, sold.text(), true},
        {"the same receipt again", *pack, sold.text(), false},
    };
    // The order of the cases counts. The sold receipt is refused for the wrong product first and
    // must still be accepted afterwards, so a refusal does not use it up. Only after its
    // acceptance is the same receipt refused as a repeat.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(check(c.product, c.receipt).purchaseMade, c.made);
    }
    // Six checks add up to a single credit of 1000, the one for the accepted receipt.
    EXPECT_EQ(run.lastCoins(), before + 1000);
}

namespace {
struct MemoryFreeSave : ISaveManager {
    std::map<std::string, Json> values;
    bool isPropertyExists(const std::string& key) const override { return values.count(key) != 0; }
    std::optional<Json> read(const std::string& key) const override {
        auto it = values.find(key);
        return it == values.end() ? std::nullopt : std::optional<Json>(it->second);
    }
    void write(const std::string& key, Json value) override { values[key] = std::move(value); }
};
}  // namespace

TEST(PaymentFlow, WithNoStoreTheStartUpGoesOnAndAPurchaseShowsTheInitErrorAlertInstead) {
    Device device;
    std::vector<std::string> log;
    // The watch and the alert write to the same log, so one comparison at the end shows that an
    // alert came and that no purchase started.
    PurchaseWatch watch(log);
    MemoryFreeSave save;
    PaymentService::Services s;
    // No platform factory is set, which is what "no store" means to the service here.
    s.network = &device.network;
    s.alert = [&](const std::string& title, const std::string& text) { log.push_back("alert " + title + " " + text); };
    s.tracker = std::make_unique<TransactionsTracker>(Analytics::instance(), nullptr, nullptr, save, device.clock,
                                                      TransactionsTracker::Screen{});
    PaymentService payments(std::move(s));
    double progress = 0;
    payments.startLoading([&](ILoadableComponent*, double p) { progress = p; });
    // Loading reports full progress even though the payments failed to start, so a start-up
    // waiting for this component is not held up.
    EXPECT_EQ(progress, 1);
    EXPECT_TRUE(payments.crashed());
    // The service says that it is unavailable, and the empty log on the next line shows that
    // asking with false raises no alert.
    EXPECT_FALSE(payments.checkAvailable(false));
    EXPECT_TRUE(log.empty());
    payments.start();
    auto d = std::make_shared<PaymentDescription>();
    std::string error;
    d->product = std::make_shared<const Product>(*Product::fromRecord({{"code", "c"}, {"pack", Json::object()}}, error));
    NotificationCenter::post(LayerManagerNotifications::SHOW_PAYMENT, d);
    // The alert is the only entry: no start and no failure notification is sent for a purchase
    // that could not begin.
    EXPECT_EQ(log, (std::vector<std::string>{"alert payment_service_init_error_title payment_service_init_error_desc"}));
}

namespace {

// A social network's payment dialog that answers only when the test says so.
class HandSocialPlatform : public IPaymentPlatform {
public:
    void showPlatformPayment(const Product& product, FinishCallback callback) override {
        shown.push_back(product.code());
        // The callback is kept and not called, so the payment stays open until the test answers. A
        // second payment would replace the one kept here.
        pending = std::move(callback);
    }
    void onPaymentChecked(bool, const Json&) override {}
    void checkPendingTransactions(PendingHandler) override {}
    void answer(bool submitted) {
        // The callback is moved out and the slot cleared before the call. A second answer then
        // does nothing, and a new payment opened from inside the callback is not wiped out
        // afterwards.
        FinishCallback callback = std::move(pending);
        pending = nullptr;
        if (callback) callback(submitted, nullptr);
    }
    std::vector<std::string> shown;
    FinishCallback pending;
};

// The stage's pointer: each watch lives as long as its handle.
struct Pointer {
    // Weak references let the service end a watch simply by dropping its handle. Nothing is
    // removed from this list; ended watches stay in it as expired entries and are skipped.
    std::vector<std::weak_ptr<std::function<void()>>> watches;
    PaymentService::PointerWatch source() {
        return [this](std::function<void()> onActivity) -> std::shared_ptr<void> {
            auto watch = std::make_shared<std::function<void()>>(std::move(onActivity));
            watches.push_back(watch);
            return watch;
        };
    }
    void move() {
        // A callback may start another watch, which would grow the list and break the loop over
        // it, so a copy is walked. Locking each entry also keeps the function alive while it runs,
        // even if it drops its own handle.
        const auto snapshot = watches;
        for (const auto& w : snapshot)
            if (auto f = w.lock()) (*f)();
    }
    bool watched() const {
        return std::any_of(watches.begin(), watches.end(), [](const auto& w) { return !w.expired(); });
    }
};

// A web build of one network, paying through the hand platform, the pointer watched by hand.
struct SocialRun {
    // The configuration is loaded in a member's constructor so that it is in place before the run,
    // declared further down, is built. The destructor puts the empty build back once the run is
    // gone.
    struct Build {
        explicit Build(const std::string& net) {
            EXPECT_TRUE(CommonConfig::load("<build>" + (net.empty() ? std::string() : "<social_net type=\"" + net + "\"/>") +
                                           "</build>"));
        }
        ~Build() { CommonConfig::load("<build/>"); }
    };
    Device device;
    Build build;
    // The platform is made while the run is being constructed. This pointer and the pointer watch
    // therefore have to be declared before the run; otherwise their own initialisation would come
    // later and wipe out what was set.
    HandSocialPlatform* platform = nullptr;
    Pointer pointer;
    GameRun run;
    explicit SocialRun(const std::string& net)
        : build(net), run(device, nullptr, [this](PaymentService::Services& s, MobileIAPManager& manager) {
              s.makePlatform = [this, &manager](std::function<void(bool)> init) -> std::unique_ptr<IPaymentPlatform> {
                  // The local server takes its products' prices from the simulated store.
                  manager.init([](bool) {});
                  auto made = std::make_unique<HandSocialPlatform>();
                  platform = made.get();
                  // The platform reports itself ready at once and does not wait for the store,
                  // which is started here only for the product details.
                  init(true);
                  return made;
              };
              s.checkAttempts = 5;
              s.timers = &device.timers;
              s.watchPointer = pointer.source();
          }) {}
    // Moves the clock on by `ms` in frames.
    void wait(int ms) { run.frames(ms / 16); }
};

}  // namespace

TEST(PaymentFlow, OnOdnoklassnikiAPointerMoveAfterASecondAsksTheServerOnceAndItsVerdictEndsThePurchase) {
    SocialRun web("ok");
    const auto d = web.run.buy("coins_1000");
    ASSERT_TRUE(d->product);
    ASSERT_EQ(web.platform->shown, (std::vector<std::string>{d->product->code()}));
    // Within the first second the pointer is not watched: a move asks nothing.
    web.wait(960);
    EXPECT_FALSE(web.pointer.watched());
    web.pointer.move();
    // Sixty frames have passed, and these ten bring the total to 1120 ms, just beyond the second
    // after which the watch begins.
    web.run.frames(10);
    EXPECT_EQ(web.run.log, (std::vector<std::string>{START}));
    EXPECT_TRUE(web.run.payments->paymentOpen());
    EXPECT_TRUE(web.pointer.watched());
    // Start-up and the product request have left messages here. Clearing them makes entry 0 the
    // check that follows.
    web.run.sent.clear();

    // After it, the first move sends one check, and moves after it send none.
    web.pointer.move();
    // The watch is given up as soon as the first move is seen and not when the server answers, so
    // moves made during the request cannot send another check.
    EXPECT_FALSE(web.pointer.watched());
    web.pointer.move();
    ASSERT_TRUE(web.run.until([&] { return web.run.count(FAILED) == 1; }));
    // The purchase is already over; the extra 1920 ms show that no repeated check or second
    // failure follows.
    web.run.frames(120);
    // No receipt: the server has not been paid; the overlay goes and the purchase is over.
    EXPECT_EQ(web.run.log, (std::vector<std::string>{START, CHECK, FAILED}));
    ASSERT_EQ(web.run.sent.size(), 1u);
    // The open payment's product, with no receipt: the dialog gave none.
    EXPECT_EQ(web.run.sent[0]["productId"], d->product->id());
    EXPECT_EQ(web.run.sent[0]["code"], d->product->code());
    EXPECT_TRUE(web.run.sent[0]["receipt"].is_null());
    EXPECT_EQ(web.run.watch->descriptions.back(), d);
    EXPECT_FALSE(web.run.payments->paymentOpen());
    // The tracker has also forgotten the purchase: the saved list is empty, so the next start has
    // nothing to take up again.
    EXPECT_EQ(web.run.save->read(TransactionsTracker::SAVE_KEY), Json::array());

    // The dialog's late answer finds no purchase open and changes nothing; a new purchase can start.
    web.platform->answer(false);
    EXPECT_EQ(web.run.log, (std::vector<std::string>{START, CHECK, FAILED}));
    web.run.buy("coins_1000");
    EXPECT_EQ(web.run.log, (std::vector<std::string>{START}));
    EXPECT_EQ(web.platform->shown.size(), 2u);
}

TEST(PaymentFlow, OnOdnoklassnikiThePlatformsAnswerEndsTheWatchBeforeOrAfterItBegan) {
    // The watch begins after one second. The first case answers at 496 ms, before there is a watch
    // to end, and the second at 1488 ms, while it is running.
    for (int answerAfterMs : {500, 1500}) {
        SCOPED_TRACE(answerAfterMs);
        SocialRun web("ok");
        web.run.buy("coins_1000");
        web.wait(answerAfterMs);
        EXPECT_EQ(web.pointer.watched(), answerAfterMs > 1000);
        web.platform->answer(false);
        EXPECT_FALSE(web.pointer.watched());
        // For the early answer this wait passes the moment at which the watch would have begun. It
        // must not begin then, so the answer has to cancel the planned start as well.
        web.wait(2000);
        web.pointer.move();
        web.run.frames(120);
        EXPECT_FALSE(web.pointer.watched());
        // No check is sent in either case, because the platform's own refusal settles the purchase
        // without the server.
        EXPECT_EQ(web.run.log, (std::vector<std::string>{START, FAILED}));
        EXPECT_FALSE(web.run.payments->paymentOpen());
    }
}

TEST(PaymentFlow, OtherNetworksNeverWatchThePointerAfterAPayment) {
    // The empty name builds a configuration with no network element at all, so the default is
    // covered along with the named networks.
    for (const char* net : {"vk", "mm", "fb", ""}) {
        SCOPED_TRACE(net);
        SocialRun web(net);
        web.run.buy("coins_1000");
        web.wait(3000);
        EXPECT_FALSE(web.pointer.watched());
        web.pointer.move();
        web.run.frames(120);
        EXPECT_EQ(web.run.log, (std::vector<std::string>{START}));
        // After about three seconds the purchase is still open: on these networks neither time nor
        // the pointer ends it.
        EXPECT_TRUE(web.run.payments->paymentOpen());
        // The platform's own answer still ends it.
        web.platform->answer(false);
        EXPECT_EQ(web.run.log, (std::vector<std::string>{START, FAILED}));
    }
}

namespace {

// The web build's payment: the VK network's payment window on the desktop's
// stand-in page, whose answer `paid` (or none) the test plays.
struct VkPaymentWindow {
    // The page is declared before the manager that works on its address, so it is destroyed after
    // it.
    ScriptedHostingPage page;
    std::unique_ptr<SocialManager> social;
    explicit VkPaymentWindow(runtime::Timers& timers) {
        // Connecting and asking for the user are answered by the page within the call itself, so
        // the network starts without help. The payment window has no script, which leaves its
        // answer to the test.
        page.scripts["connectToVk"] = [this](const Json&) { page.fire("vkConnected"); };
        page.scripts["getCurrentUserInfoVk"] = [this](const Json&) { page.fire("vkUserInfoGot", Json::array({{{"id", 5}}})); };
        SocialManager::Env env;
        env.page = {&page, &timers, nullptr};
        social = std::make_unique<SocialManager>("vk", std::move(env));
        social->startLoading();
    }
    // The server's catalogue still reads its products' details from the
    // simulated store, which starts as it does beside the store's platform.
    void platform(PaymentService::Services& s, MobileIAPManager& store) {
        SocialManager* m = social.get();
        // The sales of the simulated receipts are recorded on the local save, as the hub does.
        auto sales = std::make_shared<SharedObjectSaveManager>();
        // The factory's copy of the shared pointer keeps the sales record alive, because the
        // platform receives only a bare pointer to it.
        s.makePlatform = [m, &store, sales](std::function<void(bool)> init) {
            // Here the store's own start decides whether the platform is ready, as its result goes
            // straight to the service's callback.
            store.init(std::move(init));
            return std::make_unique<SocialPaymentPlatform>(
                [m](const Product& product, std::function<void(bool)> done) { m->showPaymentFromSource(product, done); },
                true, sales.get());
        };
        s.checkAttempts = 5;
    }
};

}  // namespace

TEST(PaymentFlow, ANetworkPaymentIsCreditedOnlyOnceThePageConfirmedItAndTheServerCheckedIt) {
    for (const char* answer : {"vkPaymentConfirmed", "vkPaymentDenied", ""}) {
        Device device;
        // The platform made for the run calls into this window's network, so the window is
        // declared first and outlives the run.
        VkPaymentWindow window(device.timers);
        GameRun run(device, nullptr, [&](PaymentService::Services& s, MobileIAPManager& store) { window.platform(s, store); });
        const uint32_t before = run.lastCoins();
        run.buy("coins_5100");
        const auto shown = window.page.callsOf("showPaymentVk");
        // Exactly one payment window must have opened before any answer is played; the first index
        // picks that call and the second its first argument.
        ASSERT_EQ(shown.size(), 1u) << answer;
        EXPECT_EQ(shown[0][0]["type"], "item");
        if (*answer) window.page.fire(answer);
        // Either ending stops the wait, since the case without an answer has to end too. The limit
        // of 1000 frames gives it 16 seconds of game time.
        ASSERT_TRUE(run.until([&] { return run.count(SUCCESS) + run.count(FAILED) == 1; }, 1000)) << answer;
        const bool paid = std::string(answer) == "vkPaymentConfirmed";
        EXPECT_EQ(run.count(SUCCESS), paid ? 1u : 0u) << answer;
        // The server is asked only after the page confirmed the payment. A denied or unanswered
        // window ends as failed with no check and no coins.
        EXPECT_EQ(run.count(CHECK), paid ? 1u : 0u) << answer;
        EXPECT_EQ(run.lastCoins(), before + (paid ? 5100 : 0)) << answer;
    }
}
