// The readers of page values the web networks share: the age from a birth
// date in each network's order, the split of a text and the user record's
// common fields over each network's field names, and a request's custom data.
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "WebPageTestSupport.h"
#include "runtime/Clock.h"
#include "social/web/FbProxy.h"
#include "social/web/FsProxy.h"
#include "social/web/MmProxy.h"
#include "social/web/OkProxy.h"
#include "social/web/PageValues.h"
#include "social/web/VkProxy.h"

using namespace game;
using runtime::Json;

namespace {

using Age = std::optional<int>;

// The current day is passed in as 2026-07-15, so the expected ages do not change with the real
// date.
TEST(PageValues, TheAgeFromABirthDateInEachNetworksOrder) {
    struct Case {
        const char* network;
        const pagevalues::BirthdayFormat* format;
        const char* birthday;
        Age age;  // on 2026-07-15
    };
    // The age is the difference of the years, less one while the birthday is still ahead: 2026 -
    // 1990 = 36 for 15.7, but 35 for 16.7 and for 1.8. The month is compared before the day, so
    // 1990-06-30 gives 36 although 30 is more than 15. A result below 1 is no age for VK and
    // Fotostrana, while Moi Mir keeps it: 1.1.2030 gives -4. Wrong order, extra parts, empty parts
    // and signs give nullopt.
    const Case cases[] = {
        // Day, month, year (VK).
        {"vk", &VkProxy::BIRTHDAY, "15.7.1990", 36},
        {"vk", &VkProxy::BIRTHDAY, "16.7.1990", 35},
        {"vk", &VkProxy::BIRTHDAY, "1.8.1990", 35},
        {"vk", &VkProxy::BIRTHDAY, "14.7.1990", 36},
        {"vk", &VkProxy::BIRTHDAY, "05.07.1990", 36},
        {"vk", &VkProxy::BIRTHDAY, "12.5", std::nullopt},
        {"vk", &VkProxy::BIRTHDAY, "1.1.2026", std::nullopt},
        {"vk", &VkProxy::BIRTHDAY, "1.1.2030", std::nullopt},
        {"vk", &VkProxy::BIRTHDAY, "", std::nullopt},
        {"vk", &VkProxy::BIRTHDAY, "15.7.1990.1", std::nullopt},
        {"vk", &VkProxy::BIRTHDAY, "15..1990", std::nullopt},
        {"vk", &VkProxy::BIRTHDAY, "x.7.1990", std::nullopt},
        {"vk", &VkProxy::BIRTHDAY, "15.7.19900", std::nullopt},
        {"vk", &VkProxy::BIRTHDAY, "1990-07-15", std::nullopt},
        // Day, month, year (Moi Mir): no year gives -1, and any age is kept.
        {"mm", &MmProxy::BIRTHDAY, "15.7.1990", 36},
        {"mm", &MmProxy::BIRTHDAY, "16.7.1990", 35},
        {"mm", &MmProxy::BIRTHDAY, "12.5", -1},
        {"mm", &MmProxy::BIRTHDAY, "1.1.2026", 0},
        {"mm", &MmProxy::BIRTHDAY, "1.1.2030", -4},
        {"mm", &MmProxy::BIRTHDAY, "15.7", -1},
        {"mm", &MmProxy::BIRTHDAY, "", std::nullopt},
        {"mm", &MmProxy::BIRTHDAY, "+1.7.1990", std::nullopt},
        {"mm", &MmProxy::BIRTHDAY, "15.7.1990.", std::nullopt},
        // Year, month, day (Fotostrana).
        {"fs", &FsProxy::BIRTHDAY, "1990-07-15", 36},
        {"fs", &FsProxy::BIRTHDAY, "1990-07-16", 35},
        {"fs", &FsProxy::BIRTHDAY, "1990-06-30", 36},
        {"fs", &FsProxy::BIRTHDAY, "07-15", std::nullopt},
        {"fs", &FsProxy::BIRTHDAY, "2026-01-01", std::nullopt},
        {"fs", &FsProxy::BIRTHDAY, "15.7.1990", std::nullopt},
        {"fs", &FsProxy::BIRTHDAY, "1990-07-1x", std::nullopt},
        {"fs", &FsProxy::BIRTHDAY, "-07-15", std::nullopt},
    };
    // Network and date are printed with a failure, because the rows share one assertion.
    for (const Case& c : cases)
        EXPECT_EQ(pagevalues::ageFromBirthday(c.birthday, *c.format, 2026, 7, 15), c.age) << c.network << " " << c.birthday;
}

TEST(PageValues, SplitKeepsEmptyPiecesAndGivesAtMostItsCount) {
    struct Case {
        const char* all;
        const char* sep;
        std::size_t most;
        std::vector<std::string> parts;
    };
    // The largest size_t stands for no limit on the number of pieces.
    const std::size_t ALL = std::numeric_limits<std::size_t>::max();
    // An empty text gives one empty piece, never an empty list. With a limit the remainder is
    // dropped, not joined to the last piece: "a,b,c,d" with 2 gives "a" and "b". A piece of the
    // separator, such as "%2" of "%26", does not split. An empty separator leaves the text whole,
    // although a plain search for it would match at every position.
    const Case cases[] = {
        {"", ",", ALL, {""}},
        {"a", ",", ALL, {"a"}},
        {"a,b", ",", ALL, {"a", "b"}},
        {",a,", ",", ALL, {"", "a", ""}},
        {"a,,b", ",", ALL, {"a", "", "b"}},
        {"a%26b%26c", "%26", ALL, {"a", "b", "c"}},
        {"a%2", "%26", ALL, {"a%2"}},
        {"a,b,c,d", ",", 2, {"a", "b"}},
        {"a,b", ",", 2, {"a", "b"}},
        {"a,b", ",", 1, {"a"}},
        {"abc", "", ALL, {"abc"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pagevalues::split(c.all, c.sep, c.most), c.parts)
            << '"' << c.all << "\" by \"" << c.sep << "\" " << c.most;
    // A long list is cut at its count, never read on.
    EXPECT_EQ(pagevalues::split(std::string(100'000, ','), ",", 1000).size(), 1000u);
}

TEST(PageValues, TodayIsTheLocalDateOfTheRuntimeClock) {
    // The second value is the wall clock in milliseconds since 1970, the one that today() turns
    // into a date.
    runtime::ManualClock clock{0, 1'784'116'800'000};  // 2026-07-15 12:00 UTC
    // Puts the manual clock in the place of the runtime's clock for this scope, so today() does
    // not read the machine's time.
    runtime::ScopedClock scoped{clock};
    int y = 0, m = 0, d = 0;
    pagevalues::today(y, m, d);
    // Whatever the machine's zone, midday UTC is that day or the next or the one before.
    EXPECT_EQ(y, 2026);
    // Year and month can be compared exactly because a shift of one day in the middle of July
    // stays inside the month.
    EXPECT_EQ(m, 7);
    EXPECT_GE(d, 14);
    EXPECT_LE(d, 16);
}

// Each network's user record over the same user written in its own field names:
// the uid as text, the names, the picture unless it is the placeholder, the city.
TEST(PageValues, EachNetworksUserRecordTakesTheCommonFieldsByItsOwnNames) {
    struct Case {
        const char* network;
        // VK, Moi Mir and Fotostrana also need the current date for their records, Odnoklassniki
        // and Facebook do not; the wrapper gives all five one signature.
        std::function<Json(const Json&)> record;
        Json user;
        Json placeholderUser;
        Json expected;  // the common fields of `user`'s record
    };
    // The uid comes as a number or as text and has to leave as the text "42". Each placeholder
    // user shows how its network marks a missing picture: Moi Mir by has_pic 0 beside an ordinary
    // address, Facebook by is_silhouette, the other three by the address itself. Fotostrana's also
    // has an empty city_name, which must count as no city.
    const Case cases[] = {
        {"vk",
         [](const Json& u) { return VkProxy::userRecord(u, 2026, 7, 15); },
         {{"id", 42},
          {"first_name", "Ida"},
          {"last_name", "Moe"},
          {"photo_100", "https://p/1.jpg"},
          {"city", {{"title", "Tver"}}}},
         {{"id", 42}, {"photo_100", "https://vk.com/images/camera_100.png"}},
         {{"uid", "42"},
          {"first_name", "Ida"},
          {"last_name", "Moe"},
          {"photoURL", "https://p/1.jpg"},
          {"city", "Tver"}}},
        {"mm",
         [](const Json& u) { return MmProxy::userRecord(u, 2026, 7, 15); },
         {{"uid", "42"},
          {"first_name", "Ida"},
          {"last_name", "Moe"},
          {"has_pic", 1},
          {"pic_128", "https://p/1.jpg"},
          {"location", {{"city", {{"name", "Tver"}}}}}},
         {{"uid", "42"}, {"has_pic", 0}, {"pic_128", "https://p/1.jpg"}},
         {{"uid", "42"},
          {"first_name", "Ida"},
          {"last_name", "Moe"},
          {"photoURL", "https://p/1.jpg"},
          {"city", "Tver"}}},
        {"fs",
         [](const Json& u) { return FsProxy::userRecord(u, 2026, 7, 15); },
         {{"user_id", 42},
          {"user_name", "Ida"},
          {"user_lastname", "Moe"},
          {"photo_97", "https://p/1.jpg"},
          {"city_name", "Tver"}},
         {{"user_id", 42}, {"photo_97", "https://p/nophoto_97.png"}, {"city_name", ""}},
         {{"uid", "42"},
          {"first_name", "Ida"},
          {"last_name", "Moe"},
          {"photoURL", "https://p/1.jpg"},
          {"city", "Tver"}}},
        {"ok",
         [](const Json& u) { return OkProxy::userRecord(u); },
         {{"uid", 42},
          {"first_name", "Ida"},
          {"last_name", "Moe"},
          {"pic128x128", "https://p/1.jpg"},
          {"location", {{"city", "Tver"}}}},
         {{"uid", 42}, {"pic128x128", "https://i.ok/stub_128x128.gif"}},
         {{"uid", "42"},
          {"first_name", "Ida"},
          {"last_name", "Moe"},
          {"photoURL", "https://p/1.jpg"},
          {"city", "Tver"}}},
        {"fb",
         [](const Json& u) { return FbProxy::userRecord(u); },
         {{"id", "42"},
          {"first_name", "Ida"},
          {"last_name", "Moe"},
          {"picture", {{"data", {{"url", "https://p/1.jpg"}}}}}},
         {{"id", "42"}, {"picture", {{"data", {{"url", "https://p/s.jpg"}, {"is_silhouette", true}}}}}},
         {{"uid", "42"}, {"first_name", "Ida"}, {"last_name", "Moe"}, {"photoURL", "https://p/1.jpg"}}},
    };
    for (const Case& c : cases) {
        const Json r = c.record(c.user);
        // Only the expected keys are compared, so a record may hold further fields of its network.
        for (const auto& [key, value] : c.expected.items())
            EXPECT_EQ(r.value(key, Json()), value) << c.network << " " << key;
        // The Facebook row expects no city, and a loop over expected keys would not notice one
        // that was stored anyway.
        if (!c.expected.contains("city")) {
            EXPECT_FALSE(r.contains("city")) << c.network;
        }
        // The uid must survive even when the picture is refused; the missing names are not checked
        // here.
        const Json plain = c.record(c.placeholderUser);
        EXPECT_EQ(plain.value("uid", Json()), "42") << c.network;
        EXPECT_FALSE(plain.contains("photoURL")) << c.network << ": the placeholder is no picture";
        EXPECT_FALSE(plain.contains("city")) << c.network << ": no city given, none stored";
        // Not a user object at all: no picture, no names, no city.
        const Json none = c.record(Json("junk"));
        for (const char* key : {"photoURL", "first_name", "city"})
            EXPECT_FALSE(none.contains(key)) << c.network << " " << key;
    }
}

// A request's custom data has its first ':' made the network's separator and
// keeps the rest; Odnoklassniki refuses data over its bound before reading it,
// and otherwise sends what the reader gives.
TEST(PageValues, RequestDataHasItsFirstColonMadeTheSeparator) {
    // ":b:c" takes 4 characters, so the text is exactly MAX_CUSTOM_DATA long; one more "x" in
    // front makes the shortest text that is refused.
    const std::string atTheBound = std::string(OkProxy::MAX_CUSTOM_DATA - 4, 'a') + ":b:c";
    const std::string overTheBound = "x" + atTheBound;
    struct Case {
        const char* what;
        std::string custom;
        std::string read;                // with "="
        std::string readMm;              // with Moi Mir's separator
        std::optional<std::string> okSends;  // none: refused
    };
    // With Moi Mir's separator "gift:3" becomes "gifteee3", and "v_source:x:y" shows four e's in a
    // row because the name itself ends in one. The reader has no bound of its own: it converts the
    // text that is too long as well, and only Odnoklassniki's sending refuses it. The length is
    // measured before the conversion.
    const Case cases[] = {
        {"no colon", "gift", "gift", "gift", "gift"},
        {"one colon", "gift:3", "gift=3", "gifteee3", "gift=3"},
        {"several colons", "v_source:x:y", "v_source=x:y", "v_sourceeeex:y", "v_source=x:y"},
        {"a colon first", ":x", "=x", "eeex", "=x"},
        {"empty", "", "", "", ""},
        {"at the bound", atTheBound, std::string(OkProxy::MAX_CUSTOM_DATA - 4, 'a') + "=b:c",
         std::string(OkProxy::MAX_CUSTOM_DATA - 4, 'a') + "eeeb:c", std::string(OkProxy::MAX_CUSTOM_DATA - 4, 'a') + "=b:c"},
        {"over the bound", overTheBound, "x" + std::string(OkProxy::MAX_CUSTOM_DATA - 4, 'a') + "=b:c",
         "x" + std::string(OkProxy::MAX_CUSTOM_DATA - 4, 'a') + "eeeb:c", std::nullopt},
    };
    for (const Case& c : cases) {
        // Without a second argument the separator is "=", the one Odnoklassniki sends.
        EXPECT_EQ(pagevalues::requestData(c.custom), c.read) << c.what;
        EXPECT_EQ(pagevalues::requestData(c.custom, MmProxy::SEPARATOR), c.readMm) << c.what;

        // A new page for each row, cleared after connecting, so the log holds only what this
        // request caused.
        game::testing::PageRig<OkProxy> rig;
        rig.connect("okConnected");
        rig.page.calls.clear();
        SocialIds ids{"1"};
        // An empty text counts as data and is sent as "", unlike data left out, which goes out as
        // "arg1=val1".
        rig.manager.notifyFriends(Json("hi"), ids, nullptr, c.custom);
        const std::vector<Json> sent = rig.page.callsOf("notifyFriends");
        // A refused request must not reach the page at all, and there is then no call to look
        // into, so the row ends here.
        if (!c.okSends) {
            EXPECT_TRUE(sent.empty()) << c.what;
            continue;
        }
        // Asserted before sent[0] is read; it also rules out a request sent twice.
        ASSERT_EQ(sent.size(), 1u) << c.what;
        EXPECT_EQ(sent[0], Json::array({"hi", Json::array({"1"}), *c.okSends})) << c.what;
    }
}

}  // namespace
