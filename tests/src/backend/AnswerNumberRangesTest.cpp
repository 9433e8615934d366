// Numbers in the server's answers, from the answer's text through the bounded
// parser to what the proxies hand on: a number outside its field's range is
// mended to the nearest end, never wrapped, and text that is no number is 0.
#include <gtest/gtest.h>

#include "backend/BackendGameProxy.h"
#include "backend/BackendServer.h"
#include "backend/ScriptedBackendConnection.h"
#include "backend/message/BoundedJson.h"
#include "backend/proxies/BackendBonusCoinsProxy.h"

using namespace game;
using runtime::Json;

namespace {

// EXPECT_TRUE only records a failure and lets the code run on, so the result is tested again
// before it is dereferenced; text the parser refuses becomes an answer holding a null Json.
BackendResponse answerFromText(const std::string& text) {
    auto parsed = parseBoundedJson(text);
    EXPECT_TRUE(parsed) << text;
    return BackendResponse(parsed ? *parsed : Json());
}

// One row type serves both tests: uint64_t holds the 1000 of the card rows as well as 4294967295,
// which an int32_t could not.
struct Row {
    const char* value;  // as the server writes it
    uint64_t expected;
};

}  // namespace

TEST(AnswerNumberRanges, ExtraDeckCardsOfALevelAnswer) {
    // The field's range is 0 to 1000. 4294967299 is 2^32 + 3, so a cut to 32 bits would give a
    // plausible 3 where 1000 is expected. Fractions drop towards zero (3.9 gives 3), and a quoted
    // number still counts: "7" gives 7.
    const std::vector<Row> rows{
        {"3", 3},         {"0", 0},     {"-5", 0},       {"2147483648", 1000}, {"4294967299", 1000},
        {"1e30", 1000},   {"3.9", 3},   {"-0.5", 0},     {"\"7\"", 7},         {"\"many\"", 0},
        {"true", 0},      {"null", 0},  {"[1]", 0},      {"1000", 1000},       {"18446744073709551615", 1000},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.value);
        ScriptedBackendConnection connection;
        connection.answerAtOnce = true;
        const std::string text = std::string(R"({"data": {"url": "http://127.0.0.1/l.json", "additional_deck_cards": )") +
                                 row.value + "}}";
        connection.on("game", "request_level", [&](const BackendMessage&) { return answerFromText(text); });
        BackendGameProxy proxy(connection);
        // No row expects -1, so a callback that never ran fails the comparison below. With
        // answerAtOnce set it runs inside requestLevel, and no deliver() is needed.
        int32_t cards = -1;
        proxy.requestLevel(LevelId(1, 2), 40, [&](std::optional<std::string>, int32_t c, bool, const Json&) { cards = c; });
        EXPECT_EQ(cards, int32_t(row.expected));
    }
}

TEST(AnswerNumberRanges, BonusCoinsOfAGameBonusAnswer) {
    // Here the upper end is 4294967295, the largest 32-bit unsigned value; 4294967296 would wrap
    // to 0.
    const std::vector<Row> rows{
        {"60000", 60000}, {"-1", 0},     {"1e300", 4294967295u}, {"4294967296", 4294967295u},
        {"12.7", 12},     {"\"x\"", 0},  {"{}", 0},              {"18446744073709551615", 4294967295u},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.value);
        auto scripted = std::make_unique<ScriptedBackendConnection>();
        // Taken before the move below: the server then owns the connection, and this reference
        // stays good while the server lives.
        ScriptedBackendConnection& connection = *scripted;
        connection.answerAtOnce = true;
        connection.on("auth", "version", [](const BackendMessage&) { return answerFromText(R"({"data": {"isUpdateRequired": false}})"); });
        connection.on("auth", "login", [](const BackendMessage&) { return answerFromText(R"({"data": {"user": 1}})"); });
        const std::string text = std::string(R"({"data": {"next": )") + row.value + R"(, "amount": )" + row.value + "}}";
        connection.on("bonus_coins", "get_game_bonus", [&](const BackendMessage&) { return answerFromText(text); });
        BackendServer server(std::move(scripted), BackendServer::Hooks{});
        server.connect(nullptr, "host", nullptr);
        // Version and login had to be answered within connect(); from here on answers wait for
        // deliver().
        connection.answerAtOnce = false;
        uint64_t next = 1, amount = 1;
        bool heard = false;
        server.getProxyByClass<BackendBonusCoinsProxy>()->claimGameBonus(10, [&](const Json&, uint64_t n, uint64_t a) {
            heard = true;
            next = n, amount = a;
        });
        connection.deliver();
        ASSERT_TRUE(heard);
        EXPECT_EQ(next, row.expected);
        EXPECT_EQ(amount, row.expected);
    }
}
