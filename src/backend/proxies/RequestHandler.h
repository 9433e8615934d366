#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

#include "backend/message/BackendResponse.h"
#include "runtime/Json.h"

namespace game {

// One request to the server that ends with its first answer: `call` sends it
// once through the method given, the first answer is turned into the result
// by the response parser and handed to every callback added, and the handler
// is spent (later answers do nothing). Made with `std::make_shared`, it keeps
// itself alive until that answer.
template <typename Result>
class RequestHandler : public std::enable_shared_from_this<RequestHandler<Result>> {
public:
    using OnResponse = std::function<void(const BackendResponse&)>;
    using Method = std::function<void(const runtime::Json& params, OnResponse onResponse)>;
    using Parser = std::function<Result(const BackendResponse&)>;
    using Callback = std::function<void(const Result&)>;

    static constexpr uint32_t MIN_ATTEMPT_INTERVAL_MS = 100;

    RequestHandler(Method method, Parser responseParser, runtime::Json params = nullptr)
        : method_(std::move(method)), parser_(std::move(responseParser)), params_(std::move(params)) {
        if (!method_) throw std::invalid_argument("method must be not null");
        if (!parser_) throw std::invalid_argument("responseParser must be not null");
    }

    // A null callback is ignored; after the answer no callback may be added.
    void addCallback(Callback callback) {
        if (complete_) throw std::logic_error("this request has already been complete");
        if (callback) callbacks_.push_back(std::move(callback));
    }
    // At least one attempt; at least 100 ms between attempts.
    void setMaxAttempts(uint32_t attempts) { maxAttempts_ = std::max<uint32_t>(1, attempts); }
    void setAttemptInterval(uint32_t ms) { attemptInterval_ = std::max(MIN_ATTEMPT_INTERVAL_MS, ms); }
    uint32_t maxAttempts() const { return maxAttempts_; }
    uint32_t attemptInterval() const { return attemptInterval_; }
    bool complete() const { return complete_; }

    // Sends once: only while no attempt was made.
    void call() {
        if (attempts_ > 0 || complete_) return;
        ++attempts_;
        std::weak_ptr<RequestHandler> weak = this->weak_from_this();
        std::shared_ptr<RequestHandler> self = weak.lock();
        method_(params_, [self](const BackendResponse& response) {
            if (self) self->onResponse(response);
        });
    }

private:
    void onResponse(const BackendResponse& response) {
        if (complete_) return;
        complete_ = true;
        const Result result = parser_(response);
        std::vector<Callback> callbacks;
        callbacks.swap(callbacks_);
        for (const auto& callback : callbacks) callback(result);
    }

    Method method_;
    Parser parser_;
    runtime::Json params_;
    std::vector<Callback> callbacks_;
    uint32_t maxAttempts_ = 1;
    uint32_t attemptInterval_ = 500;
    uint32_t attempts_ = 0;
    bool complete_ = false;
};

}  // namespace game
