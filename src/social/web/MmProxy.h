#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "social/web/PageProxy.h"
#include "social/web/PageValues.h"

namespace game {

// The Moi Mir network in the web build, through its hosting page ("mm..."
// callbacks). It adds the network's records, friends in several lists, the
// launch hash read once connected (request data written as name "eee"
// value), posts as what's-new or guest-book entries, the status as a
// what's-new entry, profile addresses asked of the page and the money's
// Russian plural words.
class MmProxy final : public PageProxy {
public:
    static constexpr const char* SEPARATOR = "eee";
    static constexpr const char* CURRENCY_ONE = "\xD0\xBC\xD1\x8D\xD0\xB9\xD0\xBB\xD0\xB8\xD0\xBA";  // мэйлик
    static constexpr const char* CURRENCY_FEW = "\xD0\xBC\xD1\x8D\xD0\xB9\xD0\xBB\xD0\xB8\xD0\xBA\xD0\xB0";  // мэйлика
    static constexpr const char* CURRENCY_MANY =
        "\xD0\xBC\xD1\x8D\xD0\xB9\xD0\xBB\xD0\xB8\xD0\xBA\xD0\xBE\xD0\xB2";  // мэйликов
    // The most profile addresses kept (one per user asked about).
    static constexpr std::size_t MAX_PROFILE_LINKS = 1000;

    MmProxy(BaseSocialManager& manager, const PageEnv& env, std::string key);

    void connect() override;
    void getUserData() override;
    void requireAllFriends() override;
    void requireAppFriends() override;
    void notifyFriends(const SocialIds& friendIds, const runtime::Json& notification,
                       const std::optional<std::string>& customParams) override;
    void inviteFriends(const SocialIds& friendIds, const std::string& text) override;
    void makePost(const runtime::Json& texts, const std::string& picUrl, const runtime::Json& customParams) override;
    void setStatus(const runtime::Json& status) override;
    void showPayment(const runtime::Json& paymentData) override;
    void checkGroupMember(const std::string& groupId) override;
    void prepareProfileLink(const std::string& userId) override;
    std::string getProfileLink(const std::string& userId) const override;
    void parseNotificationParams(const runtime::Json& launch, std::function<void(const runtime::Json&)> callback) override;
    runtime::Json extractCustomParams(const runtime::Json& launch) const override;
    runtime::Json hashParams() const override { return hash_ ? *hash_ : runtime::Json::object(); }

    std::string refPlaceContainerName() const override { return "referer_type"; }
    uint32_t maxNotifyFriendsCount() const override { return 20; }
    uint32_t maxInviteFriendsCount() const override { return 0; }
    // The word forms of the network's money, keyed "1", "2" and "5".
    static runtime::Json currencyForms();
    // The many-form; an amount's own word is `getCurrencyForValue`.
    std::string currency() const override { return CURRENCY_MANY; }
    std::string getCurrencyForValue(uint32_t price) const override;

    // Chooses the entry `makePost` writes: what's-new (true) or guest-book.
    void makePostWithWhatsNew(bool value) { whatsNew_ = value; }

    // The current user's record; `today` is the local date (y, m, d).
    static runtime::Json userRecord(const runtime::Json& user, int todayYear, int todayMonth, int todayDay);
    // A friend's record; none when the page's id is no id.
    static std::optional<runtime::Json> friendRecord(const runtime::Json& user);
    // How the network writes a birth date: "d.m.y"; "d.m" (the year hidden)
    // gives -1, and any age is kept.
    static constexpr pagevalues::BirthdayFormat BIRTHDAY{".", 0, 1, 2, -1, false};

private:
    using BoolFn = std::function<void(bool)>;
    void connected();
    void addExternalCallbacks();
    void friendsList(bool app, const runtime::Json& args);
    void friendsError(bool app, const runtime::Json& args);
    void whatsNewAnswer(bool ok);
    void checkAppPermission(const std::string& permission, BoolFn callback);
    void requirePermission(const std::string& permission, BoolFn callback);

    std::optional<std::string> key_;
    std::optional<runtime::Json> friends_, appFriends_;
    BoolFn permission_;
    bool status_ = false;
    bool whatsNew_ = false;
    std::optional<runtime::Json> hash_;
    std::map<std::string, std::string> profileLinks_;
};

}  // namespace game
