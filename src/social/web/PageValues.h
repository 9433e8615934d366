#pragma once

#include <cstddef>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "runtime/Json.h"
#include "social/web/PageCalls.h"

namespace game::pagevalues {

// Small readers of the values the web networks' pages hand over, shared by
// their proxies.

// The i-th argument of a callback, or null.
inline runtime::Json arg(const runtime::Json& args, std::size_t i) {
    return PageCalls::arg(args, i);
}

// A text or a number as text; anything else is empty.
std::string text(const runtime::Json& v);

// The pieces of `all` between the separators, the first `most` of them (what
// follows is not read). An empty text is one empty piece; an empty separator
// leaves the text whole.
std::vector<std::string> split(const std::string& all, const std::string& sep,
                               std::size_t most = std::numeric_limits<std::size_t>::max());

// A request's custom data as a network's page carries it: the first ':' (the
// one between its key and its value) made `separator`, the rest as written.
std::string requestData(std::string custom, const std::string& separator = "=");

// The current local date by the runtime clock: the year, the month (1-12) and the day.
void today(int& year, int& month, int& day);

// How a network writes a birth date: the separator, the place of the day, the
// month and the year among the three parts, what a date without its year gives,
// and whether an age below one is kept.
struct BirthdayFormat {
    const char* separator;
    int dayAt, monthAt, yearAt;
    std::optional<int> withoutYear;
    bool positiveOnly;
};
inline constexpr BirthdayFormat DAY_MONTH_YEAR{".", 0, 1, 2, std::nullopt, true};
inline constexpr BirthdayFormat YEAR_MONTH_DAY{"-", 2, 1, 0, std::nullopt, true};

// The whole years from `birthday` to the given date: the years between less one
// when the month and day come before the birth month and day. Each part is one
// to four digits; a date that is not three such parts gives no age (but for a
// day and month alone, which gives the format's `withoutYear`).
std::optional<int> ageFromBirthday(const std::string& birthday, const BirthdayFormat& format, int year,
                                   int month, int day);

// The user object's fields that a network's user record takes, by name; a null
// name is a field the network does not have (or reads its own way).
struct UserFields {
    const char* uid;
    const char* firstName = nullptr;
    const char* lastName = nullptr;
    // The names are stored even when the user object lacks them (as empty texts).
    bool namesAlways = false;
    const char* picture = nullptr;
    // A part of the address of the network's placeholder picture.
    const char* placeholder = nullptr;
    // The city and the country: `placesIn` names the object that holds them
    // (null: the user object); `placeName` the name field of a place's own
    // object (null: a place is a text, stored only when not empty).
    const char* placesIn = nullptr;
    const char* city = nullptr;
    const char* country = nullptr;
    const char* placeName = nullptr;
};

// The picture at `field` of `user`, unless it is missing, empty or the placeholder.
std::optional<std::string> keptPicture(const runtime::Json& user, const char* field, const char* placeholder);

// Stores into `record` what every network's user record has: the uid as text,
// the names, the picture unless it is the placeholder, the city and the country.
void putUserFields(const runtime::Json& user, const UserFields& fields, runtime::Json& record);

}  // namespace game::pagevalues
