/*
 * Checks that the emulator's handler table and the protocol's list of commands account for each
 * other. The protocol's titles and events are joined into one set of keys, and the table and the
 * list of unhandled commands are then compared with that set in both directions. A command must be
 * in exactly one of the two, and neither may name a command the protocol lacks.
 */
#include "backend/mobile/emulator/handlers/EmulatorHandlerTable.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "backend/message/BackendProtocol.h"
#include "backend/mobile/emulator/data/LevelsLoader.h"
#include "src/backend/emulator/EmulatorFixture.h"

using namespace game;

namespace {

// The protocol's commands that the emulator has no handler for, each with the
// reason: they go to the server as they are and are answered by it alone.
const std::map<std::string, std::string>& unhandledCommands() {
    // Built on the first call and then shared by reference. The checks use the keys alone; the
    // reasons are there for the reader, so a new entry should say why the emulator leaves the
    // command out.
    static const std::map<std::string, std::string> commands{
        {"profile/fetch", "the profile travels with every answer of the emulator's handlers"},
        {"market/coin_products", "the server's catalogue; offline the login's market and get_products carry it"},
        {"market/pack_products", "the server's catalogue; offline the login's market and get_products carry it"},
        {"market/wild_card", "the server's catalogue; offline the login's market and get_products carry it"},
        {"market/activate_sale", "a sale is started by the server; offline the saved sale stands"},
        {"mail/send_coins", "a request between friends, which only the server can deliver"},
        {"mail/ask_coins", "a request between friends, which only the server can deliver"},
        {"mail/confirm_coins", "a request between friends, which only the server can deliver"},
        {"mail/confirm_life", "a request between friends, which only the server can deliver"},
        {"mail/confirm_all_requests", "a request between friends, which only the server can deliver"},
        {"log/learning", "a report for the server's statistics; the emulator keeps nothing of it"},
        {"log/history", "a report for the server's statistics; the emulator keeps nothing of it"},
        {"log/payment", "a report for the server's statistics; the emulator keeps nothing of it"},
        {"log/in_game_purchase_data", "a report for the server's statistics; the emulator keeps nothing of it"},
        {"log/payment_data", "a report for the server's statistics; the emulator keeps nothing of it"},
        {"log/session", "a report for the server's statistics; the emulator keeps nothing of it"},
        {"mobile/sync", "the envelope of a batch of commands, never a command of its own"},
    };
    return commands;
}

class EmulatorHandlerTableTest : public EmulatorFixture {};

}  // namespace

// A key the protocol does not know would give an empty success answer and log
// nothing; a command the protocol adds must get a handler or a reason here.
TEST_F(EmulatorHandlerTableTest, EveryKeyIsAProtocolCommandAndEveryOtherCommandIsNamedWithItsReason) {
    // The loader factory returns null, which is enough here because no handler is run.
    const EmulatorHandlerTable table = makeEmulatorHandlerTable(*data, [] { return std::unique_ptr<ILevelsLoader>(); });

    std::set<std::string> protocol;
    for (const auto& title : BackendProtocol::titlesList()) {
        const auto events = BackendProtocol::events().find(title);
        // This has to be an ASSERT: the next line dereferences the iterator, which must not be the
        // end.
        ASSERT_NE(events, BackendProtocol::events().end()) << "the title " << title << " has no list of events";
        // emulatorCommand makes the same "title/event" key that the table uses, so the sets can be
        // compared directly.
        for (const auto& event : events->second) protocol.insert(emulatorCommand(title, event));
    }

    // The handler itself is checked too, since a key with a null pointer would pass a test for the
    // key alone. The trace names the command, and EXPECT lets one run report all the mismatches.
    for (const auto& [command, handler] : table) {
        SCOPED_TRACE(command);
        EXPECT_TRUE(protocol.count(command)) << "the emulator handles a command the protocol does not list";
        EXPECT_TRUE(handler) << "an empty entry";
        EXPECT_FALSE(unhandledCommands().count(command)) << "handled, yet named as unhandled";
    }
    // Together with the check above against double entries, this puts each protocol command either
    // in the table or in the list, never in both.
    for (const auto& command : protocol) {
        SCOPED_TRACE(command);
        EXPECT_TRUE(table.count(command) || unhandledCommands().count(command))
            << "the protocol's command has no handler and is not named as unhandled";
    }
    // Catches an entry left behind after the protocol drops or renames a command.
    for (const auto& [command, reason] : unhandledCommands()) {
        SCOPED_TRACE(command);
        EXPECT_TRUE(protocol.count(command)) << "named as unhandled, yet not a command of the protocol";
    }
}
