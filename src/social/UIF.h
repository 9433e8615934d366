#pragma once

namespace game {

// The field names of a social user record. Users and friends travel as plain
// JSON records keyed by these names; `female` and `male` are values of
// `gender`, not keys.
struct UIF {
    static constexpr const char* uid = "uid";
    static constexpr const char* firstName = "first_name";
    static constexpr const char* lastName = "last_name";
    static constexpr const char* name = "name";
    static constexpr const char* age = "age";
    static constexpr const char* gender = "gender";
    static constexpr const char* female = "female";
    static constexpr const char* male = "male";
    static constexpr const char* locale = "locale";
    static constexpr const char* country = "country";
    static constexpr const char* city = "city";
    static constexpr const char* photoURL = "photoURL";
    static constexpr const char* currency = "currency";
    static constexpr const char* email = "email";
};

// The error values a proxy hands to `onConnectionError` that the managers know.
struct SocialProxyErrorType {
    // The player refused the login: answered without an error message.
    static constexpr const char* ERROR_DECLINED_BY_USER = "ERROR_DECLINED_BY_USER";
    // The `description` of {description: "timeout"}: the network did not answer in time.
    static constexpr const char* TIMEOUT = "timeout";
};

}  // namespace game
