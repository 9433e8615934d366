// velkaro-round: plays one round of a level file and prints the dealt field,
// the game log and the result as one JSON object.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "RoundRunner.h"
#ifdef VELKARO_ROUND_MODULE
#include "ModuleRunner.h"
#endif
#include "game_management/levels/LevelData.h"

namespace {

// Two limits in this text repeat constants: a static_assert below guards the file size, while
// 3600000 has to be kept equal to kMaxStepMs by hand.
const char* kUsage =
    "usage: velkaro-round --level FILE [--seed N] [--constants FILE] [--prices FILE] [--bonuses FILE]\n"
    "                     [--no-tables] [--moves LIST | --auto] [--step-ms MS] [--module] [--pretty]\n"
    "  LIST: comma-separated steps: card:ID, deck, open, undo, booster:ID, wild, streak, playon, end\n"
    "  --auto plays the first hint each turn, else the deck, until the round is over.\n"
    "  The JSON files hold the login payload's \"constants\", \"prices\" and \"bonuses\" objects.\n"
    "  A table not given comes from the shipped first-start document when the level lies in a\n"
    "  content folder (FOLDER/levels/..., with FOLDER/server/first_start.json), as a new player\n"
    "  gets it; --no-tables plays with none but those given (as the level designer proves its lines).\n"
    "  The player starts with the default coins and no wild cards; boosters come from the player's stock.\n"
    "  Each step takes one second of round time, or MS milliseconds with --step-ms (1 to 3600000):\n"
    "  bombs and removers go off by it (a stored line of a level file names its pace in \"step_ms\").\n"
    "  A step that is not one of the above is an error\n"
    "  (exit status 1); a step the round refuses is listed under \"refused\" and the run goes on.\n"
    "  Writes one JSON object to standard output (--pretty indents it) and warnings to standard error.\n"
    "  Exit status 2: an input file cannot be used (a level file may hold at most 2113536 bytes,\n"
    "  room for 1,000 field and 1,000 deck cards).\n"
    "  --module plays through the round module (facade, context, commands, stand-in views,\n"
    "  a local level server and a scripted game server) and prints the bus trace and the\n"
    "  server commands as JSON lines; its time moves by frames, so it takes no --step-ms.\n";

// Reads a whole file of at most `maxBytes` (its size is checked before it is
// read); on failure `why` says what is wrong with the path.
bool readFile(const std::string& path, std::string& text, std::string& why,
              std::uintmax_t maxBytes = game::LevelData::MAX_FILE_BYTES) {
    // The filesystem calls report through this code instead of throwing, so each failure ends in a
    // message and not in an exception.
    std::error_code ec;
    // Tested first, because on some systems a stream opens a folder without complaint and only the
    // reading fails.
    if (std::filesystem::is_directory(path, ec)) {
        why = "is a folder, not a file";
        return false;
    }
    // A missing file sets the error code here, so it is not judged by its size and gets its
    // message from the failed open below.
    if (const std::uintmax_t size = std::filesystem::file_size(path, ec); !ec && size > maxBytes) {
        why = "is " + std::to_string(size) + " bytes, more than the " + std::to_string(maxBytes) +
              " it may hold";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        why = std::filesystem::exists(path, ec) ? "cannot be read" : "does not exist";
        return false;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    // The text is replaced only on success; on failure it keeps its old content and the reason is
    // set.
    text = buffer.str();
    return true;
}

// The shipped first-start document of the content folder a level lies in: the
// nearest folder above the level file that holds server/first_start.json.
std::filesystem::path firstStartOf(const std::string& levelPath) {
    std::error_code ec;
    // Made absolute first, since a relative path such as "1.1.json" has no folders above it to
    // climb through.
    std::filesystem::path folder = std::filesystem::absolute(levelPath, ec).parent_path();
    // Looks into at most eight folders. For /content/levels/1/1.1.json these are
    // /content/levels/1, /content/levels and then /content, where server/first_start.json would be
    // found on the third pass.
    for (int depth = 0; depth < 8 && !folder.empty(); ++depth) {
        const std::filesystem::path candidate = folder / "server" / "first_start.json";
        if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
        // The root is its own parent, so equality means there is nothing further up.
        if (folder == folder.parent_path()) break;
        folder = folder.parent_path();
    }
    // An empty path stands for "none found", which main does not treat as an error: the tables
    // then stay empty objects.
    return {};
}

// 4194304 bytes. It is handed to readFile in place of the default, which is the smaller limit for
// level files.
constexpr std::uintmax_t kMaxFirstStartBytes = 4u << 20;
static_assert(game::LevelData::MAX_FILE_BYTES == 2113536, "the usage text names the level file's byte limit");

}  // namespace

// Works in a fixed order: arguments, level file, given tables, tables from the first-start
// document, then the round. Status 1 stands for a command line that cannot be used and 2 for an
// input file; 3 can come only from the module run.
int main(int argc, char** argv) {
    game::RoundScript script;
    std::string levelPath;
    std::string files[3];  // constants, prices, bonuses
    // Kept apart from the list of moves, because an empty list given with --moves still excludes
    // --auto.
    bool haveMoves = false;
    bool moduleMode = false;
    bool pretty = false;
    // Notes that the option was given at all. The value alone would not tell, as --step-ms 1000
    // equals the default, and --module has to reject it.
    bool paceGiven = false;
    bool noTables = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Takes the next argument and moves i past it, so each option may call this once. With no
        // argument left, it ends the program with status 1.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::cerr << arg << " needs a value\n" << kUsage;
                std::exit(1);
            }
            return argv[++i];
        };
        if (arg == "--level") levelPath = value();
        else if (arg == "--seed") {
            const std::string seed = value();
            // Nineteen digits reach 9999999999999999999, still below the largest uint64_t, so
            // stoull cannot overflow.
            if (seed.empty() || seed.find_first_not_of("0123456789") != std::string::npos || seed.size() > 19) {
                std::cerr << "--seed: expected a whole number, got \"" << seed << "\"\n";
                return 1;
            }
            script.seed = std::stoull(seed);
        } else if (arg == "--step-ms") {
            const std::string ms = value();
            // Length and digits are tested before stoll runs, so it cannot throw. Seven digits are
            // enough for 3600000; 0 and 3600001 fail on the range.
            if (ms.empty() || ms.size() > 7 || ms.find_first_not_of("0123456789") != std::string::npos ||
                std::stoll(ms) < 1 || std::stoll(ms) > game::RoundScript::kMaxStepMs) {
                std::cerr << "--step-ms: expected a whole number of milliseconds from 1 to "
                          << game::RoundScript::kMaxStepMs << ", got \"" << ms << "\"\n";
                return 1;
            }
            script.stepMs = std::stoll(ms);
            paceGiven = true;
        } else if (arg == "--constants") files[0] = value();
        else if (arg == "--prices") files[1] = value();
        else if (arg == "--bonuses") files[2] = value();
        else if (arg == "--moves") {
            script.moves = game::splitMoves(value());
            haveMoves = true;
            // Each step is checked while the arguments are read, so a typo ends the run before a
            // file is opened.
            for (size_t k = 0; k < script.moves.size(); ++k)
                if (auto why = game::checkMove(script.moves[k])) {
                    std::cerr << "--moves: step " << k + 1 << " \"" << script.moves[k] << "\": " << *why << "\n";
                    return 1;
                }
        } else if (arg == "--auto") script.autoPlay = true;
        else if (arg == "--pretty") pretty = true;
        else if (arg == "--no-tables") noTables = true;
        else if (arg == "--module") moduleMode = true;
        else if (arg == "--help" || arg == "-h") {
            std::cout << kUsage;
            return 0;
        } else {
            std::cerr << "unknown argument " << arg << "\n" << kUsage;
            return 1;
        }
    }
    // Checked after the loop, so the order of the options does not matter. Giving neither --moves
    // nor --auto is allowed and plays no steps.
    if (levelPath.empty() || (haveMoves && script.autoPlay) || (moduleMode && paceGiven)) {
        std::cerr << kUsage;
        return 1;
    }
    std::string why;
    if (!readFile(levelPath, script.levelText, why)) {
        std::cerr << "level file " << levelPath << ": " << why << "\n";
        return 2;
    }
    const char* names[3] = {"--constants", "--prices", "--bonuses"};
    // Names, targets, files and the keys further down share one index: 0 constants, 1 prices, 2
    // bonuses. A change in one array has to be made in all of them.
    runtime::Json* targets[3] = {&script.constants, &script.prices, &script.bonuses};
    for (int k = 0; k < 3; ++k) {
        if (files[k].empty()) continue;
        std::string text;
        if (!readFile(files[k], text, why)) {
            std::cerr << names[k] << " " << files[k] << ": " << why << "\n";
            return 2;
        }
        runtime::JsonError error;
        std::optional<runtime::Json> parsed = runtime::parseJson(text, &error);
        // Valid JSON such as a list or a number is refused as well. The byte position is added
        // only when parsing itself failed.
        if (!parsed || !parsed->is_object()) {
            std::cerr << names[k] << " " << files[k] << ": not a JSON object"
                      << (parsed ? std::string() : " (byte " + std::to_string(error.offset) + ": " + error.message + ")")
                      << "\n";
            return 2;
        }
        *targets[k] = std::move(*parsed);
    }
    // The tables not given, as a new player gets them with a bundled level.
    const std::filesystem::path firstStart = noTables ? std::filesystem::path() : firstStartOf(levelPath);
    // The document is opened only while a table is missing, so with all three given a broken one
    // does not stop the run.
    if (!firstStart.empty() && (files[0].empty() || files[1].empty() || files[2].empty())) {
        std::error_code ec;
        std::string text;
        const auto size = std::filesystem::file_size(firstStart, ec);
        if (ec || size > kMaxFirstStartBytes || !readFile(firstStart.string(), text, why, kMaxFirstStartBytes)) {
            std::cerr << "first-start document " << firstStart.string() << ": cannot be read or is larger than "
                      << kMaxFirstStartBytes << " bytes (--no-tables plays without it)\n";
            return 2;
        }
        std::optional<runtime::Json> parsed = runtime::parseJson(text);
        // On an object without "data" the index operator adds a null entry, which the next test
        // then rejects. The pointer leads into parsed, which has to stay alive while the tables
        // are copied.
        const runtime::Json* data = parsed && parsed->is_object() ? &(*parsed)["data"] : nullptr;
        if (!data || !data->is_object()) {
            std::cerr << "first-start document " << firstStart.string() << ": no \"data\" object (--no-tables plays without it)\n";
            return 2;
        }
        const char* keys[3] = {"constants", "prices", "bonuses"};
        for (int k = 0; k < 3; ++k) {
            // The option decides, not the content: a given file that holds an empty object is kept
            // and not filled from the document.
            if (!files[k].empty()) continue;
            auto it = data->find(keys[k]);
            // A key that is absent or not an object leaves that table as the empty object it
            // started as.
            if (it != data->end() && it->is_object()) *targets[k] = *it;
        }
    }
    // Covers both ways of playing, as either can find the level unusable after the file itself was
    // read.
    try {
        if (moduleMode) {
#ifdef VELKARO_ROUND_MODULE
            // The module run prints as it goes and gives its own status, so --pretty has no effect
            // on it.
            return game::playModuleRound(script, std::cout);
#else
            std::cerr << "--module: this build has no local HTTP server (cpp-httplib)\n";
            return 1;
#endif
        }
        const runtime::Json out = game::playRound(script);
        // Warnings go to standard error, so standard output stays one JSON object that a program
        // can parse. They remain in its "warnings" list too.
        for (const auto& warning : out["warnings"]) std::cerr << "warning: " << warning.get<std::string>() << "\n";
        std::cout << (pretty ? out.dump(2) : out.dump()) << "\n";
    } catch (const game::LevelFileError& e) {
        std::cerr << "level file " << levelPath << ": " << e.what() << "\n";
        return 2;
    }
    return 0;
}
