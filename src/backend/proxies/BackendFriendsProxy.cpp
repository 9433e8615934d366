/*
 * Reports the player's friends, asks for a level's top and reports invitations. The first two each
 * keep their callback in a member that also serves as the waiting mark, so they block repeats of
 * themselves but not each other. An answer is reduced to the expected shape before the callback
 * sees it, and the mark is cleared afterwards, or without a callback run when send's last callback
 * fires.
 */
#include "backend/proxies/BackendFriendsProxy.h"

#include "backend/message/BackendProtocol.h"
#include "core/logger/Log.h"

namespace game {

namespace {
constexpr const char* SOURCE = "game::BackendFriendsProxy";
}

void BackendFriendsProxy::updateFriendsList(const std::vector<runtime::Json>& friendsData, uint32_t totalCount,
                                            ProgressCallback callback) {
    if (updateFriendsCallback_) return;
    runtime::Json uids = runtime::Json::array();
    for (const auto& user : friendsData) {
        // find is reached only for an object; anything else gets the end iterator and is refused
        // below before `uid` is read.
        const auto uid = user.is_object() ? user.find("uid") : user.end();
        if (!user.is_object() || uid == user.end() || !(uid->is_string() || uid->is_number_integer())) {
            Log::w(SOURCE, "a friend without a uid is not reported");
            continue;
        }
        // The uid keeps its JSON type, so a string id goes out as a string and an integer as an
        // integer.
        uids.push_back(*uid);
    }
    // The total is the caller's number, not the length of the list: three records with one lacking
    // a uid and a total of 3 send two friends and total_count 3.
    runtime::Json data{{"friends", std::move(uids)}, {"total_count", totalCount}};
    if (!callback) {
        send(BackendProtocol::FRIENDS_LIST_UPDATE, std::move(data));
        return;
    }
    updateFriendsCallback_ = std::move(callback);
    send(
        BackendProtocol::FRIENDS_LIST_UPDATE, std::move(data),
        [this](const BackendResponse& r) {
            checkResponseError(r);
            runtime::Json progress = runtime::Json::array();
            const runtime::Json& d = r.data();
            if (d.is_object() && d.contains("friendsProgress")) {
                if (d["friendsProgress"].is_array())
                    progress = d["friendsProgress"];
                else
                    Log::w(SOURCE, "the friends' progress is not a list");
            }
            // Cleared after the call, so an update made from inside it is refused.
            ProgressCallback callback = updateFriendsCallback_;
            callback(progress);
            updateFriendsCallback_ = nullptr;
        },
        [this] { updateFriendsCallback_ = nullptr; });
}

void BackendFriendsProxy::requestLevelTop(const LevelId& level, TopCallback callback) {
    if (requestLevelTopCallback_) return;
    if (!callback) {
        send(BackendProtocol::FRIENDS_LEVEL_TOP, level.toObject());
        return;
    }
    requestLevelTopCallback_ = std::move(callback);
    send(
        BackendProtocol::FRIENDS_LEVEL_TOP, level.toObject(),
        [this](const BackendResponse& r) {
            checkResponseError(r);
            TopCallback callback = requestLevelTopCallback_;
            // Null stands for an answer without a list, so the callback can tell it from an empty
            // top.
            callback(r.data().is_array() ? r.data() : runtime::Json());
            requestLevelTopCallback_ = nullptr;
        },
        [this] { requestLevelTopCallback_ = nullptr; });
}

void BackendFriendsProxy::sendInvitedFriends(const std::vector<std::string>& friendIds) {
    // There is no waiting mark here, so every call sends, even with an empty list.
    send(BackendProtocol::FRIENDS_INVITE, {{"friendsIds", friendIds}});
}

}  // namespace game
