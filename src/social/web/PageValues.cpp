/*
 * Turns loosely typed values from a network's page into plain texts, ages and user record fields.
 * Most readers give an empty text or no value for input they cannot use, and `text` is the common
 * conversion beneath the picture, name and place readers. `putUserFields` is driven by a table of
 * field names, so one routine serves networks whose user objects differ. The age reader takes the
 * current date as arguments, which `today` can supply.
 */
#include "social/web/PageValues.h"

#include <ctime>

#include "runtime/Clock.h"
#include "social/UIF.h"

namespace game::pagevalues {

using runtime::Json;

std::string text(const Json& v) {
    if (v.is_string()) return v.get<std::string>();
    if (v.is_number()) return v.dump();
    return {};
}

std::vector<std::string> split(const std::string& all, const std::string& sep, std::size_t most) {
    std::vector<std::string> parts;
    std::size_t from = 0;
    while (parts.size() < most) {
        const std::size_t at = sep.empty() ? std::string::npos : all.find(sep, from);
        // The start may equal the text's length after a trailing separator, which gives an empty
        // last piece: "1." split at "." is "1" and "". With `most` 2, "a.b.c" gives "a" and "b",
        // and "c" is dropped.
        parts.push_back(all.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos) break;
        from = at + sep.size();
    }
    return parts;
}

std::string requestData(std::string custom, const std::string& separator) {
    // For example, "k:v:w" becomes "k=v:w"; a text without a colon is unchanged.
    if (const std::size_t colon = custom.find(':'); colon != std::string::npos) custom.replace(colon, 1, separator);
    return custom;
}

void today(int& year, int& month, int& day) {
    const std::time_t now = std::time_t(runtime::Clock::instance().epochMs() / 1000);
    std::tm local{};
    localtime_r(&now, &local);
    // The C library counts years from 1900 and months from 0, so 124 and 0 mean January 2024.
    year = local.tm_year + 1900;
    month = local.tm_mon + 1;
    day = local.tm_mday;
}

std::optional<int> ageFromBirthday(const std::string& birthday, const BirthdayFormat& format, int year,
                                   int month, int day) {
    // The limit is one above the three parts wanted, so "1.2.2000.5" shows up as four and is
    // refused. A limit of 3 would drop the tail and accept it.
    const auto parts = split(birthday, format.separator, 4);
    // The two parts are not checked for digits.
    if (parts.size() == 2) return format.withoutYear;
    if (parts.size() != 3) return std::nullopt;
    int v[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i) {
        // Four digits at most also keep `std::stoi` from overflowing.
        if (parts[i].empty() || parts[i].size() > 4) return std::nullopt;
        for (char c : parts[i])
            if (c < '0' || c > '9') return std::nullopt;
        v[i] = std::stoi(parts[i]);
    }
    const int bornDay = v[format.dayAt], bornMonth = v[format.monthAt], bornYear = v[format.yearAt];
    int age = year - bornYear;
    // Someone born on 20.6.2000 is 24 by years on 19 June 2024, but 19 < 20 in the same month
    // makes it 23.
    if (month < bornMonth || (month == bornMonth && day < bornDay)) --age;
    if (format.positiveOnly && age <= 0) return std::nullopt;
    return age;
}

std::optional<std::string> keptPicture(const Json& user, const char* field, const char* placeholder) {
    if (!user.is_object() || !field) return std::nullopt;
    const std::string picture = text(user.value(field, Json()));
    // The placeholder is matched anywhere in the address. Null turns the test off; an empty text
    // would be found in every address and refuse them all.
    if (picture.empty() || (placeholder && picture.find(placeholder) != std::string::npos))
        return std::nullopt;
    return picture;
}

namespace {

void putPlace(const Json& holder, const char* field, const char* nameField, const char* key, Json& record) {
    if (!field || !holder.is_object() || !holder.contains(field)) return;
    const Json& place = holder[field];
    if (nameField) {
        // With a name field, an empty name is still stored and can replace a value already in the
        // record.
        if (place.is_object()) record[key] = text(place.value(nameField, Json()));
        return;
    }
    if (std::string name = text(place); !name.empty()) record[key] = std::move(name);
}

}  // namespace

void putUserFields(const Json& user, const UserFields& fields, Json& record) {
    if (!user.is_object()) return;
    // A missing uid is stored as an empty text, which `PageProxy::claimedId` refuses as an id. The
    // uid field name must not be null.
    record[UIF::uid] = text(user.value(fields.uid, Json()));
    for (const auto& [field, key] :
         {std::pair{fields.firstName, UIF::firstName}, std::pair{fields.lastName, UIF::lastName}}) {
        if (!field) continue;
        if (fields.namesAlways || user.contains(field)) record[key] = text(user.value(field, Json()));
    }
    // The picture keeps its scheme: an https address is never made plain http.
    if (auto picture = keptPicture(user, fields.picture, fields.placeholder))
        record[UIF::photoURL] = *picture;
    // The conditional yields a temporary, kept alive by the const reference until the function
    // ends.
    const Json& places = fields.placesIn ? user.value(fields.placesIn, Json()) : user;
    putPlace(places, fields.city, fields.placeName, UIF::city, record);
    putPlace(places, fields.country, fields.placeName, UIF::country, record);
}

}  // namespace game::pagevalues
