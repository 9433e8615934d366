#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

#include "runtime/Json.h"

namespace game {

// A request that several callers share and that ends with its first answer:
// `call` starts the method once (later calls do nothing), `respond` hands the
// answer, through the response parser when one is set, to every callback in
// the order added; the request is then spent and forgets its method, parser
// and callbacks, and later answers are ignored. The method does not get a
// completion function: whoever hears the answer calls `respond`.
class AsyncRequestHandler {
public:
    using Method = std::function<void()>;
    using Callback = std::function<void(const runtime::Json& result)>;
    using Parser = std::function<runtime::Json(const runtime::Json& response)>;

    static constexpr uint32_t MIN_ATTEMPT_INTERVAL_MS = 100;

    explicit AsyncRequestHandler(Method method) : method_(std::move(method)) {
        if (!method_) throw std::invalid_argument("method must be not null");
    }

    // A null callback is ignored; a spent request takes none.
    void addCallback(Callback callback) {
        if (complete_) throw std::logic_error("this request has already been complete");
        if (callback) callbacks_.push_back(std::move(callback));
    }
    void call() {
        if (attempts_ > 0 || complete_) return;
        ++attempts_;
        Method method = method_;
        method();
    }
    void respond(const runtime::Json& response) {
        if (complete_) return;
        complete_ = true;
        const runtime::Json result = parser_ ? parser_(response) : response;
        std::vector<Callback> callbacks;
        callbacks.swap(callbacks_);
        method_ = nullptr;
        parser_ = nullptr;
        for (const auto& callback : callbacks) callback(result);
    }
    void destroy() {
        complete_ = true;
        callbacks_.clear();
        method_ = nullptr;
        parser_ = nullptr;
    }

    void setResponseParser(Parser parser) { parser_ = std::move(parser); }
    // At least one attempt; at least 100 ms between attempts.
    void setMaxAttempts(uint32_t attempts) { maxAttempts_ = std::max<uint32_t>(1, attempts); }
    void setAttemptInterval(uint32_t ms) { attemptInterval_ = std::max(MIN_ATTEMPT_INTERVAL_MS, ms); }
    uint32_t maxAttempts() const { return maxAttempts_; }
    uint32_t attemptInterval() const { return attemptInterval_; }
    bool complete() const { return complete_; }

private:
    Method method_;
    Parser parser_;
    std::vector<Callback> callbacks_;
    uint32_t maxAttempts_ = 1;
    uint32_t attemptInterval_ = 500;
    uint32_t attempts_ = 0;
    bool complete_ = false;
};

}  // namespace game
