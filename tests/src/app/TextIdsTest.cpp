// Every text id the game asks for has a text in both languages: the ids the
// code names (loc, getText, plural families), the ids the art's text fields
// name ("tf__" fields, translated by name), and the ids built from a card's
// kind (the title a bonus card shows as it lands, the lessons' title and text).
// The table is read as the game reads it, from the install folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "core/localization/BaseLocProvider.h"
#include "core/localization/Localization.h"
#include "core/localization/VLocale.h"
#include "game_management/game/core/cards/Card.h"
#include "game_management/game/core/cards/DeckBonusCards.h"
#include "game_management/levels/GenerationRules.h"
#include "runtime/Files.h"

using namespace game;
namespace fs = std::filesystem;

namespace {

// Where each id is asked for: the first file that names it.
using Uses = std::map<std::string, std::string>;

std::string readText(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The ids named in the sources under `folder`: with `code`, literal ids of loc, getText and
// the round's text service, "tf__" field names, and plural families (locNum),
// which need their three forms.
void collect(const fs::path& folder, Uses& uses, bool code = true) {
    static const std::regex literalIds(R"re((?:\bloc|\bgetText|\b(?:services_?|s)\.text)\(\s*"([A-Za-z0-9_]+)"\s*[,)])re");
    static const std::regex pluralIds(R"re(\blocNum\([^;]*?,\s*"([A-Za-z0-9_]+_)")re");
    static const std::regex anyLiteral(R"re("([a-z][a-z0-9_]*_[a-z0-9_]+)")re");
    // A field named "tf__<id>" (or "…tf__<id>tf__…") shows the text of <id>.
    static const std::regex fieldIds(R"re("[A-Za-z0-9_.]*?(tf__[A-Za-z0-9_]+)")re");
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const auto ext = entry.path().extension();
        if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
        const std::string where = fs::relative(entry.path(), VELKARO_SOURCE_DIR).string();
        std::istringstream lines(readText(entry.path()));
        // Line by line, and only lines that can hold a match: the patterns stay cheap.
        bool askedAbove = false;
        for (std::string line; std::getline(lines, line);) {
            const auto scan = [&](const std::regex& pattern, auto&& found) {
                for (std::sregex_iterator m(line.begin(), line.end(), pattern), end; m != end; ++m) found((*m)[1].str());
            };
            // A question's title and text go by id to whoever shows it: every literal of
            // an askQuestion call, on its line and the next.
            if (code && (line.find("askQuestion(") != std::string::npos || askedAbove)) {
                scan(anyLiteral, [&](const std::string& id) { uses.emplace(id, where); });
                askedAbove = !askedAbove && line.find(';') == std::string::npos;
            }
            if (code && line.find('"') != std::string::npos) {
                scan(literalIds, [&](const std::string& id) { uses.emplace(id, where); });
                if (line.find("locNum") != std::string::npos)
                    scan(pluralIds, [&](const std::string& prefix) {
                        for (const char* form : {"1", "2", "5"}) uses.emplace(prefix + form, where);
                    });
            }
            if (line.find("tf__") != std::string::npos)
                scan(fieldIds, [&](const std::string& name) {
                    const std::string id = Localization::textIdOfName(name);
                    if (!id.empty()) uses.emplace(id, where);
                });
        }
    }
}

// The ids built from a card's kind: the landing title of the bonus cards that
// come from the deck, and the lessons' title and text
// of the deck's bonus cards and the field's special cards.
void collectCardIds(Uses& uses) {
    // The wild card lands without a title.
    const std::vector<CardPtr> deck{std::make_shared<BonusGoldenCard>(),
                                    std::make_shared<BonusFlowerCard>(),   std::make_shared<BonusHurricaneCard>(),
                                    std::make_shared<BonusBlackHurricaneCard>(), std::make_shared<BonusRedHurricaneCard>(),
                                    std::make_shared<KeyHurricaneCard>()};
    for (const CardPtr& card : deck) {
        uses.emplace("game_" + card->toString() + "_title", std::string("a landing ") + card->typeName());
        if (card->kind() != CardKind::KeyHurricaneCard) {
            uses.emplace("game_" + std::string(card->typeName()) + "_title", std::string("the lesson of ") + card->typeName());
            uses.emplace("game_" + std::string(card->typeName()) + "_desc", std::string("the lesson of ") + card->typeName());
        }
    }
    const Card base;
    for (CardKind kind : {CardKind::SealedCard, CardKind::LockedCard, CardKind::HunterCard, CardKind::RemoverCard}) {
        CardPtr card = makeCardOfKind(kind, &base, 0, 1);
        ASSERT_TRUE(card && card->kind() == kind);
        uses.emplace("game_" + std::string(card->typeName()) + "_title", std::string("the lesson of ") + card->typeName());
        uses.emplace("game_" + std::string(card->typeName()) + "_desc", std::string("the lesson of ") + card->typeName());
    }
}

}  // namespace

TEST(TextIds, EveryIdTheCodeAndTheArtAskForHasATextInBothLanguages) {
    runtime::Files::setInstallFolder(fs::read_symlink("/proc/self/exe").parent_path());
    Uses uses;
    collect(fs::path(VELKARO_SOURCE_DIR) / "src", uses);
    // The art's sources: only its field names are ids.
    collect(fs::path(VELKARO_SOURCE_DIR) / "tools" / "content" / "art", uses, false);
    collectCardIds(uses);
    // The texts this test was made for; the walk must keep finding them.
    for (const char* id : {"game_BonusGoldenCard_title", "get_more_lives", "message", "reload_label", "inbox_max_lives"})
        EXPECT_TRUE(uses.count(id)) << id << " is no longer found among the ids in use";
    ASSERT_GT(uses.size(), 150u) << "the walk of the sources found too few ids";

    LocProvider packed;
    for (const VLocale* locale : {&VLocale::EN, &VLocale::RU})
        for (const auto& [id, where] : uses)
            EXPECT_FALSE(packed.getText(id, false, *locale).empty())
                << "no " << locale->code() << " text for \"" << id << "\" (" << where << ")";
}
