#pragma once

#include "backend/fake/IFakeLevelSource.h"
#include "runtime/Http.h"

namespace game {

// The level-storage service over HTTPS; answers larger than MAX_BYTES or not
// JSON are failures.
class HttpFakeLevelSource final : public IFakeLevelSource {
public:
    static constexpr std::size_t MAX_BYTES = 8u << 20;
    HttpFakeLevelSource(runtime::HttpClient& http, std::string address) : http_(http), address_(std::move(address)) {}
    void fetch(const std::string& request, Answer answer) override;
    std::string address() const override { return address_; }

private:
    runtime::HttpClient& http_;
    std::string address_;
};

}  // namespace game
