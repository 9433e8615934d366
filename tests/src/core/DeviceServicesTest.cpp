/*
 * Checks the services between the game and its surroundings: device detection from system text,
 * support addresses, opening links and the context menu. Most of them are reached through static
 * or single instances, so the tests install recording substitutes, run the call, and remove the
 * substitutes before these go out of scope. The recorded calls are then compared as plain strings.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/configuration/CommonConfig.h"
#include "core/device/DeviceInfoService.h"
#include "core/device/DeviceModel.h"
#include "core/localization/Localization.h"
#include "core/notifications/NotificationCenter.h"
#include "core/services/ContextMenuConfigurator.h"
#include "core/services/URLUtil.h"
#include "core/services/VAirUtils.h"
#include "core/services/ZenDeskHelper.h"
#include "native/UrlOpener.h"
#include "runtime/HostingPage.h"

using namespace game;

TEST(DeviceInfoService, TheModelComesFromTheHardwareIdInTheSystemText) {
    struct Case {
        const char* os;
        const char* model;
        bool iphone, ipad;
    };
    // An id counts only when it is complete: the device name directly followed by digits, a comma
    // and digits. So "iPhone 8,2" and "iPad4," give nothing, and in "iPhoneOS iPhone8, iPad4
    // iPhone8,2" the search passes the incomplete parts and finds the last one. A complete but
    // unlisted id such as "iPhone99,9" still tells an iPhone, with an unknown model.
    for (const Case& c : {Case{"iPhone OS 9.1 iPhone8,2", DeviceModel::IPHONE_6S_PLUS, true, false},
                          Case{"iPhone OS 8 iPhone7,1", DeviceModel::IPHONE_6_PLUS, true, false},
                          Case{"iPhone6,2", DeviceModel::IPHONE_5S, true, false},
                          Case{"iOS iPad4,2 extra", DeviceModel::IPAD_AIR, false, true},
                          Case{"iPhone99,9", DeviceModel::UNKNOWN, true, false},
                          Case{"iPhone 8,2", DeviceModel::UNKNOWN, false, false},
                          Case{"iPhoneOS iPhone8, iPad4 iPhone8,2", DeviceModel::IPHONE_6S_PLUS, true, false},
                          Case{"iPad4,", DeviceModel::UNKNOWN, false, false},
                          Case{"Linux 6.1 x86_64", DeviceModel::UNKNOWN, false, false}}) {
        const auto d = DeviceInfoService::fromOsText(c.os);
        EXPECT_EQ(d.deviceModel(), c.model) << c.os;
        EXPECT_EQ(d.isIPhone(), c.iphone) << c.os;
        EXPECT_EQ(d.isIPad(), c.ipad) << c.os;
    }
    EXPECT_EQ(DeviceInfoService::instance().deviceModel(), DeviceModel::UNKNOWN);  // this desktop
}

namespace {
class ZenDeskTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The payment type and social id are static state, so values set by an earlier test would
        // otherwise show up in the addresses.
        ZenDeskHelper::reset();
        Localization::init(std::make_shared<LocProvider>(
                               R"({"loc": {"lang": {"en": "en", "ru": "ru"}, "zendesk": {"en": "en-us", "ru": "ru"}}})",
                               "t.json"),
                           VLocale::RU);
    }
    void TearDown() override {
        ZenDeskHelper::reset();
        Localization::reset();
    }
};
}  // namespace

TEST_F(ZenDeskTest, AddressesCarryTheLanguageAndAnEncodedQuery) {
    // The XML entity is decoded on loading, so the name in use is "plk desk&x". Encoding it for
    // the query then gives plk%20desk%26x.
    ASSERT_TRUE(CommonConfig::load(R"(<build><application name="plk desk&amp;x"/><social_net type="vk"/>
        <support help_url="https://help.example/hc/{0}" report_url="https://help.example/new"/></build>)"));
    const std::string fixed = "vmgt=plk%20desk%26x&vmgv=" + CommonConfig::version() + "&vmpl=vk&vmos=none";
    // The {0} in the help address is replaced by the "zendesk" text of the current locale, which
    // is "ru" here.
    EXPECT_EQ(ZenDeskHelper::generateHelpUrl(), "https://help.example/hc/ru?" + fixed);
    EXPECT_EQ(ZenDeskHelper::generateReportUrl(), "https://help.example/new?" + fixed);  // no {0}: as it is

    // The value contains its own & and =, which must be encoded, or it would add a second vmid
    // parameter to the query. Both optional parameters appear only once they are set.
    ZenDeskHelper::setPaymentType("card&vmid=forged");
    ZenDeskHelper::setSocialId("42");
    EXPECT_EQ(ZenDeskHelper::generateReportUrl(),
              "https://help.example/new?" + fixed + "&vmpt=card%26vmid%3Dforged&vmid=42");
}

namespace {
struct RecordingOpener : native::UrlOpener {
    std::vector<std::string> opened;
    bool open(const std::string& url) override {
        opened.push_back(url);
        return true;
    }
};
struct RecordingPage : runtime::HostingPage {
    std::vector<std::string> calls;
    bool available() const override { return true; }
    std::optional<runtime::Json> call(const std::string& name, const runtime::Json& args) override {
        // The name and the arguments as JSON form one string, so a single comparison covers both.
        calls.push_back(name + " " + args.dump());
        // The optional holds a JSON null, which differs from an empty optional.
        return runtime::Json();
    }
    bool addCallback(const std::string&, Callback) override { return true; }
};
struct WindowLayer : NotificationObserver {
    // The notification carries the function that does the opening, and nothing opens until an
    // observer calls it.
    void onWindow(const OpenWindowFn& open) { open(false); }
    NotificationHandler notificationHandler(std::string_view m) override {
        // The table is the same for all instances, so it is built once, and bind ties the entry
        // with the given name to this object.
        static const NotificationHandlers<WindowLayer> h{
            {"onWindow", LayerManagerNotifications::ON_WINDOW_OPENED, &WindowLayer::onWindow}};
        return h.bind(*this, m);
    }
};
}  // namespace

TEST(VAirUtils, OpensOnlyWebAddressesThroughTheDesktopOpener) {
    RecordingOpener opener;
    native::UrlOpener::setInstance(&opener);
    EXPECT_TRUE(VAirUtils::getInstance().openURLRestricted("https://help.example/new?vmgt=a"));
    EXPECT_FALSE(VAirUtils::getInstance().openURLRestricted("file:///etc/passwd"));
    // The web scheme must stand at the very start; finding it later in the text is not enough.
    EXPECT_FALSE(VAirUtils::getInstance().openURLRestricted("-n https://x"));
    native::UrlOpener::setInstance(nullptr);
    EXPECT_EQ(opener.opened, std::vector<std::string>{"https://help.example/new?vmgt=a"});
}

TEST(URLUtil, OpensThroughTheLayerManagersWindowNotification) {
    RecordingPage page;
    runtime::HostingPage::setInstance(&page);
    URLUtil::navToStringURL("https://a");  // nobody handles the notification: nothing opens
    EXPECT_TRUE(page.calls.empty());
    WindowLayer layer;
    // The last argument is the name under which WindowLayer looks up its handler, so it has to
    // match the entry in the table there.
    NotificationCenter::addObserver(LayerManagerNotifications::ON_WINDOW_OPENED, layer, "onWindow");
    URLUtil::navToStringURL("https://b");
    // The layer is a local object, so its subscription must end before the test does.
    NotificationCenter::removeObserverForAllNotifications(&layer);
    runtime::HostingPage::setInstance(nullptr);
    EXPECT_EQ(page.calls, std::vector<std::string>{R"(window.open ["https://b"])"});

    EXPECT_EQ(URLUtil::convertLinkToCurrentProtocol("http://x/y"), "//x/y");
    EXPECT_EQ(URLUtil::convertLinkToCurrentProtocol("https://x"), "//x");
    // Only http and https lose their scheme; other addresses come back unchanged.
    EXPECT_EQ(URLUtil::convertLinkToCurrentProtocol("ftp://x"), "ftp://x");
}

namespace {
struct MenuOwner : IContextMenuOwner {
    std::vector<std::string> shown;
    void setContextMenu(const std::vector<std::shared_ptr<const ContextMenuItemData>>& items) override {
        // The owner receives the complete list each time, so the earlier picture is dropped. In
        // the text a leading | marks a separator before the entry and a trailing * an entry with
        // an action.
        shown.clear();
        for (const auto& i : items) shown.push_back((i->isSeparatorBefore ? "|" : "") + i->text + (i->hasAction() ? "*" : ""));
    }
};
}  // namespace

TEST(ContextMenuConfigurator, EntriesGoWhereTheIndexSays) {
    ContextMenuConfigurator::reset();
    // Adding a real entry needs an owner, so it fails before init.
    EXPECT_THROW(ContextMenuConfigurator::addItem(std::make_shared<ContextMenuItemData>("v")), std::logic_error);
    ContextMenuConfigurator::addItem(nullptr);  // absent entries are ignored, even before init
    MenuOwner owner;
    ContextMenuConfigurator::init(&owner);
    ContextMenuConfigurator::addItems({std::make_shared<ContextMenuItemData>("version 1"),
                                       std::make_shared<ContextMenuURLItemData>("community", false, "https://g")});
    // Index 1 puts the entry between the two present ones.
    ContextMenuConfigurator::addItemAt(std::make_shared<ContextMenuItemData>("id 5"), 1);
    // Only three entries exist, so index 5 is past the end and the entry is appended.
    ContextMenuConfigurator::addItemAt(std::make_shared<ContextMenuURLItemData>("help", true, "https://h"), 5);
    EXPECT_EQ(owner.shown, (std::vector<std::string>{"version 1", "id 5", "community*", "|help*"}));
    // The configurator was given the address of a local owner, so it must be reset before that
    // owner is gone.
    ContextMenuConfigurator::reset();
}
