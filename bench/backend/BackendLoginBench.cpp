// A first start and a login through the game's own connection to the local
// server, over a store on the disk: the emulator writes its defaults and the
// rebuilt mirror in one batch each (one flush per command), against the same
// work with every write flushed on its own. The two sides run paired and
// interleaved; each round prints both times, and the last line is the ratio
// of their medians: "backend_login_batch_ratio 0.05" (batched / one by one).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "backend/BackendServer.h"
#include "backend/mobile/MobileBackendSetup.h"
#include "backend/mobile/emulator/LocalEmulatorServer.h"
#include "core/save/SharedObjectSaveManager.h"
#include "runtime/Clock.h"
#include "runtime/SharedObject.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {
constexpr int ROUNDS = 7;

class NoNetwork : public game::INetworkManager {
public:
    void alertNoInternet(std::function<void()>, bool) override {}
    bool isAvailable() const override { return false; }
    bool isWiFi() const override { return false; }
    void destroy() override {}
};

// The device's store with batches ignored: every write is flushed at once.
class WriteByWrite : public game::ISaveManager {
public:
    explicit WriteByWrite(const fs::path& file) : inner_(file) {}
    bool isPropertyExists(const std::string& key) const override { return inner_.isPropertyExists(key); }
    std::optional<runtime::Json> read(const std::string& key) const override { return inner_.read(key); }
    void write(const std::string& key, runtime::Json value) override { inner_.write(key, std::move(value)); }

private:
    game::SharedObjectSaveManager inner_;
};

// Seconds from nothing on the disk to the login's answer; the flushes it took.
double loginSide(const fs::path& folder, bool batched, uint64_t& flushes) {
    fs::create_directories(folder);
    const fs::path file = folder / "plk.sol";
    runtime::ManualClock clock{0, 1'767'000'000'000};
    runtime::Timers timers{clock};
    game::DelayedCall dc;
    NoNetwork network;
    const auto start = Clock::now();
    bool done = false;
    {
        game::MobileBackendOptions options;
        options.timers = &timers;
        options.delayedCall = &dc;
        options.network = &network;
        options.version = "0.1.0";
        options.levelPlaces = {folder / "storage", fs::path(VELKARO_SOURCE_DIR) / "content", {}, {}};
        options.firstStartFile = fs::path(VELKARO_SOURCE_DIR) / game::LocalEmulatorServer::FIRST_START_PATH;
        options.loaderFactory = []() -> std::unique_ptr<game::ILevelsLoader> { std::abort(); };
        if (batched)
            options.save = std::make_shared<game::SharedObjectSaveManager>(file);
        else
            options.save = std::make_shared<WriteByWrite>(file);
        game::BackendServer server(game::makeMobileBackendConnection(std::move(options)), {});
        server.connect(nullptr, "local", [&](const runtime::Json&) { done = true; });
        for (int i = 0; i < 100 && !done; ++i) dc.advanceTime(0.016);
        flushes = runtime::SharedObject::open(file)->flushCount();
    }
    if (!done) std::abort();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}
}  // namespace

int main() {
    const fs::path root = fs::temp_directory_path() / ("velkaro-bench-login-" + std::to_string(::getpid()));
    std::vector<double> batched, single;
    for (int round = 0; round < ROUNDS; ++round) {
        const fs::path a = root / std::string("a").append(std::to_string(round)),
                       b = root / std::string("b").append(std::to_string(round));
        uint64_t fa = 0, fb = 0;
        if (round % 2 == 0) {
            batched.push_back(loginSide(a, true, fa));
            single.push_back(loginSide(b, false, fb));
        } else {
            single.push_back(loginSide(b, false, fb));
            batched.push_back(loginSide(a, true, fa));
        }
        std::printf("round %d: batched %.1f ms (%llu flushes), write by write %.1f ms (%llu flushes)\n", round,
                    batched.back() * 1000, (unsigned long long)fa, single.back() * 1000, (unsigned long long)fb);
    }
    std::error_code ec;
    fs::remove_all(root, ec);
    std::printf("backend_login_batch_ratio %.3f\n", median(batched) / median(single));
    return 0;
}
