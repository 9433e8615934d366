// Adding one offline command to a send queue that already holds 9,000 saved
// commands, against the least the same add needs: the local save written
// durably once with the content it then holds (the store's encoding and its
// flush, which every saved change pays whatever the queue's size). The queue
// side also compresses the segment the command joins; it must not grow with
// the queue. The two sides run paired and interleaved, a hundred adds a
// round; the last line is the ratio of their medians:
// "backend_queue_add_ratio 1.3".
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "backend/crypto/NullableDataCryptographer.h"
#include "backend/mobile/save/MobileBackendMessagesQueue.h"
#include "core/save/SharedObjectSaveManager.h"
#include "runtime/Files.h"
#include "runtime/SharedObject.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {
constexpr int HELD = 9000;
constexpr int ADDS = 100;
constexpr int ROUNDS = 7;

game::BackendMessage command(int n) {
    return game::BackendMessage("log", "history",
                                {{"n", n}, {"action", "UseBoosterAction"}, {"booster", "MagicEye"}, {"time", 1000 + n}});
}

struct Device {
    fs::path folder;
    game::SharedObjectSaveManager save;
    game::MobileBackendMessagesQueue queue;
    explicit Device(const fs::path& f)
        : folder((::setenv("XDG_DATA_HOME", f.c_str(), 1), f)),
          queue(save, std::make_shared<game::NullableDataCryptographer>()) {}
};

// Seconds per add, over ADDS adds to the held queue.
double queueSide(Device& device, int& next) {
    const auto start = Clock::now();
    for (int i = 0; i < ADDS; ++i) device.queue.add(false, command(next++));
    return std::chrono::duration<double>(Clock::now() - start).count() / ADDS;
}

// Seconds per durable write of the store's content as it stands.
double anchorSide(Device& device) {
    const auto store = runtime::SharedObject::getLocal("plk");
    const fs::path file = device.folder / "anchor.sol";
    const auto start = Clock::now();
    for (int i = 0; i < ADDS; ++i) runtime::Files::writeFileDurably(file, runtime::SharedObject::encode(store->data()));
    return std::chrono::duration<double>(Clock::now() - start).count() / ADDS;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}
}  // namespace

int main() {
    const fs::path root = fs::temp_directory_path() / ("velkaro-bench-queue-add-" + std::to_string(::getpid()));
    fs::create_directories(root);
    std::vector<double> queue, anchor;
    {
        Device device(root);
        // The held commands, saved in one batch to set up quickly.
        device.save.beginBatch();
        for (int n = 0; n < HELD; ++n) device.queue.add(false, command(n));
        device.save.endBatch();
        int next = HELD;
        for (int round = 0; round < ROUNDS; ++round) {
            // Alternate which side goes first, so neither always runs on a warm cache.
            if (round % 2 == 0) {
                queue.push_back(queueSide(device, next));
                anchor.push_back(anchorSide(device));
            } else {
                anchor.push_back(anchorSide(device));
                queue.push_back(queueSide(device, next));
            }
            std::printf("round %d: add %.3f ms, anchor %.3f ms, ratio %.2f (%zu commands held)\n", round,
                        queue.back() * 1e3, anchor.back() * 1e3, queue.back() / anchor.back(),
                        device.queue.savedCommands());
        }
        if (device.queue.savedCommands() != std::size_t(next)) std::abort();
    }
    std::error_code ec;
    fs::remove_all(root, ec);
    std::printf("backend_queue_add_ratio %.2f\n", median(queue) / median(anchor));
    return 0;
}
