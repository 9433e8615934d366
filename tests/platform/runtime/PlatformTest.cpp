/*
 * Checks the language taken from a locale name, the desktop's connection state with its change
 * events, and the hosting page that a desktop lacks.
 */
#include <gtest/gtest.h>

#include "runtime/HostingPage.h"
#include "runtime/NetworkStatus.h"
#include "runtime/PlatformInfo.h"

using namespace runtime;

TEST(PlatformInfo, LanguageComesFromTheLocaleName) {
    struct Case {
        const char* locale;
        const char* language;
    };
    // The part before the underscore is the language, so "es_MX.utf8@x" gives "es". C and POSIX
    // name no language and give an empty text, with or without an encoding.
    for (const Case& c : {Case{"ru_RU.UTF-8", "ru"}, Case{"en_US", "en"}, Case{"de", "de"}, Case{"C", ""},
                          Case{"POSIX", ""}, Case{"C.UTF-8", ""}, Case{"", ""}, Case{"es_MX.utf8@x", "es"}})
        EXPECT_EQ(PlatformInfo::languageOfLocale(c.locale), c.language) << c.locale;
    const PlatformInfo& info = PlatformInfo::current();
    EXPECT_FALSE(info.osText.empty());
    EXPECT_FALSE(info.language.empty());
    EXPECT_FALSE(info.version.empty());
}

TEST(NetworkInfo, TheDesktopIsUpUntilASettingOrAFailedProbeSaysOtherwise) {
    DesktopNetworkInfo net;
    int changes = 0;
    net.addEventListener(NetworkInfo::NETWORK_CHANGE, [&](Event&) { ++changes; });
    net.setOffline(false);
    net.reportProbe(true);
    EXPECT_EQ(changes, 0);
    net.reportProbe(false);
    EXPECT_FALSE(net.isConnected());
    EXPECT_FALSE(net.isWiFi());
    net.setOffline(true);  // still down: no change
    // The good probe does not outweigh the offline setting: the network counts as connected only
    // when neither source says it is down.
    net.reportProbe(true);
    EXPECT_FALSE(net.isConnected());
    net.setOffline(false);
    EXPECT_TRUE(net.isConnected());
    // One change came from the failed probe and one from the last setOffline(false); the calls
    // between them left the state as it was.
    EXPECT_EQ(changes, 2);
}

TEST(HostingPage, TheDesktopHasNone) {
    HostingPage& page = HostingPage::instance();
    EXPECT_FALSE(page.available());
    EXPECT_EQ(page.call("window.open", Json::array({"https://example.invalid"})), std::nullopt);
    EXPECT_FALSE(page.addCallback("logger", [](const Json&) { return Json(); }));
}
