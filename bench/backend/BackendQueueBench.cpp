// Adding 1,000 offline commands to the send queue one by one (each add saves
// and flushes the queue; the batch then enciphers every command) against the
// least the same work needs: per command, its envelope enciphered with
// OpenSSL's EVP directly, and the same queue bytes compressed with zlib and
// written durably once. The two sides run paired and interleaved; the last
// line is the ratio of their medians: "backend_queue_ratio 1.2".
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "backend/connection/BackendHttpTransport.h"
#include "backend/crypto/BackendDataCryptographer.h"
#include "backend/mobile/save/MobileBackendMessagesQueue.h"
#include "core/save/SharedObjectSaveManager.h"
#include "core/utils/JSONToString.h"
#include "runtime/Files.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {
constexpr int COMMANDS = 1000;
constexpr int ROUNDS = 5;
// The bench's own keys.
const std::string PASSWORD = "bench-password-1";
const std::string SIGNING_KEY = "bench-signkey";

game::BackendMessage command(int n) {
    return game::BackendMessage("log", "history",
                                {{"n", n}, {"action", "UseBoosterAction"}, {"booster", "MagicEye"}, {"time", 1000 + n}});
}

double queueSide(const fs::path& folder) {
    ::setenv("XDG_DATA_HOME", folder.c_str(), 1);
    const auto start = Clock::now();
    {
        game::SharedObjectSaveManager save;
        game::MobileBackendMessagesQueue queue(
            save, std::make_shared<game::BackendDataCryptographer>(PASSWORD, SIGNING_KEY));
        for (int n = 0; n < COMMANDS; ++n) queue.add(false, command(n));
        const std::size_t entries = queue.first()->message().data().size();
        if (entries != COMMANDS) std::abort();
    }
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double baselineSide(const fs::path& folder) {
    fs::create_directories(folder);
    const auto start = Clock::now();
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    std::string records = "[";
    std::vector<unsigned char> compressed;
    std::size_t cipheredBytes = 0;
    for (int n = 0; n < COMMANDS; ++n) {
        const game::BackendMessage m = command(n);
        // The envelope, enciphered.
        const std::string text = game::JSONToString::convert(game::BackendHttpTransport::messageToJSON(m), true);
        unsigned char iv[16];
        RAND_bytes(iv, 16);
        std::vector<unsigned char> out(text.size() + 16);
        int len = 0;
        EVP_EncryptInit_ex(ctx, EVP_aes_128_ctr(), nullptr, reinterpret_cast<const unsigned char*>(PASSWORD.data()), iv);
        EVP_EncryptUpdate(ctx, out.data(), &len, reinterpret_cast<const unsigned char*>(text.data()), int(text.size()));
        cipheredBytes += std::size_t(len);
        // The queue's bytes, compressed and written durably.
        if (n) records += ",";
        records += m.toObject().dump();
        const std::string bytes = records + "]";
        uLongf size = compressBound(uLong(bytes.size()));
        compressed.resize(size);
        compress2(compressed.data(), &size, reinterpret_cast<const Bytef*>(bytes.data()), uLong(bytes.size()), 1);
        compressed.resize(size);
        runtime::Files::writeFileDurably(folder / "queue.bin", runtime::Bytes(compressed.begin(), compressed.end()));
    }
    EVP_CIPHER_CTX_free(ctx);
    if (cipheredBytes == 0) std::abort();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}
}  // namespace

int main() {
    const fs::path root = fs::temp_directory_path() / ("velkaro-bench-backend-" + std::to_string(::getpid()));
    std::vector<double> queue, baseline;
    for (int round = 0; round < ROUNDS; ++round) {
        // Alternate which side goes first, so neither always runs on a warm cache.
        const fs::path q = root / std::string("q").append(std::to_string(round)),
                       b = root / std::string("b").append(std::to_string(round));
        if (round % 2 == 0) {
            queue.push_back(queueSide(q));
            baseline.push_back(baselineSide(b));
        } else {
            baseline.push_back(baselineSide(b));
            queue.push_back(queueSide(q));
        }
        std::printf("round %d: queue %.3f s, baseline %.3f s, ratio %.2f\n", round, queue.back(), baseline.back(),
                    queue.back() / baseline.back());
    }
    std::error_code ec;
    fs::remove_all(root, ec);
    std::printf("backend_queue_ratio %.2f\n", median(queue) / median(baseline));
    return 0;
}
