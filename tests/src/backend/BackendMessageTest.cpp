/*
 * Checks the values that pass between the game and the backend: a message and its saved record,
 * the reading of an answer document, and the protocol's tables of titles, events and proxy
 * classes. No message is sent; the tests work on the objects directly, under a ManualClock where a
 * timestamp matters. toObject and fromObject are checked as a pair, since a record written by one
 * must be rebuilt by the other, possibly at a later time.
 */
#include <gtest/gtest.h>

#include <set>

#include "backend/BackendGameProxy.h"
#include "backend/ScriptedBackendConnection.h"
#include "backend/message/BackendMessage.h"
#include "backend/message/BackendProtocol.h"
#include "backend/message/BackendResponse.h"
#include "runtime/Clock.h"

using namespace game;
using runtime::Json;

// Version, server and social id are set before saving yet appear neither in the record nor in the
// rebuilt message, so whoever reloads a message has to set them again before sending it.
TEST(BackendMessage, SavedFormHoldsExactlyTheSixMembersAndRebuildsWithoutTheEnvelopeTexts) {
    runtime::ManualClock clock(0, 1'767'000'000'123);
    runtime::ScopedClock installed(clock);
    BackendMessage message("mail", "get_inbox", {{"page", 2}});
    EXPECT_EQ(message.id(), 0u);
    EXPECT_EQ(message.timestamp(), 1'767'000'000'123.0);
    EXPECT_FALSE(message.userId() || message.version() || message.server() || message.socialId());

    message.setId(7);
    message.setUserId("u-42");
    message.setVersion("1.2");
    message.setServer("s1");
    message.setSocialId("vk-1");
    const Json saved = message.toObject();
    EXPECT_EQ(saved, Json({{"data", {{"page", 2}}},
                           {"title", "mail"},
                           {"event", "get_inbox"},
                           {"id", 7},
                           {"userId", "u-42"},
                           {"timestamp", 1'767'000'000'123.0}}));

    // Moves time on so that the two candidates differ: a rebuilt message that kept its
    // construction time would show 1767000005123 instead of 1767000000123.
    clock.advance(5000);
    const BackendMessage back = BackendMessage::fromObject(saved);
    EXPECT_EQ(back.timestamp(), 1'767'000'000'123.0) << "the saved time replaces the construction time";
    EXPECT_EQ(back.id(), 7u);
    EXPECT_EQ(back.userId(), "u-42");
    EXPECT_EQ(back.data(), Json({{"page", 2}}));
    EXPECT_EQ(back.path(), "mail/get_inbox");
    EXPECT_FALSE(back.version() || back.server() || back.socialId());
}

TEST(BackendMessage, DamagedSavedRecordsAreRefusedWithTheMemberNamed) {
    // The valid record from which each row changes one member. Its null userId and zero id are
    // both accepted, as the last line of the test confirms.
    const Json good = {{"data", 1}, {"title", "game"}, {"event", "start"}, {"id", 0}, {"userId", nullptr},
                       {"timestamp", 5.0}};
    struct Row {
        const char* key;
        Json value;
        const char* named;
    };
    // An id must be a whole number that fits 32 unsigned bits: 4294967296 is one more than the
    // largest, and -1, 1.5 and the string "1" fail as well.
    const std::vector<Row> rows = {
        {"title", nullptr, "title"},   {"title", "", "title"},         {"event", 3, "event"},
        {"id", -1, "id"},              {"id", 4294967296.0, "id"},     {"id", 1.5, "id"},
        {"id", "1", "id"},             {"userId", 12, "userId"},       {"timestamp", "now", "timestamp"},
        {"timestamp", nullptr, "timestamp"},
    };
    for (const Row& row : rows) {
        Json record = good;
        record[row.key] = row.value;
        try {
            BackendMessage::fromObject(record);
            // Reports without leaving the test, so one record wrongly accepted does not hide the
            // rows after it. The catch takes invalid_argument alone; another exception type would
            // end the test.
            ADD_FAILURE() << record.dump() << " was accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(row.named), std::string::npos) << e.what();
        }
    }
    EXPECT_THROW(BackendMessage::fromObject(Json::array()), std::invalid_argument);
    // Shows that the unchanged record passes, so each refusal above is due to the member its row
    // replaced.
    EXPECT_EQ(BackendMessage::fromObject(good).id(), 0u);
}

TEST(BackendResponse, MembersOfTheAnswerDocument) {
    struct Row {
        Json document;
        bool data, error, profile;
        std::vector<std::string> updates;
    };
    // A null member counts as absent, but a data of 0 counts as present. Updates keeps only
    // strings, so "a", 5, "b" gives "a" and "b", and a value that is not a list gives none. A
    // document that is itself a list has no members.
    const std::vector<Row> rows = {
        {Json::object(), false, false, false, {}},
        {Json::array({1, 2}), false, false, false, {}},
        {{{"data", 0}, {"updates", {"coins", "lives"}}}, true, false, false, {"coins", "lives"}},
        {{{"data", nullptr}, {"error", nullptr}, {"profile", nullptr}}, false, false, false, {}},
        {{{"error", {{"message", "Session expired"}}}, {"profile", {{"coins", 3}}}, {"updates", "x"}},
         false, true, true, {}},
        {{{"updates", {"a", 5, "b"}}}, false, false, false, {"a", "b"}},
    };
    for (const Row& row : rows) {
        const BackendResponse answer(row.document);
        EXPECT_EQ(answer.hasData(), row.data) << row.document.dump();
        EXPECT_EQ(answer.hasError(), row.error) << row.document.dump();
        EXPECT_EQ(answer.hasProfile(), row.profile) << row.document.dump();
        EXPECT_EQ(answer.updates(), row.updates) << row.document.dump();
        // A response built from a document alone knows no request; that link is made elsewhere.
        EXPECT_FALSE(answer.request());
    }
    const BackendResponse failed(Json{{"error", {{"message", "Session expired"}}}, {"updates", {"u"}}});
    EXPECT_EQ(failed.errorMessage(), "Session expired");
    // The saved form has all four members whatever the answer held, with null for data and profile
    // that were not there.
    EXPECT_EQ(failed.toObject(), Json({{"data", nullptr},
                                       {"profile", nullptr},
                                       {"updates", {"u"}},
                                       {"error", {{"message", "Session expired"}}}}));
}

TEST(BackendProtocol, TitlesEventsAndProxies) {
    // Every title has its list of events, each event once; which commands the
    // emulator answers is checked against these lists by the handler table's test.
    const auto& titles = BackendProtocol::titlesList();
    ASSERT_FALSE(titles.empty());
    EXPECT_EQ(titles.front(), "auth");
    // A set drops repeats, so equal sizes mean that no title occurs twice. The event lists below
    // are checked the same way.
    EXPECT_EQ(std::set<std::string>(titles.begin(), titles.end()).size(), titles.size())
        << "a title listed twice";
    // Together with the lookup of each title in the loop, equal sizes rule out an event list whose
    // title is missing from titlesList.
    EXPECT_EQ(BackendProtocol::events().size(), titles.size()) << "an event list without its title";
    for (const auto& title : titles) {
        SCOPED_TRACE(title);
        const auto events = BackendProtocol::events().find(title);
        ASSERT_NE(events, BackendProtocol::events().end());
        EXPECT_FALSE(events->second.empty());
        EXPECT_EQ(std::set<std::string>(events->second.begin(), events->second.end()).size(),
                  events->second.size())
            << "an event listed twice";
    }
    EXPECT_EQ(BackendProtocol::events().at("mobile"), std::vector<std::string>{"sync"});

    // "start" is two commands.
    const auto& game = BackendProtocol::events().at(BackendProtocol::GAME);
    const auto& totem = BackendProtocol::events().at(BackendProtocol::TOTEM_GAME);
    EXPECT_NE(std::find(game.begin(), game.end(), "start"), game.end());
    EXPECT_NE(std::find(totem.begin(), totem.end(), "start"), totem.end());
    // Compares the text and not the pointers. Both constants read "start", so an event name alone
    // does not identify a command; the title has to go with it.
    EXPECT_STREQ(BackendProtocol::GAME_START_GAME, BackendProtocol::TOTEM_GAME_START);
    EXPECT_STRNE(BackendProtocol::GAME, BackendProtocol::TOTEM_GAME);

    const auto& proxies = BackendProtocol::proxiesMap();
    EXPECT_EQ(proxies.size(), 15u);
    EXPECT_EQ(proxies.count("mobile"), 0u);
    std::set<std::string> classes;
    for (const auto& [title, proxyClass] : proxies) classes.insert(proxyClass);
    // As many classes as titles, so the map can also be read backwards, from a proxy to its title,
    // as getEventTitleForProxy does below.
    EXPECT_EQ(classes.size(), 15u) << "one title a proxy class";

    ScriptedBackendConnection connection;
    BackendGameProxy proxy(connection);
    EXPECT_EQ(BackendProtocol::getEventTitleForProxy(proxy), "game");
    // An object that is no proxy gives nullopt and not an exception.
    EXPECT_EQ(BackendProtocol::getEventTitleForProxy(connection), std::nullopt);
}
