/*
 * Matches calls to the hosting page with the callbacks that answer them. request() opens an entry
 * with a timer and then makes the call; the entry leaves through an answer, through settle() or
 * through fail(), and the last of these runs the failure action. Callbacks are registered with the
 * page once per name and look up the current handler when they fire.
 */
#include "social/web/PageCalls.h"

#include "core/logger/Log.h"

namespace game {

PageCalls::PageCalls(runtime::HostingPage& page, runtime::Timers& timers) : page_(page), timers_(timers) {}

PageCalls::~PageCalls() {
    *self_ = nullptr;
    for (auto& [kind, open] : open_) timers_.clear(open.timer);
}

void PageCalls::listen(const std::string& name, Handler handler) {
    const bool known = handlers_->count(name) != 0;
    (*handlers_)[name] = std::move(handler);
    if (known) return;
    std::weak_ptr<PageCalls*> self = self_;
    page_.addCallback(name, [self, name](const runtime::Json& args) -> runtime::Json {
        auto owner = self.lock();
        if (!owner || !*owner) return nullptr;
        PageCalls& calls = **owner;
        // Requests are settled before the handler runs. Done the other way round, a follow-up
        // request opened by the handler with the same answer name would be settled by this very
        // answer.
        calls.answered(name);
        auto it = calls.handlers_->find(name);
        if (it == calls.handlers_->end() || !it->second) return nullptr;
        // A handler may listen again under its own name: it runs from a copy.
        Handler handler = it->second;
        handler(args.is_array() ? args : runtime::Json::array());
        return nullptr;
    });
}

bool PageCalls::send(const std::string& name, runtime::Json args) {
    // A single value is wrapped into a list: "x" travels as ["x"].
    if (!args.is_array()) args = runtime::Json::array({std::move(args)});
    if (page_.call(name, args)) return true;
    Log::w("PageCalls", "the page did not take the call " + name);
    return false;
}

PageCalls::RequestId PageCalls::request(const std::string& kind, const std::string& name, runtime::Json args,
                                        std::vector<std::string> answers, std::function<void()> onFail) {
    settle(kind);
    const RequestId id = ++next_;
    Open open;
    open.id = id;
    open.answers = std::move(answers);
    open.onFail = std::move(onFail);
    std::weak_ptr<PageCalls*> self = self_;
    open.timer = timers_.setTimeout(
        [self, kind, id] {
            auto owner = self.lock();
            if (!owner || !*owner) return;
            Log::w("PageCalls", "no answer of the page to " + kind + " in time");
            (*owner)->fail(kind, id);
        },
        ANSWER_TIMEOUT_MS);
    open_[kind] = std::move(open);
    ids_.insert(id);
    // The page may answer during the call itself; the request is open before it.
    if (!send(name, std::move(args))) fail(kind, id);
    return id;
}

void PageCalls::settle(const std::string& kind) {
    auto it = open_.find(kind);
    if (it == open_.end()) return;
    timers_.clear(it->second.timer);
    ids_.erase(it->second.id);
    open_.erase(it);
}

void PageCalls::answered(const std::string& callbackName) {
    // One callback settles each open request that names it, whatever its kind.
    for (auto it = open_.begin(); it != open_.end();) {
        bool match = false;
        for (const std::string& answer : it->second.answers) match = match || answer == callbackName;
        if (!match) {
            ++it;
            continue;
        }
        timers_.clear(it->second.timer);
        ids_.erase(it->second.id);
        it = open_.erase(it);
    }
}

void PageCalls::fail(const std::string& kind, RequestId id) {
    auto it = open_.find(kind);
    // The id guards a newer request of the same kind: if request 1 was replaced by request 2, a
    // late failure of 1 finds id 2 and does nothing.
    if (it == open_.end() || it->second.id != id) return;
    // Moved out and run after the entry is erased, so the action may open a request of the same
    // kind without losing it.
    std::function<void()> onFail = std::move(it->second.onFail);
    timers_.clear(it->second.timer);
    ids_.erase(id);
    open_.erase(it);
    if (onFail) onFail();
}

runtime::Json PageCalls::arg(const runtime::Json& args, std::size_t i) {
    return args.is_array() && args.size() > i ? args[i] : runtime::Json();
}

}  // namespace game
