/*
 * Forks a child that runs the real payment path against the local save, kills it, then reads the
 * same save from the parent and compares coins with credited receipts. Parent and child share the
 * save folder, found through an inherited environment variable, and a pipe that carries one byte
 * when the child is ready to buy and one for each purchase that ends. The parent times those
 * bytes, and the mean sets the range from which the next kill instant is drawn. Receipts seen
 * after any round are gathered in one set, which the last, unkilled start must find fully spent.
 */
#include "PurchaseKillHarness.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <set>

#include "backend/BackendServer.h"
#include "backend/mobile/MobileBackendSetup.h"
#include "backend/mobile/emulator/LocalEmulatorServer.h"
#include "backend/mobile/emulator/SimulatedStoreReceipt.h"
#include "backend/proxies/BackendMarketProxy.h"
#include "core/notifications/NotificationCenter.h"
#include "core/save/SharedObjectSaveManager.h"
#include "model/analytics/Analytics.h"
#include "payment/IAPNullable.h"
#include "payment/MobileIAPManager.h"
#include "payment/PaymentService.h"
#include "runtime/Clock.h"
#include "runtime/Crypto.h"
#include "runtime/Files.h"
#include "runtime/Random.h"

namespace game {

namespace {

constexpr const char* PACK = "coins_1000";
// Must equal what the local server credits for `PACK`, since the check multiplies it by the number
// of spent receipts.
constexpr uint32_t PACK_COINS = 1000;

class AlwaysOnline final : public INetworkManager {
public:
    // Retries within the call, so nothing waits for a dialog that no one would answer.
    void alertNoInternet(std::function<void()> retry, bool) override {
        if (retry) retry();
    }
    bool isAvailable() const override { return true; }
    bool isWiFi() const override { return true; }
    void destroy() override {}
};

// Ends a purchase the payment service posted, so the next one may start.
class PurchaseEnd final : public NotificationObserver {
public:
    // Listens for success and failure alike: either outcome has to free the buying loop, or it
    // would wait forever.
    explicit PurchaseEnd(int ackFd) : ackFd_(ackFd) {
        NotificationCenter::addObserver(LayerManagerNotifications::PURCHASE_SUCCESS.name(), *this, "done");
        NotificationCenter::addObserver(LayerManagerNotifications::PURCHASE_FAILED.name(), *this, "done");
    }
    NotificationHandler notificationHandler(std::string_view) override {
        return [this](const std::any&) {
            // Only clears the flag; the next purchase is posted by the loop in `childRuns`, not
            // from inside this notification.
            open = false;
            // Tells the parent a purchase has ended, so it can aim its kill at the next one.
            const char ended = 'p';
            if (::write(ackFd_, &ended, 1) != 1) ::_exit(3);
        };
    }
    bool open = false;

private:
    int ackFd_;
};

// One start of the game's payment path; it never returns.
[[noreturn]] void childRuns(const std::filesystem::path& firstStart, int ackFd, bool buys) {
    // Time moves only when `frame` advances this clock, so simulated delays pass as fast as the
    // processor runs them. The kill, by contrast, is aimed in real time.
    runtime::ManualClock clock(0, 1'767'000'000'000);
    runtime::ScopedClock installed(clock);
    runtime::Timers timers(clock);
    DelayedCall dc;
    AlwaysOnline network;
    auto save = std::make_shared<SharedObjectSaveManager>();
    IAPNullable store(timers, save.get());
    MobileIAPManager manager(store, timers, {});

    MobileBackendOptions options;
    options.timers = &timers;
    options.delayedCall = &dc;
    options.network = &network;
    options.version = "0.1.0";
    options.save = save;
    options.levelPlaces = {runtime::Files::storageFolder(), firstStart.parent_path().parent_path(), {}, {}};
    options.localServer = true;
    options.firstStartFile = firstStart;
    // This path needs no level loader, so a request for one ends the child. The exit codes in this
    // function differ by cause, apart from 3, which any failed pipe write shares; the parent
    // reports them through the wait status.
    options.loaderFactory = []() -> std::unique_ptr<ILevelsLoader> { ::_exit(5); };
    options.environment.loadProductDetails = [&manager](const std::vector<std::string>& codes,
                                                        std::function<void(const runtime::Json&)> callback) {
        manager.registerProducts(codes, std::move(callback));
    };
    BackendServer::Hooks hooks;
    hooks.version = "0.1.0";
    hooks.loginFailed = [] { ::_exit(6); };
    hooks.showReloadDialog = [](const std::string&) { ::_exit(7); };
    BackendServer server(makeMobileBackendConnection(std::move(options)), hooks);

    PaymentService::Services s;
    s.market = [&server] { return server.getProxyByClass<BackendMarketProxy>(); };
    s.network = &network;
    s.makePlatform = [&manager](std::function<void(bool)> init) {
        return std::make_unique<MobilePaymentPlatform>(manager, std::move(init));
    };
    s.tracker = std::make_unique<TransactionsTracker>(Analytics::instance(), nullptr, s.market, *save, clock,
                                                      TransactionsTracker::Screen{});
    PaymentService payments(std::move(s));
    payments.startLoading();
    bool connected = false;
    server.connect(nullptr, "local", [&](const runtime::Json&) { connected = true; });
    // One step of 16 ms for both time sources. The clock moves before `timers.update()`, so timers
    // falling due in this step can fire in it.
    const auto frame = [&] {
        dc.advanceTime(0.016);
        clock.advance(16);
        timers.update();
    };
    // The limit counts frames, not real time: 2000 frames of 16 ms are 32 simulated seconds. Both
    // the login and the payment service must be ready before `start`.
    for (int i = 0; i < 2000 && !(connected && payments.fullyLoaded()); ++i) frame();
    if (!connected || !payments.fullyLoaded()) ::_exit(8);
    payments.start();

    if (!buys) {
        // The last start: the purchases the store still holds are checked, then it ends.
        for (int i = 0; i < 600; ++i) frame();
        ::_exit(store.owned().empty() ? 0 : 9);
    }
    // Filled by the callback below, perhaps some frames later. An empty product list leaves it
    // null, and the child ends with code 10.
    std::shared_ptr<const Product> pack;
    server.getProxyByClass<BackendMarketProxy>()->requestProducts({PACK}, [&](const std::vector<Product>& list) {
        if (!list.empty()) pack = std::make_shared<const Product>(list.front());
    });
    for (int i = 0; i < 200 && !pack; ++i) frame();
    if (!pack) ::_exit(10);
    // Sent before the first purchase, so the parent's timing of that purchase starts here. The
    // parent checks that a byte came, not its value.
    const char ready = 1;
    if (::write(ackFd, &ready, 1) != 1) ::_exit(3);
    PurchaseEnd end(ackFd);
    for (;;) {
        if (!end.open) {
            // Set before the post: if the purchase ended within the post itself, setting it
            // afterwards would overwrite the handler's false and no further purchase would start.
            end.open = true;
            auto payment = std::make_shared<PaymentDescription>();
            payment->product = pack;
            NotificationCenter::post(LayerManagerNotifications::SHOW_PAYMENT, payment);
        }
        frame();
    }
}

struct SavedState {
    std::optional<int64_t> coins;  // none before the first login is stored
    std::vector<std::string> spent;
    std::vector<std::string> heldOrders;  // order ids of the receipts the store holds
};

bool readState(SavedState& state, std::string& why) {
    // A new manager for each call, because children change the save between calls.
    SharedObjectSaveManager save;
    const auto coins = save.read("coins");
    // A missing or non-numeric balance leaves `coins` empty, and the caller then counts with the
    // first-start coins.
    if (coins && coins->is_number()) state.coins = coins->get<int64_t>();
    if (const auto spent = save.read("spent_receipts"); spent && spent->is_array())
        for (const auto& s : *spent) state.spent.push_back(s.get<std::string>());
    if (const auto held = save.read(IAPNullable::SAVE_KEY); held && held->is_array())
        for (const auto& p : *held) {
            // Held purchases are noted by order id, the same key the spent list is compared by, so
            // one purchase counts once whether held or spent.
            const auto receipt = SimulatedStoreReceipt::read(p["receipt"].get<std::string>());
            if (!receipt) {
                why = "the store holds a receipt it cannot read";
                return false;
            }
            state.heldOrders.push_back(receipt->orderId);
        }
    // A set drops repeats, so a smaller size means some receipt is listed twice.
    const std::set<std::string> distinct(state.spent.begin(), state.spent.end());
    if (distinct.size() != state.spent.size()) {
        why = "a receipt was credited twice";
        return false;
    }
    return true;
}

// Runs one child; a buying one is killed once `purchases` purchases have ended
// and then `killAfterUs` more have passed. `cycleUs` learns how long a purchase takes.
int runChild(const std::filesystem::path& firstStart, bool buys, uint32_t purchases, int64_t killAfterUs,
             int64_t& cycleUs, std::string& why) {
    int fds[2];
    if (::pipe(fds) != 0) {
        why = "pipe failed";
        return -1;
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(fds[0]);
        // Never returns, so the child cannot fall through into the parent's code below.
        childRuns(firstStart, fds[1], buys);
    }
    ::close(fds[1]);
    int status = 0;
    if (buys) {
        char ready = 0;
        // The parent has closed its own write end, so this read returns 0 instead of blocking
        // forever when the child dies early.
        if (::read(fds[0], &ready, 1) != 1) {
            ::waitpid(child, &status, 0);
            ::close(fds[0]);
            why = "the child ended before it bought (status " + std::to_string(status) + ")";
            return -1;
        }
        auto last = std::chrono::steady_clock::now();
        for (uint32_t i = 0; i < purchases; ++i) {
            char ended = 0;
            // A child that died ends the wait early. It has not been reaped yet, so its pid cannot
            // have been reused when the signal is sent, and the status check below reports its own
            // exit.
            if (::read(fds[0], &ended, 1) != 1) break;
            const auto now = std::chrono::steady_clock::now();
            // A running mean, so one slow purchase does not widen the aim for good.
            const int64_t took = std::chrono::duration_cast<std::chrono::microseconds>(now - last).count();
            // For example, a mean of 5000 and a purchase of 13000 give (35000 + 13000) / 8 = 6000.
            cycleUs = (cycleUs * 7 + took) / 8;
            last = now;
        }
        const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(killAfterUs);
        // Spins rather than sleeps, since a sleep may wake later than asked and the delay is
        // counted in microseconds.
        while (std::chrono::steady_clock::now() < until) {
        }
        ::kill(child, SIGKILL);
    }
    ::waitpid(child, &status, 0);
    ::close(fds[0]);
    // Any end other than the parent's SIGKILL is a failure, even a normal exit. The number shown
    // is the raw wait status: on Linux, exit code 8 appears as 2048.
    if (buys && !(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)) {
        why = "the child ended before it was killed (status " + std::to_string(status) + ")";
        return -1;
    }
    if (!buys && !(WIFEXITED(status) && WEXITSTATUS(status) == 0)) {
        why = "the last start did not settle the held purchases (status " + std::to_string(status) + ")";
        return -1;
    }
    return 0;
}

}  // namespace

// Erases `folder` before the first round and leaves XDG_DATA_HOME pointing at it in the calling
// process. Stops at the first failure, with the kills so far in the report.
PurchaseKillReport runPurchaseKillHarness(const std::filesystem::path& folder,
                                          const std::filesystem::path& firstStartFile, int kills, uint64_t seed) {
    PurchaseKillReport report;
    ::setenv("XDG_DATA_HOME", folder.c_str(), 1);
    std::error_code ec;
    // The profile must be new, because the coin check counts from the first-start balance.
    std::filesystem::remove_all(folder, ec);
    std::filesystem::create_directories(folder, ec);
    std::string error;
    const auto firstStart = LocalEmulatorServer::loadFirstStart(firstStartFile, error);
    if (!firstStart) {
        report.failure = error;
        return report;
    }
    const int64_t base = (*firstStart)["profile"].value("coins", int64_t(0));
    // The seed fixes the sequence of draws but not the exact kill instants, whose range follows
    // measured times.
    runtime::SeededRandom random(seed);
    // Grows over all rounds and never shrinks, so a receipt that later vanishes from both the held
    // and the spent list is still missed at the end.
    std::set<std::string> issued;

    const auto check = [&](const std::string& when) {
        SavedState state;
        std::string why;
        if (!readState(state, why)) {
            report.failure = when + ": " + why;
            return false;
        }
        // A receipt that moves from held to spent between rounds stays a single entry.
        issued.insert(state.spent.begin(), state.spent.end());
        issued.insert(state.heldOrders.begin(), state.heldOrders.end());
        const int64_t coins = state.coins.value_or(base);
        // With three receipts spent, the balance must be `base` + 3000. A receipt still held adds
        // nothing yet, so a kill before the credit passes here and is settled by a later start.
        if (coins != base + int64_t(PACK_COINS) * int64_t(state.spent.size())) {
            report.failure = when + ": the server holds " + std::to_string(coins) + " coins for " +
                             std::to_string(state.spent.size()) + " credited packs";
            return false;
        }
        return true;
    };

    // How long one purchase takes, learnt from the children (a first guess until then).
    int64_t cycleUs = 5000;
    for (int round = 0; round < kills; ++round) {
        std::string why;
        // After 0 or 1 ended purchases, at a random instant of the next one.
        const uint32_t purchases = random.below(2);
        // The added 1 makes the whole mean reachable and keeps the range above zero: a mean of
        // 5000 draws from 0 to 5000. The cap limits the delay to one second and keeps the cast
        // within 32 bits.
        const int64_t at = random.below(uint32_t(std::min<int64_t>(cycleUs, 1'000'000)) + 1);
        if (runChild(firstStartFile, true, purchases, at, cycleUs, why) != 0) {
            report.failure = "round " + std::to_string(round) + ": " + why;
            return report;
        }
        ++report.kills;
        if (!check("round " + std::to_string(round))) return report;
    }
    std::string why;
    // The two zeros are unused when the child does not buy, and `cycleUs` stays as it was.
    if (runChild(firstStartFile, false, 0, 0, cycleUs, why) != 0) {
        report.failure = why;
        return report;
    }
    if (!check("the last start")) return report;
    SavedState last;
    // The result can be ignored: `check` has just read the same save successfully, and no child
    // has run since.
    readState(last, why);
    report.packsIssued = issued.size();
    report.purchaseUs = cycleUs;
    // Held purchases are reported first, as they would also make the counts differ. With none
    // held, equal sizes mean equal sets, because `check` put every spent receipt into `issued` and
    // refused repeats.
    if (!last.heldOrders.empty()) {
        report.failure = "the store still holds " + std::to_string(last.heldOrders.size()) + " purchases";
    } else if (last.spent.size() != issued.size()) {
        report.failure = std::to_string(issued.size()) + " packs were paid but " + std::to_string(last.spent.size()) +
                         " credited";
    }
    return report;
}

}  // namespace game
