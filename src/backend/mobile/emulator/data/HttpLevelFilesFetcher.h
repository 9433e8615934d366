#pragma once

#include <memory>

#include "backend/mobile/emulator/data/ILevelFilesFetcher.h"
#include "runtime/Http.h"

namespace game {

// Level files over the runtime's HTTP client. An answer larger than
// MAX_BYTES, or one with an error status, is a failed download.
class HttpLevelFilesFetcher final : public ILevelFilesFetcher {
public:
    static constexpr std::size_t MAX_BYTES = 64u << 20;
    explicit HttpLevelFilesFetcher(runtime::HttpClient& http) : http_(http) {}
    void fetch(const std::string& url, Fetched callback) override;

private:
    runtime::HttpClient& http_;
};

}  // namespace game
