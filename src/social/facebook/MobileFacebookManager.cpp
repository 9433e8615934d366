/*
 * Adapts a callback-style Facebook SDK to the game's social interface and sends the app events.
 * The constructor starts the SDK, and make() then queues, runs or fails the calls given to it,
 * depending on how that start went. Graph reads go through send(), which joins equal requests and
 * lists them in requests_ until they are answered; a friends list is a chain of such reads, each
 * page's answer starting the next. An answer may come inside the SDK call or after the manager is
 * gone, so state is set up before calling out, and answers that touch the manager check a weak
 * alive_ token first.
 */
#include "social/facebook/MobileFacebookManager.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "core/logger/Log.h"
#include "core/utils/ObjectUtils.h"

namespace game {

namespace {

constexpr const char* LOG_TITLE = "MobileFacebookManager";

// {"id", "name"} gives "id,name" and an empty list gives an empty text. The comma depends on the
// text so far, so empty names at the front leave no comma behind.
std::string joined(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) {
        if (!text.empty()) text += ',';
        text += name;
    }
    return text;
}

// Null, or an object with an error key, counts as failed. Other shapes pass, so a caller that
// needs an object or an array has to check for it as well.
bool failedAnswer(const runtime::Json& answer) {
    return answer.is_null() || (answer.is_object() && answer.contains("error"));
}

}  // namespace

// --- one graph request in flight ---------------------------------------------------

FacebookRequestHandler::FacebookRequestHandler(IFacebookSdk& sdk, std::string graph, runtime::Json params, std::string method)
    : sdk_(&sdk), graph_(std::move(graph)), params_(std::move(params)), method_(std::move(method)) {}

// The method takes no part in the comparison: the manager creates its handlers with the default
// GET only.
bool FacebookRequestHandler::isEqual(const std::string& graph, const runtime::Json& params) const {
    return graph == graph_ && ObjectUtils::compare(params, params_);
}

void FacebookRequestHandler::send(std::function<void(FacebookRequestHandler*)> completeHandler) {
    // Stored before the SDK is called, since an SDK that answers at once runs onAnswer() inside
    // graphRequest().
    completeHandler_ = std::move(completeHandler);
    std::weak_ptr<bool> alive = alive_;
    sdk_->graphRequest(graph_, params_, method_, [this, alive](const runtime::Json& answer) {
        if (!alive.expired()) onAnswer(answer);
    });
}

void FacebookRequestHandler::onAnswer(const runtime::Json& answer) {
    if (!sdk_) return;
    // complete() erases the owner's pointer to this handler, which may be the last one, so this
    // local pointer keeps the object alive until dispose() below has run. shared_from_this() needs
    // a handler owned by a shared_ptr, which the manager's make_shared provides.
    std::shared_ptr<FacebookRequestHandler> keep = shared_from_this();
    // The callbacks move to a local list, so nothing a callback sets off, a dispose() included,
    // can change the list while the loop walks it.
    std::vector<Callback> callbacks = std::move(callbacks_);
    callbacks_.clear();
    auto complete = std::move(completeHandler_);
    completeHandler_ = nullptr;
    if (complete) complete(this);
    for (const Callback& callback : callbacks)
        if (callback) callback(answer);
    dispose();
}

void FacebookRequestHandler::dispose() {
    // Replacing the token drops the last strong reference to the old one. The weak copy held by a
    // pending answer then expires, and the answer is ignored even if the handler object itself
    // still exists.
    alive_ = std::make_shared<bool>(true);
    callbacks_.clear();
    params_ = nullptr;
    graph_.clear();
    sdk_ = nullptr;
    completeHandler_ = nullptr;
}

// --- the strategy ----------------------------------------------------------------------

struct FriendsWalk {
    std::string edge;
    std::string fields;
    // The cursor the current page was asked with, empty for the first page. The next cursor is
    // compared with it.
    std::string cursor;
    // Pages asked for so far; a page is counted before its answer comes.
    std::size_t pages = 0;
    // Users of all pages in the order received. It starts as an array, so a walk whose first page
    // fails still delivers [] and not null.
    runtime::Json gathered = runtime::Json::array();
    ISocialProxyStrategy::JsonCallback onSuccess;
};

MobileFacebookManager::MobileFacebookManager(IFacebookSdk& sdk, runtime::Timers& timers, Settings settings)
    : sdk_(sdk), timers_(timers), settings_(std::move(settings)) {
    std::weak_ptr<bool> alive = alive_;
    // Zero or a negative limit sets no timer; waiting calls then stay queued until the SDK reports
    // its start.
    if (settings_.initTimeLimitMs > 0) {
        initTimer_ = timers_.setTimeout([this, alive] {
            if (!alive.expired()) onInitTimedOut();
        }, settings_.initTimeLimitMs);
        initTimerSet_ = true;
    }
    // The application id is the network's key: it goes to the SDK, never to the log.
    Log::app(LOG_TITLE, "the SDK starts");
    // Must come after the timer is set. An SDK that is ready at once calls onInited() inside
    // init(), and that call has to find the timer to clear it; in the other order the timer would
    // be set after the start and keep running.
    sdk_.init(settings_.appId, [this, alive] {
        if (!alive.expired()) onInited();
    });
}

// Disposing of the requests releases their callbacks and turns their pending answers into no-ops,
// even where something else still holds a handler.
MobileFacebookManager::~MobileFacebookManager() {
    if (initTimerSet_) timers_.clear(initTimer_);
    for (auto& request : requests_) request->dispose();
}

// At most one of the two is called: now if the start is already decided, otherwise when it is. If
// the manager goes while an entry waits, neither is. `run` is called unchecked and so must be set;
// `fail` may be empty.
void MobileFacebookManager::make(std::function<void()> run, std::function<void()> fail) {
    if (state_ == State::Ready) {
        run();
    } else if (state_ == State::Failed) {
        if (fail) fail();
    } else {
        queue_.push_back({std::move(run), std::move(fail)});
    }
}

void MobileFacebookManager::onInited() {
    if (initTimerSet_) timers_.clear(initTimer_);
    initTimerSet_ = false;
    // A late start still makes the manager ready. Calls that the time limit failed stay failed,
    // and later ones run. The queue is empty in this case, because make() does not queue in the
    // Failed state.
    if (state_ == State::Failed) Log::app(LOG_TITLE, "the SDK started after its time limit");
    // The state changes before the queue runs, so a make() from inside an entry runs at once
    // instead of landing in a queue that has already been taken. Moving the queue out also keeps
    // the loop's vector unchanged.
    state_ = State::Ready;
    std::vector<Deferred> queue = std::move(queue_);
    queue_.clear();
    for (Deferred& entry : queue) entry.run();
}

void MobileFacebookManager::onInitTimedOut() {
    initTimerSet_ = false;
    if (state_ != State::Starting) return;
    Log::w(LOG_TITLE, "the SDK did not start within " + std::to_string(settings_.initTimeLimitMs) +
                          " ms: its waiting calls fail");
    // Set before the fail handlers run, so one that tries again is failed at once and not queued.
    state_ = State::Failed;
    std::vector<Deferred> queue = std::move(queue_);
    queue_.clear();
    for (Deferred& entry : queue)
        if (entry.fail) entry.fail();
}

// Reads the permissions of the token the SDK already holds and opens no login; the names passed in
// are not used. No token and a failed start both end in onFail, while a token with an empty
// permission list is a success.
void MobileFacebookManager::connect(const Names&, NamesCallback onSuccess, Callback onFail) {
    make(
        [this, onSuccess, onFail] {
            if (auto permissions = sdk_.accessTokenPermissions()) {
                if (onSuccess) onSuccess(*permissions);
            } else if (onFail) {
                onFail();
            }
        },
        [onFail] {
            if (onFail) onFail();
        });
}

void MobileFacebookManager::login(const Names& permissions, NamesCallback onSuccess, Callback onCancelled,
                                  JsonCallback onFail) {
    // After a failed start the error is a plain text value; a login that fails by itself passes on
    // the error the SDK gave.
    if (state_ == State::Failed) {
        if (onFail) onFail(runtime::Json("the social network's SDK did not start"));
        return;
    }
    sdk_.login(permissions, [onSuccess, onCancelled, onFail](const IFacebookSdk::LoginOutcome& outcome) {
        switch (outcome.kind) {
            case IFacebookSdk::LoginOutcome::Kind::Success:
                if (onSuccess) onSuccess(outcome.permissions);
                break;
            case IFacebookSdk::LoginOutcome::Kind::Cancelled:
                if (onCancelled) onCancelled();
                break;
            case IFacebookSdk::LoginOutcome::Kind::Failed:
                if (onFail) onFail(outcome.error);
                break;
        }
    });
}

void MobileFacebookManager::logout() { sdk_.logout(); }

// Two getUser() calls for one id and the same fields make one graph request as long as the first
// is unanswered. Nothing is cached: once the answer is in, the next equal call asks again.
void MobileFacebookManager::send(const std::string& graph, const runtime::Json& params,
                                 FacebookRequestHandler::Callback callback) {
    for (auto& request : requests_)
        if (request->isEqual(graph, params)) {
            request->addCallback(std::move(callback));
            return;
        }
    auto handler = std::make_shared<FacebookRequestHandler>(sdk_, graph, params);
    // Listed, and given its callback, before it is sent. An SDK that answers at once completes the
    // handler inside handler->send(): if it were listed later it would never be erased, and a
    // callback added later would never be called.
    requests_.push_back(handler);
    handler->addCallback(std::move(callback));
    std::weak_ptr<bool> alive = alive_;
    handler->send([this, alive](FacebookRequestHandler* done) {
        if (alive.expired()) return;
        // Looked up by address at this point, because other requests may have joined or left the
        // list since the sending, so a position kept from then would not hold.
        auto it = std::find_if(requests_.begin(), requests_.end(), [done](const auto& r) { return r.get() == done; });
        if (it != requests_.end()) requests_.erase(it);
    });
}

void MobileFacebookManager::getProfile(const Names& fields, JsonCallback onSuccess, JsonCallback onFail) {
    send("/me", runtime::Json{{"fields", joined(fields)}}, [onSuccess, onFail](const runtime::Json& answer) {
        if (failedAnswer(answer)) {
            if (onFail) onFail(answer);
        } else if (onSuccess) {
            onSuccess(answer);
        }
    });
}

// The failure callback is not kept: a page that fails ends the walk with the friends gathered so
// far, delivered through onSuccess.
void MobileFacebookManager::getGetAppFriends(const Names& fields, JsonCallback onSuccess, JsonCallback) {
    getFriends("/me/friends", fields, std::move(onSuccess));
}

// The limit is not used; the cuts in readPage() bound this list too.
void MobileFacebookManager::getInvitableFriends(const Names& fields, JsonCallback onSuccess, JsonCallback, int32_t) {
    getFriends("/me/invitable_friends", fields, std::move(onSuccess));
}

void MobileFacebookManager::getFriends(const std::string& edge, const Names& fields, JsonCallback onSuccess) {
    // Shared, because each page's callback holds the walk and hands it to the next page; it is
    // freed with the last callback that holds it.
    auto walk = std::make_shared<FriendsWalk>();
    walk->edge = edge;
    walk->fields = joined(fields);
    walk->onSuccess = std::move(onSuccess);
    readPage(walk, {});
}

// Asks for one page, whose answer either finishes the walk or calls this again with the next
// cursor. With an SDK that answers at once these calls nest, at most MAX_PAGES deep.
void MobileFacebookManager::readPage(std::shared_ptr<FriendsWalk> walk, const std::string& cursor) {
    walk->cursor = cursor;
    ++walk->pages;
    // The whole query is in the path and the parameters stay null, so the cursor takes part when
    // send() matches requests: two equal walks can share a page, two different pages are never
    // merged. Fields "id,name" and cursor "abc" give
    // "/me/friends?fields=id,name&after=abc&limit=250".
    std::string path = walk->edge + "?fields=" + walk->fields;
    if (!cursor.empty()) path += "&after=" + cursor;
    path += "&limit=" + std::to_string(FRIENDS_PAGE_SIZE);
    std::weak_ptr<bool> alive = alive_;
    send(path, nullptr, [this, alive, walk](const runtime::Json& answer) {
        if (alive.expired()) return;
        // Each way the walk ends goes through here once, also after a failed or malformed page, so
        // the list delivered may be partial.
        const auto finish = [&walk] {
            if (walk->onSuccess) walk->onSuccess(walk->gathered);
        };
        if (failedAnswer(answer) || !answer.is_object() || !answer.contains("data") || !answer["data"].is_array())
            return finish();
        for (const auto& user : answer["data"]) {
            // Checked before adding, so a list of exactly 5000 is not reported as cut. Twenty full
            // pages of 250 reach 5000, and the first user of page 21 triggers the cut.
            if (walk->gathered.size() >= MAX_FRIENDS) {
                Log::w(LOG_TITLE, "the friends list is cut to " + std::to_string(MAX_FRIENDS));
                return finish();
            }
            walk->gathered.push_back(user);
        }
        const runtime::Json paging = answer.value("paging", runtime::Json());
        // `next` only tells that another page exists; the request for it is built from the cursor.
        if (!paging.is_object() || !paging.contains("next")) return finish();
        const runtime::Json cursors = paging.value("cursors", runtime::Json());
        const runtime::Json after = cursors.is_object() ? cursors.value("after", runtime::Json()) : runtime::Json();
        // A page without a usable cursor, or with the same one, would read the same page again.
        if (!after.is_string() || after.get<std::string>().empty() || after.get<std::string>() == walk->cursor)
            return finish();
        // The count includes the page just read, so the users of page 40 are kept and page 41 is
        // not asked for. Short pages lead here: 40 pages of 100 hold 4000 friends, still under the
        // friends limit.
        if (walk->pages >= MAX_PAGES) {
            Log::w(LOG_TITLE, "the friends list is cut after " + std::to_string(MAX_PAGES) + " pages");
            return finish();
        }
        readPage(walk, after.get<std::string>());
    });
}

// Reports false at once without asking the SDK, as do the photo post and the payment below.
void MobileFacebookManager::makePost(const runtime::Json&, const std::string&, const runtime::Json&, BoolCallback done) {
    if (done) done(false);
}

void MobileFacebookManager::uploadPhotoOnSocialNetServerAndPost(const std::string&, const std::vector<uint8_t>&,
                                                                const runtime::Json&, BoolCallback done) {
    if (done) done(false);
}

void MobileFacebookManager::showPayment(const runtime::Json&, BoolCallback done) {
    if (done) done(false);
}

// The outcome is wrapped in an array of one, and a failed start gives [null], so the callback can
// read element 0 in both cases.
void MobileFacebookManager::showInviteDialog(JsonCallback callback) {
    make(
        [this, callback] {
            sdk_.appInviteDialog(settings_.appLinkUrl, settings_.contentHost + INVITE_PREVIEW_PATH,
                                 [callback](const runtime::Json& outcome) {
                                     if (callback) callback(runtime::Json::array({outcome}));
                                 });
        },
        [callback] {
            if (callback) callback(runtime::Json::array({nullptr}));
        });
}

void MobileFacebookManager::notifyFriends(const Names& friendIds, const std::string& message, const std::string& data,
                                          NamesCallback callback) {
    // Copied to a local so that the dialog's callback does not need the manager, which may be gone
    // when the player closes the dialog.
    const bool android = settings_.android;
    sdk_.gameRequestDialog(message, friendIds, data, [callback, android](const runtime::Json& answer) {
        // Stays empty when the dialog fails or its answer has no list. The callback runs all the
        // same, so an empty list is the only sign of failure it gets.
        Names reached;
        if (!failedAnswer(answer) && answer.is_object()) {
            const runtime::Json list = answer.value(android ? "recipients" : "to", runtime::Json());
            if (list.is_array()) {
                for (const auto& id : list) {
                    if (id.is_string())
                        reached.push_back(id.get<std::string>());
                    else if (id.is_number_integer())
                        reached.push_back(id.dump());
                }
            }
        }
        if (callback) callback(reached);
    });
}

void MobileFacebookManager::getUsers(const Names& ids, const Names& fields, JsonCallback onSuccess, JsonCallback onFail) {
    // With no ids the result is known to be an empty object, so no request is made.
    if (ids.empty()) {
        if (onSuccess) onSuccess(runtime::Json::object());
        return;
    }
    send("/", runtime::Json{{"ids", joined(ids)}, {"fields", joined(fields)}},
         [onSuccess, onFail](const runtime::Json& answer) {
             if (failedAnswer(answer) || !answer.is_object()) {
                 if (onFail) onFail(answer);
             } else if (onSuccess) {
                 onSuccess(answer);
             }
         });
}

void MobileFacebookManager::getUser(const std::string& id, const Names& fields, JsonCallback onSuccess, JsonCallback onFail) {
    send("/" + id, runtime::Json{{"fields", joined(fields)}}, [id, onSuccess, onFail](const runtime::Json& answer) {
        if (failedAnswer(answer)) {
            // A failed answer is either null or an object that has the error key, so the lookup
            // finds the key here. The id is added because the error alone does not say which user
            // it concerns.
            const runtime::Json error = answer.is_null() ? runtime::Json("zero response") : answer["error"];
            if (onFail) onFail(runtime::Json{{"id", id}, {"error", error}});
        } else if (onSuccess) {
            onSuccess(answer);
        }
    });
}

// --- app events ------------------------------------------------------------------------

namespace {

// The event methods report nothing to their caller, so this line is the only trace of an event
// lost to a failed start.
void dropped(const std::string& name) {
    Log::w(LOG_TITLE, "the app event " + name + " is dropped: the SDK did not start");
}

}  // namespace

void MobileFacebookManager::registerAppInit() {
    make([this] { sdk_.logEvent("fb_mobile_activate_app", runtime::Json::object()); },
         [] { dropped("fb_mobile_activate_app"); });
}

void MobileFacebookManager::logLearningFinished() {
    make([this] {
        sdk_.logEvent("fb_mobile_tutorial_completion", runtime::Json{{"fb_success", true}, {"fb_content_id", ""}});
    }, [] { dropped("fb_mobile_tutorial_completion"); });
}

namespace {

// The price goes out as given and is not multiplied by the count: 4.99 with a count of 3 sends
// 4.99 and 3. An empty title or description leaves its key out.
runtime::Json purchaseParameters(double price, const std::string& contentType, const std::string& contentId,
                                 uint32_t count, const std::string& currency, const std::string& title,
                                 const std::string& description) {
    runtime::Json p{{"_valueToSum", price},
                    {"fb_content_type", contentType},
                    {"fb_content_id", contentId},
                    {"fb_num_items", count},
                    {"fb_currency", currency}};
    if (!title.empty()) p["product_name"] = title;
    if (!description.empty()) p["fb_description"] = description;
    return p;
}

}  // namespace

void MobileFacebookManager::logPurchaseInit(double price, const std::string& contentType, const std::string& contentId,
                                            uint32_t count, const std::string& currency, const std::string& title,
                                            const std::string& description) {
    runtime::Json p = purchaseParameters(price, contentType, contentId, count, currency, title, description);
    p["fb_payment_info_available"] = true;
    // The parameters are captured by value, because the event may wait in the queue long after
    // this method has returned.
    make([this, p] { sdk_.logEvent("fb_mobile_initiated_checkout", p); },
         [] { dropped("fb_mobile_initiated_checkout"); });
}

void MobileFacebookManager::logPurchase(double price, const std::string& contentType, const std::string& contentId,
                                        uint32_t count, const std::string& currency, const std::string& title,
                                        const std::string& description) {
    const runtime::Json p = purchaseParameters(price, contentType, contentId, count, currency, title, description);
    make([this, p] { sdk_.logEvent("fb_mobile_purchase", p); }, [] { dropped("fb_mobile_purchase"); });
}

void MobileFacebookManager::logCustomEvent(const std::string& name, const runtime::Json& parameters) {
    runtime::Json p = runtime::Json::object();
    if (parameters.is_object())
        for (const auto& [key, value] : parameters.items()) {
            if (value.is_number())
                p[key] = static_cast<int64_t>(std::llround(value.get<double>()));
            else if (value.is_string() || value.is_boolean())
                p[key] = value;
            else
                throw std::invalid_argument("Invalid parameter type! key: " + key + ", value: " + value.dump());
        }
    make([this, name, p] { sdk_.logEvent(name, p); }, [name] { dropped(name); });
}

}  // namespace game
