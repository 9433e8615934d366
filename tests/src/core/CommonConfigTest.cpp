/*
 * Loads build configurations from XML text, from a file or from the packed copy and checks what
 * the static getters answer. A load replaces what an earlier one left, even when it fails, so
 * tests and table rows can follow each other without a reset. Fixed words match by exact case,
 * missing parts read as defaults, and some getters apply rules of their own, such as the http
 * permission or the range of the body limit. Complaints about broken documents and bad limits are
 * looked for in the Logger.
 */
#include <gtest/gtest.h>

#include "core/configuration/CommonConfig.h"
#include "core/logger/Log.h"
#include "core/logger/Logger.h"
#include "runtime/PlatformInfo.h"

using namespace game;

namespace {
// Throws when nothing has been logged, which fails the calling test.
std::string lastLog() { return Logger::instance().lastLogs(1).at(0); }

struct PlatformOverride {
    explicit PlatformOverride(const std::string& manufacturer) {
        // Starts from the current info, so that everything but the manufacturer stays as it is.
        runtime::PlatformInfo info = runtime::PlatformInfo::current();
        info.manufacturer = manufacturer;
        runtime::PlatformInfo::setOverride(info);
    }
    ~PlatformOverride() { runtime::PlatformInfo::setOverride(std::nullopt); }
};
}  // namespace

TEST(CommonConfig, GettersReadTheFirstElementOfTheirNameExactly) {
    ASSERT_TRUE(CommonConfig::load(R"(<build type="Debug" version="9.9">
        <application name="plk-mobile" mobile="true"/>
        <application name="second" mobile="false"/>
        <server host="game.example:8443" emulator="true"/>
        <social_net type="fb" private_key="k" group_url="https://group"/>
        <base_url host="https://cdn.example" path="res/"/>
        <bug_tracker url="https://bugs.example/r"/>
        <upload_url host="https://up.example"/>
        <support help_url="https://h/{0}" report_url="https://r/{0}"/>
        <resources><res path="a.png"/><res name="b" path="b.zip"/></resources>
    </build>)"));
    EXPECT_EQ(CommonConfig::buildType(), "Debug");
    EXPECT_TRUE(CommonConfig::isDebug());
    EXPECT_EQ(CommonConfig::appName(), "plk-mobile");
    EXPECT_TRUE(CommonConfig::mobile());
    EXPECT_FALSE(CommonConfig::desktop());
    EXPECT_EQ(CommonConfig::serverHost(), "game.example:8443");
    EXPECT_TRUE(CommonConfig::shouldEmulateServer());
    EXPECT_FALSE(CommonConfig::isLocalServer()) << "a configured host is the server";
    EXPECT_EQ(CommonConfig::socialNet(), "fb");
    EXPECT_TRUE(CommonConfig::isForFB());
    EXPECT_FALSE(CommonConfig::isStandalone());
    EXPECT_EQ(CommonConfig::privateKey(), "k");
    EXPECT_EQ(CommonConfig::groupUrl(), "https://group");
    EXPECT_EQ(CommonConfig::baseUrlHost(), "https://cdn.example");
    EXPECT_EQ(CommonConfig::baseUrl(), "https://cdn.exampleres/");  // joined with nothing between
    EXPECT_EQ(CommonConfig::bugTrackerUrl(), "https://bugs.example/r");
    EXPECT_EQ(CommonConfig::uploadUrl(), "https://up.example");
    EXPECT_EQ(CommonConfig::zenDeskHelpUrl(), "https://h/{0}");
    EXPECT_EQ(CommonConfig::zenDeskReportUrl(), "https://r/{0}");
    // The path is what counts; the name on the second entry is ignored.
    EXPECT_EQ(CommonConfig::resources(), (std::vector<std::string>{"a.png", "b.zip"}));
    EXPECT_EQ(CommonConfig::version(), runtime::PlatformInfo::current().version);  // not the root's attribute
}

// Reports leave the device under the game server's rule: https, or plain http
// only where the server element allows it.
TEST(CommonConfig, TheBugReportAndUploadAddressesKeepTheServersHttpRule) {
    // Each row gives extra attributes for the server element, an address used for both getters and
    // the text both must return. Plain http passes with allow_http="true", but an address without
    // a scheme is refused even then. "httpd.example.com/r" begins with the letters http and so
    // catches a mere prefix check.
    const struct {
        const char* server;
        const char* address;
        const char* reads;
    } rows[] = {
        {"", "https://bugs.example/r", "https://bugs.example/r"},
        {"", "http://bugs.example/r", ""},
        {R"(allow_http="false")", "http://bugs.example/r", ""},
        {R"(allow_http="true")", "http://bugs.example/r", "http://bugs.example/r"},
        {R"(allow_http="true")", "bugs.example/r", ""},
        {R"(allow_http="true")", "httpd.example.com/r", ""},
        {"", "", ""},
    };
    for (const auto& row : rows) {
        // The server host is https in every row, so the result depends on the attribute and the
        // address alone.
        ASSERT_TRUE(CommonConfig::load(std::string("<build><server host=\"https://g\" ") + row.server +
                                       "/><bug_tracker url=\"" + row.address + "\"/><upload_url host=\"" +
                                       row.address + "\"/></build>"));
        EXPECT_EQ(CommonConfig::bugTrackerUrl(), row.reads) << row.server << " " << row.address;
        EXPECT_EQ(CommonConfig::uploadUrl(), row.reads) << row.server << " " << row.address;
    }
}

TEST(CommonConfig, CaseMattersAndMissingPartsReadEmpty) {
    struct Case {
        const char* xml;
        bool debug, mobile;
        std::optional<std::string> social;
    };
    // "debug", "TRUE" and "FB" fail by letter case, "twitter" is not a recognised network, and the
    // bare root shows the defaults.
    for (const Case& c : {
             Case{R"(<build type="debug"><application mobile="TRUE"/><social_net type="FB"/></build>)", false, false,
                  std::nullopt},
             Case{R"(<build type="Release"><social_net type="twitter"/></build>)", false, false, std::nullopt},
             Case{R"(<build><social_net type="standalone"/></build>)", false, false, "standalone"},
             Case{R"(<build/>)", false, false, std::nullopt},
         }) {
        ASSERT_TRUE(CommonConfig::load(c.xml)) << c.xml;
        EXPECT_EQ(CommonConfig::isDebug(), c.debug) << c.xml;
        EXPECT_EQ(CommonConfig::mobile(), c.mobile) << c.xml;
        EXPECT_EQ(CommonConfig::socialNet(), c.social) << c.xml;
        // Works because standalone is the one network these rows recognise; a row with another one
        // would need its own expectation.
        EXPECT_EQ(CommonConfig::isStandalone(), c.social.has_value()) << c.xml;
        EXPECT_FALSE(CommonConfig::isForFB() || CommonConfig::isForOK() || CommonConfig::isForVK() ||
                     CommonConfig::isForMM() || CommonConfig::isForFS())
            << c.xml;
        EXPECT_EQ(CommonConfig::bugTrackerUrl(), "") << c.xml;
        EXPECT_EQ(CommonConfig::baseUrl(), "") << c.xml;
        EXPECT_TRUE(CommonConfig::resources().empty()) << c.xml;
    }
}

TEST(CommonConfig, TheOperatingSystemComesFromTheManufacturerText) {
    struct Case {
        const char* manufacturer;
        const char* os;
    };
    // The name is searched for inside the text, with case: "Adobe iOS" gives iOS, "ios" gives
    // none, and "Linux" alone is not taken for Android.
    for (const Case& c : {Case{"Adobe iOS", "iOS"}, Case{"Android Linux", "Android"}, Case{"Linux", "none"},
                          Case{"ios", "none"}}) {
        PlatformOverride platform(c.manufacturer);
        EXPECT_EQ(CommonConfig::OS(), c.os) << c.manufacturer;
        EXPECT_EQ(CommonConfig::isIOS(), std::string(c.os) == "iOS");
        EXPECT_EQ(CommonConfig::isAndroid(), std::string(c.os) == "Android");
    }
}

TEST(CommonConfig, ABrokenDocumentIsReportedWithItsPositionAndGivesDefaults) {
    EXPECT_FALSE(CommonConfig::load("<build type=\"Debug\">\n  <server host=\"x\">\n</build>", "content/build.xml"));
    EXPECT_NE(lastLog().find("content/build.xml:3:"), std::string::npos) << lastLog();
    // The type stood before the error, yet nothing of a broken document is kept.
    EXPECT_EQ(CommonConfig::buildType(), "");
    EXPECT_EQ(CommonConfig::serverHost(), "");
    EXPECT_TRUE(CommonConfig::isLocalServer()) << "with no host the build answers for itself";
    EXPECT_FALSE(CommonConfig::loadFile("/nonexistent/build.xml"));
    EXPECT_NE(lastLog().find("/nonexistent/build.xml"), std::string::npos);
}

TEST(CommonConfig, TheDesktopBuildConfigurationIsStandaloneWithTheEmulator) {
    ASSERT_TRUE(CommonConfig::loadPacked());
    EXPECT_TRUE(CommonConfig::isStandalone());
    EXPECT_TRUE(CommonConfig::shouldEmulateServer());
    EXPECT_TRUE(CommonConfig::isLocalServer());
    EXPECT_TRUE(CommonConfig::desktop());
    // A host is present and the server still counts as local, unlike the "fb" build in the first
    // test, which also asks for the emulator.
    EXPECT_FALSE(CommonConfig::serverHost().empty());
    EXPECT_FALSE(CommonConfig::appName().empty());
    EXPECT_NE(CommonConfig::zenDeskReportUrl().find("{0}"), std::string::npos);
}

TEST(CommonConfig, TheHttpBodyLimitIsAWholeNumberOfMebibytesInRange) {
    // A missing value and a refused one both read as 0, and the warning tells them apart. Whole
    // numbers from 1 to 4096 are accepted and shifted by 20 bits: 64 becomes 67108864 bytes, and
    // 4096 becomes 4294967296, which no longer fits 32 bits.
    struct Case {
        const char* element;
        uint64_t bytes;
        bool warns;
    } cases[] = {
        {"", 0, false},
        {R"(<http/>)", 0, false},
        {R"(<http max_body_mib="64"/>)", 64ull << 20, false},
        {R"(<http max_body_mib="1"/>)", 1ull << 20, false},
        {R"(<http max_body_mib="4096"/>)", 4096ull << 20, false},
        {R"(<http max_body_mib="0"/>)", 0, true},
        {R"(<http max_body_mib="4097"/>)", 0, true},
        {R"(<http max_body_mib="99999999999999999999999"/>)", 0, true},
        {R"(<http max_body_mib="-5"/>)", 0, true},
        {R"(<http max_body_mib="12.5"/>)", 0, true},
        {R"(<http max_body_mib="64 MiB"/>)", 0, true},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(CommonConfig::load(std::string("<build>") + c.element + "</build>")) << c.element;
        // Puts a known line last in the log after loading, so a warning found below must come from
        // the getter and not from an earlier row.
        Log::i("marker");
        EXPECT_EQ(CommonConfig::httpMaxBodyBytes(), c.bytes) << c.element;
        EXPECT_EQ(lastLog().find("max_body_mib") != std::string::npos, c.warns) << c.element << ": " << lastLog();
    }
    ASSERT_TRUE(CommonConfig::loadPacked());
    EXPECT_EQ(CommonConfig::httpMaxBodyBytes(), 64ull << 20) << "the packed configuration sets the limit";
}
