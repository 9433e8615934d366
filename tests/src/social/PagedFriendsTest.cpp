// The friends lists that Odnoklassniki's and VK's pages give in pages: a page's
// error answer or its silence ends the list as an empty one, once, and drops
// what earlier pages gathered; a page arriving after that delivers nothing.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "WebPageTestSupport.h"
#include "social/web/OkProxy.h"
#include "social/web/VkProxy.h"

using namespace game;
using namespace game::testing;
using runtime::Json;

namespace {

constexpr int64_t VK_FRIENDS_BIT = 2;

struct PagedList {
    const char* what;
    bool app;
    const char* pageAnswer;
    const char* errorAnswer;
    Json friendPage;  // one page's users, in the network's own fields
};

template <typename Proxy>
void expectFailedListsEndEmpty(const PagedList& list, const char* connected,
                               const std::function<void(PageRig<Proxy>&)>& prepare) {
    for (const bool timesOut : {false, true}) {
        const std::string what = std::string(list.what) + (timesOut ? ", timed out" : ", error answer");
        PageRig<Proxy> rig;
        rig.connect(connected);
        if (prepare) prepare(rig);
        int deliveries = 0;
        Json delivered = "nothing";
        auto take = [&](const Json& l) {
            ++deliveries;
            delivered = l;
        };
        if (list.app) rig.manager.requireAppFriends(take);
        else rig.manager.requireAllFriends(take);
        rig.page.fire(list.pageAnswer, Json::array({list.friendPage, false}));
        EXPECT_EQ(deliveries, 0) << what;

        if (timesOut) rig.advance(PageCalls::ANSWER_TIMEOUT_MS);
        else rig.page.fire(list.errorAnswer, Json::array({{{"message", "refused"}}}));
        EXPECT_EQ(deliveries, 1) << what;
        EXPECT_EQ(delivered, Json::array()) << what << ": the page gathered before the failure is dropped";
        EXPECT_TRUE(rig.proxy->calls().openRequests().empty()) << what;

        // A page after the failure finds nothing gathering.
        rig.page.fire(list.pageAnswer, Json::array({list.friendPage, true}));
        rig.advance(PageCalls::ANSWER_TIMEOUT_MS);
        EXPECT_EQ(deliveries, 1) << what;
        EXPECT_EQ(delivered, Json::array()) << what;
    }
}

TEST(PagedFriends, AFailedListEndsEmptyOnceAndLatePagesDeliverNothing) {
    const Json okUsers = Json::array({{{"uid", 1}}, {{"uid", 2}}});
    const Json vkUsers = Json::array({{{"id", 1}, {"first_name", "F"}, {"last_name", "L"}}});
    for (const PagedList& list : {PagedList{"ok app friends", true, "okAppFriendsGot", "okAppFriendsError", okUsers},
                                  PagedList{"ok all friends", false, "okFriendsGot", "okFriendsError", okUsers}})
        expectFailedListsEndEmpty<OkProxy>(list, "okConnected", nullptr);
    expectFailedListsEndEmpty<VkProxy>(
        PagedList{"vk app friends", true, "vkAppFriendsGot", "vkAppFriendsError", vkUsers}, "vkConnected",
        [](PageRig<VkProxy>& rig) {
            rig.page.scripts["getAppPermissionsVk"] = [&rig](const Json&) {
                rig.page.fire("vkAppPermissionsGot", {VK_FRIENDS_BIT});
            };
        });
}

}  // namespace
