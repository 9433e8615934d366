#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "runtime/HostingPage.h"
#include "runtime/Json.h"
#include "runtime/Timers.h"

namespace game {

// The hosting page as a web network's proxy speaks to it: page calls whose
// arguments travel as one JSON list (never as script text), and callbacks the
// page calls back under fixed names.
//
// A call that waits for an answer is a request: it names the callbacks that
// answer it, and the first of them to arrive settles it. A request that the
// page cannot take (no such function, it threw, or there is no page at all)
// or that no answer settles within ANSWER_TIMEOUT_MS ends in its failure
// action, so no operation is ever left waiting. One request of each kind is
// open at a time: a newer one of the same kind takes over, and the older one
// ends silently (its answer then goes to the newer one's handlers).
class PageCalls {
public:
    static constexpr int64_t ANSWER_TIMEOUT_MS = 10'000;
    using RequestId = uint64_t;
    using Handler = std::function<void(const runtime::Json& args)>;

    PageCalls(runtime::HostingPage& page, runtime::Timers& timers);
    ~PageCalls();
    PageCalls(const PageCalls&) = delete;
    PageCalls& operator=(const PageCalls&) = delete;

    // Offers `handler` to the page under `name`. Listening again to a name
    // replaces its handler; the page keeps one registration.
    void listen(const std::string& name, Handler handler);
    bool listening(const std::string& name) const { return handlers_->count(name) != 0; }

    // A page call nothing waits for; false when the page could not take it.
    bool send(const std::string& name, runtime::Json args = runtime::Json::array());

    // A page call answered by one of `answers` (callbacks listened to by the
    // caller); `onFail` runs when it fails or times out, never after an answer.
    RequestId request(const std::string& kind, const std::string& name, runtime::Json args,
                      std::vector<std::string> answers, std::function<void()> onFail);
    // Ends a request without its failure action (an answer arrived by another path).
    void settle(const std::string& kind);
    bool waiting(const std::string& kind) const { return open_.count(kind) != 0; }
    // The ids of the requests still open.
    const std::set<RequestId>& openRequests() const { return ids_; }

    // The i-th argument of a callback, or null.
    static runtime::Json arg(const runtime::Json& args, std::size_t i);

private:
    struct Open {
        RequestId id = 0;
        std::vector<std::string> answers;
        runtime::TimerId timer = 0;
        std::function<void()> onFail;
    };
    void answered(const std::string& callbackName);
    void fail(const std::string& kind, RequestId id);

    runtime::HostingPage& page_;
    runtime::Timers& timers_;
    // Shared with the page's callbacks, which may outlive this object.
    std::shared_ptr<std::map<std::string, Handler>> handlers_ = std::make_shared<std::map<std::string, Handler>>();
    std::shared_ptr<PageCalls*> self_ = std::make_shared<PageCalls*>(this);
    std::map<std::string, Open> open_;
    std::set<RequestId> ids_;
    RequestId next_ = 0;
};

}  // namespace game
