/*
 * Gives the social tests a manager over a proxy of their choice, a save kept in memory and a
 * recorder of social notifications. The manager passes the test's maker function to its base class
 * and opens up a few members that are otherwise out of a test's reach. The recorder subscribes
 * when it is constructed and unsubscribes when it is destroyed, so it must exist before the action
 * whose notifications a test wants to see. What it receives is appended to one list under short
 * names such as "user" or "error", and tests read that list directly or through its helpers.
 */
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/notifications/NotificationCenter.h"
#include "core/save/ISaveManager.h"
#include "social/BaseSocialManager.h"
#include "social/SocialNotifications.h"

namespace game::testing {

// A manager over whatever proxy the test makes.
class TestSocialManager final : public BaseSocialManager {
public:
    // The maker gets the manager itself, so that the proxy can be built with a reference to it.
    explicit TestSocialManager(std::function<std::unique_ptr<AbstractSocialProxy>(BaseSocialManager&)> make = nullptr)
        : BaseSocialManager(make) {}
    void allowLogin(bool allowed) { allowLoginRequest_ = allowed; }
    using BaseSocialManager::setUploadStepCallback;
};

class MemorySave : public ISaveManager {
public:
    bool isPropertyExists(const std::string& key) const override { return values.count(key) != 0; }
    // A missing key gives nullopt, which keeps it apart from a key stored with a JSON null. The
    // caller gets a copy, so changing it leaves the save as it was.
    std::optional<runtime::Json> read(const std::string& key) const override {
        auto it = values.find(key);
        return it == values.end() ? std::nullopt : std::optional<runtime::Json>(it->second);
    }
    void write(const std::string& key, runtime::Json value) override { values[key] = std::move(value); }
    std::map<std::string, runtime::Json> values;
};

// The social notifications in the order they were posted, with their data.
class SocialNotificationsLog : public NotificationObserver {
public:
    struct Entry {
        std::string name;
        runtime::Json data;
    };
    SocialNotificationsLog() {
        // These method names are also the keys of the handler table and of nameOf; a new
        // notification has to be added in all three places.
        for (const char* method : {"user", "parsed", "appFriends", "friends", "error", "disconnect"})
            NotificationCenter::addObserver(nameOf(method), *this, method);
    }
    ~SocialNotificationsLog() override { NotificationCenter::removeObserverForAllNotifications(this); }

    NotificationHandler notificationHandler(std::string_view method) override {
        using S = SocialNotifications;
        // The table is static and shared by all recorders; bind ties the chosen entry to this one.
        // The disconnect entry has no notification constant and its handler takes no data.
        static const NotificationHandlers<SocialNotificationsLog> handlers{
            {"user", S::SOCIAL_USER_DATA_RECEIVED, &SocialNotificationsLog::user},
            {"parsed", S::SOCIAL_NOTIFICATIONS_PARSED, &SocialNotificationsLog::parsed},
            {"appFriends", S::SOCIAL_APP_FRIENDS_GOT, &SocialNotificationsLog::appFriends},
            {"friends", S::SOCIAL_FRIENDS_GOT, &SocialNotificationsLog::friends},
            {"error", S::SOCIAL_CONNECTION_ERROR, &SocialNotificationsLog::error},
            {"disconnect", &SocialNotificationsLog::disconnect}};
        return handlers.bind(*this, method);
    }

    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const Entry& e : entries) out.push_back(e.name);
        return out;
    }
    // Searches from the newest entry back and gives null if the name was not logged. The pointer
    // leads into the entries vector, so a notification logged later may invalidate it.
    const runtime::Json* last(const std::string& name) const {
        for (auto it = entries.rbegin(); it != entries.rend(); ++it)
            if (it->name == name) return &it->data;
        return nullptr;
    }
    std::vector<Entry> entries;

private:
    static std::string nameOf(const std::string& method) {
        using S = SocialNotifications;
        if (method == "user") return S::SOCIAL_USER_DATA_RECEIVED;
        if (method == "parsed") return S::SOCIAL_NOTIFICATIONS_PARSED;
        if (method == "appFriends") return S::SOCIAL_APP_FRIENDS_GOT;
        if (method == "friends") return S::SOCIAL_FRIENDS_GOT;
        if (method == "error") return S::SOCIAL_CONNECTION_ERROR;
        // Any name not matched above ends up here, so a misspelt method would quietly subscribe to
        // the disconnect notification.
        return S::SOCIAL_DISCONNECT;
    }
    void user(const runtime::Json& d) { entries.push_back({"user", d}); }
    void parsed(const runtime::Json& d) { entries.push_back({"parsed", d}); }
    void appFriends(const runtime::Json& d) { entries.push_back({"appFriends", d}); }
    void friends(const runtime::Json& d) { entries.push_back({"friends", d}); }
    void error(const runtime::Json& d) { entries.push_back({"error", d}); }
    // A disconnect brings no data, so a JSON null is stored to keep the entries uniform.
    void disconnect() { entries.push_back({"disconnect", nullptr}); }
};

}  // namespace game::testing
