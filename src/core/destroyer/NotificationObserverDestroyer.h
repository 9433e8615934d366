#pragma once

#include <string>

#include "core/destroyer/IDestroyable.h"
#include "core/notifications/NotificationCenter.h"
#include "core/utils/WeakReference.h"

namespace game {

// Removes one notification subscription on its first destroy. The observer is
// held weakly: a released observer has no subscription left to remove.
class NotificationObserverDestroyer : public IDestroyable {
public:
    NotificationObserverDestroyer(std::string key, NotificationObserver& observer, std::string method)
        : key_(std::move(key)), observer_(observer), method_(std::move(method)) {}

    void destroy() override {
        if (NotificationObserver* observer = observer_.value()) NotificationCenter::removeObserver(key_, *observer, method_);
        observer_ = {};
        key_.clear();
        method_.clear();
    }

private:
    std::string key_;
    WeakReference<NotificationObserver> observer_;
    std::string method_;
};

}  // namespace game
