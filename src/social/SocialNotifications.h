#pragma once

#include "core/notifications/AppNotifications.h"
#include "runtime/Json.h"

namespace game {

// The social layer's app-wide notifications: the names are "SocialNotification"
// and the name, with no separator. The login and logout buttons' keys, which
// floors below this one post and observe, stand in `SocialNotification`; the
// deliveries of the social manager stand here: the cleaned user record, the
// launch's notification records, all friends and the friends who play (JSON
// arrays of user records), and a connection error's text (null: no message).
struct SocialNotifications : SocialNotification {
    static constexpr EventKey<runtime::Json> SOCIAL_USER_DATA_RECEIVED{"SocialNotificationUserDataReceived"};
    static constexpr EventKey<runtime::Json> SOCIAL_NOTIFICATIONS_PARSED{"SocialNotificationNotificationsParsed"};
    static constexpr EventKey<runtime::Json> SOCIAL_FRIENDS_GOT{"SocialNotificationFriendsGot"};
    static constexpr EventKey<runtime::Json> SOCIAL_APP_FRIENDS_GOT{"SocialNotificationAppFriendsGot"};
    static constexpr EventKey<runtime::Json> SOCIAL_GROUPS_GOT{"SocialNotificationGroupsGot"};
    static constexpr EventKey<void> SOCIAL_LIKE_SET{"SocialNotificationLikeSet"};
    static constexpr EventKey<runtime::Json> SOCIAL_CONNECTION_ERROR{"SocialNotificationConnectionError"};
    static constexpr EventKey<runtime::Json> SOCIAL_SMALL_BONUS_SENT{"SocialNotificationSOCIAL_SMALL_BONUS_SENT"};
    static constexpr EventKey<runtime::Json> FRIENDS_INVITE_REQUEST{"SocialNotificationFRIENDS_INVITE_REQUEST"};
    static constexpr EventKey<runtime::Json> FRIENDS_INVITED{"SocialNotificationFRIENDS_INVITED"};
};

}  // namespace game
