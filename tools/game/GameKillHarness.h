#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace game {

// Proves that the real game, killed at any instant of a player's road, loses
// nothing the offline server had confirmed.
//
// The harness starts the game program (`--headless --no-tutorial --script`)
// on one player's profile in `folder` and plays one road: the first start
// (the profile is new when the harness begins), the boot screen, the map, the
// first pack of the shop bought through the simulated store, a round of
// level 1 played to a win by its stored line, the victory and the map again,
// then, when the server has a totem deal on the player's level, the totem
// round from its mark on the map to its Death card and the map again.
// Every start plays the road from its beginning. A start is killed with
// SIGKILL at an instant drawn from a seeded random source, uniformly along the
// time a whole road took when a start last played it to its end (the first
// start within its first seconds, so the first start itself is cut; the first
// road with and without a totem round plays out unkilled, to time it, and
// after a dozen kills without a road played out, one start plays it unkilled
// to time it again). Between two starts the harness sets the road up in the save as a
// player who had come that far would have it (`Checker::prepare`): lives back,
// so rounds cut by a kill never stop the road; once the player is named, the
// levels before the totem's won with a star, so the player stands on the
// totem's level; the server's next totem deal moved back onto that level. It
// never touches coins, orders or the server's record of its totem rounds.
//
// After every start, killed or not, the harness reads the save file itself
// (the store's file format, nothing of the game's state) and checks:
// - the save reads back, and no damaged copy was set aside;
// - coins never fall below what was confirmed: the highest balance an
//   earlier check found, and every balance the killed start printed as
//   confirmed (its login and its round's end);
// - won levels stay won: no level's stars are ever fewer than before, and a
//   round whose won end the start printed is recorded;
// - each paid pack is credited once: the server's spent orders are each
//   an order the simulated store sold, none twice, none ever forgotten, and
//   the coins equal the first-start coins plus one pack for each spent order
//   plus the stars' coins of the levels won (the harness's own stars left
//   out) plus what the totem's rounds paid;
// - each totem round is paid once, in its dealt order: its cards never
//   change, what it has paid never goes back, a round over has paid up to its
//   Death card, a round left unfinished by a kill is paid out by the next
//   login; the coins, wild cards and inbox lives hold what the paid cards
//   carried;
// - the send queue reads back whole, every saved command a command.
// A last start plays the road without a kill; then every order the store
// ever sold must be spent.
struct GameKillOptions {
    std::filesystem::path program;
    std::filesystem::path folder;
    // Level 1's file, whose stored winning line (`figures`: seed, solution) the round plays.
    std::filesystem::path levelFile;
    int kills = 1000;
    uint64_t seed = 20270102;
    // Players run side by side, each on a profile of its own under `folder`
    // with its share of the kills and the seed plus its number; 1: one
    // profile, `folder` itself.
    int profiles = 1;
    // The first start's coins, the first pack's and a star's (the shipped first-start document's).
    int64_t firstStartCoins = 5000;
    int64_t packCoins = 1000;
    int64_t starCoins = 40;
    // The first start's wild cards, and the level its totem stands on (island 1).
    int64_t firstStartWildCards = 0;
    uint32_t totemLevel = 12;
    // A fault planted in the game's save (the environment's
    // VELKARO_PLANT_SAVE_FAULT, read by builds with the tests, see
    // `PlantedSaveFault`), for the harness's own proof that its checks find
    // one; empty: none.
    std::string plantedFault;
    // Told a line after each start, for a long run's progress.
    std::function<void(const std::string&)> progress;
};

struct GameKillReport {
    int starts = 0;
    int kills = 0;
    // Starts that played the whole road to its end.
    int roadsPlayed = 0;
    // Kills that fell in each part of the road: before the login, on the
    // boot screen, the map or in the shop, during the round, after the
    // round's end.
    int killsBeforeLogin = 0, killsBeforeRound = 0, killsInRound = 0, killsAfterRound = 0;
    // Kills during a totem round, and after its end.
    int killsInTotemRound = 0, killsAfterTotemRound = 0;
    // Totem rounds the server dealt, and those a start played to the map again.
    int totemRounds = 0, totemRoundsPlayed = 0;
    std::size_t ordersSold = 0, ordersSpent = 0;
    int64_t coins = 0;
    double seconds = 0;
    // Empty when every check held; else what failed first.
    std::string failure;
};

GameKillReport runGameKillHarness(const GameKillOptions& options);

}  // namespace game
