#include "game_management/game/core/bonuses/GameBonus.h"

#include <stdexcept>

#include "model/EngineLog.h"
#include "game_management/game/core/cards/DeckBonusCards.h"

namespace game {

namespace {

const std::vector<std::string>& knownCodes() {
    static const std::vector<std::string> codes{"add_cards",          "wild_card",   "random_card",
                                                "hurricane_card",     "black_hurricane_card",
                                                "red_hurricane_card", "golden_card", "flower_card"};
    return codes;
}

runtime::Json defaultRandomWeights() {
    return {{"black_hurricane_card", 1}, {"red_hurricane_card", 1}, {"golden_card", 1}, {"hurricane_card", 1}, {"flower_card", 1}};
}

double weightOf(const runtime::Json& v) { return v.is_number() ? v.get<double>() : 0.0; }

uint32_t countOf(const runtime::Json& option) {
    auto it = option.find("count");
    if (it == option.end() || !it->is_number()) return 1;
    const double d = it->get<double>();
    return d <= 0 ? 0 : static_cast<uint32_t>(std::min(d, 4294967295.0));  // negative counts clamp at 0
}

struct Tables {
    runtime::Json checkPoints = runtime::Json::array();
    runtime::Json moreCards = runtime::Json::object();
};

Tables& tables() {
    static Tables t;
    return t;
}

const runtime::Json& builtInCheckPoints() {
    static const runtime::Json points = runtime::Json::parse(R"([
        [{"type": "add_cards", "count": 1, "probability": 100}],
        [{"type": "add_cards", "count": 2, "probability": 100}],
        [{"type": "add_cards", "count": 1, "probability": 30}, {"type": "add_cards", "count": 2, "probability": 70}]])");
    return points;
}

}  // namespace

GameBonus::GameBonus(std::string type, uint32_t count, const runtime::Json& data, runtime::IRandomSource& random)
    : type_(std::move(type)), count_(count) {
    if (type_ == RANDOM_CARD) {
        const runtime::Json weights = data.is_object() && !data.empty() ? data : defaultRandomWeights();
        double total = 0;
        for (const auto& [code, w] : weights.items()) total += weightOf(w);
        double r = random.nextDouble() * total;
        std::string picked;
        for (const auto& [code, w] : weights.items()) {
            if (weightOf(w) >= r && weightOf(w) > 0) {
                picked = code;
                break;
            }
            r -= weightOf(w);
        }
        card_ = cardForCode(picked);
    } else {
        card_ = cardForCode(type_);
    }
}

bool GameBonus::checkType(const std::string& code, bool throwError) {
    for (const auto& known : knownCodes())
        if (known == code) return true;
    if (throwError) throw std::invalid_argument("Invalid game bonus type: " + code);
    return false;
}

CardPtr GameBonus::cardForCode(const std::string& code) {
    if (code == HURRICANE_CARD) return std::make_shared<BonusHurricaneCard>();
    if (code == BLACK_HURRICANE_CARD) return std::make_shared<BonusBlackHurricaneCard>();
    if (code == RED_HURRICANE_CARD) return std::make_shared<BonusRedHurricaneCard>();
    if (code == GOLDEN_CARD) return std::make_shared<BonusGoldenCard>();
    if (code == FLOWER_CARD) return std::make_shared<BonusFlowerCard>();
    return nullptr;
}

runtime::Json GameBonus::toObject() const {
    return {{"type", type_}, {"count", count_}, {"card", card_ ? card_->toObject() : runtime::Json()}};
}

void GameBonusStorage::init(const runtime::Json& bonuses) {
    if (!bonuses.is_object()) return;
    Tables& t = tables();
    if (auto streak = bonuses.find("streak"); streak != bonuses.end() && streak->is_object()) {
        auto cp = streak->find("check_points");
        if (cp != streak->end() && cp->is_array()) t.checkPoints = *cp;
    }
    if (auto more = bonuses.find("more_cards"); more != bonuses.end() && more->is_object()) {
        t.moreCards = *more;
        auto adv = t.moreCards.find("advanced");
        if (adv != t.moreCards.end() && adv->is_array() && !adv->empty() && (*adv)[0].is_array() &&
            !(*adv)[0].empty() && (*adv)[0][0].is_array())
            t.moreCards["advanced"] = runtime::Json((*adv)[0]);
    }
}

void GameBonusStorage::reset() { tables() = Tables{}; }

GameBonusPtr GameBonusStorage::calculateStreakBonus(uint32_t checkPointIndex, const std::vector<CardPtr>& fieldCards,
                                                    runtime::IRandomSource& random, bool secondLevelPassed) {
    const runtime::Json& points = secondLevelPassed ? tables().checkPoints : builtInCheckPoints();
    if (!points.is_array() || points.empty()) {
        EngineLog::warn("streak bonus: the bonus table has no check points, no bonus given");
        return nullptr;
    }
    const size_t index = std::min<size_t>(checkPointIndex == 0 ? 0 : checkPointIndex - 1, points.size() - 1);
    const runtime::Json& entry = points[index];
    if (!entry.is_array() || entry.empty()) {
        EngineLog::warn("streak bonus: check point " + std::to_string(checkPointIndex) + " has no options, no bonus given");
        return nullptr;
    }

    // Which colours lie uncovered on the field.
    bool red = false, black = false;
    for (const auto& card : fieldCards) {
        auto usual = std::dynamic_pointer_cast<UsualCard>(card);
        if (!usual || usual->isLocked()) continue;
        (CardSuit::isRed(usual->suit()) ? red : black) = true;
        if (red && black) break;
    }
    std::vector<runtime::Json> options;
    for (size_t i = entry.size(); i-- > 0;) {
        runtime::Json option = entry[i];
        if (!option.is_object()) continue;
        const std::string type = option.value("type", std::string());
        if (type == GameBonus::RED_HURRICANE_CARD && !red) continue;
        if (type == GameBonus::BLACK_HURRICANE_CARD && !black) continue;
        if (type == GameBonus::RANDOM_CARD) {
            runtime::Json weights = option.contains("data") && option["data"].is_object() && !option["data"].empty()
                                        ? option["data"] : defaultRandomWeights();
            if (!red && weights.contains("red_hurricane_card")) weights["red_hurricane_card"] = 0;
            if (!black && weights.contains("black_hurricane_card")) weights["black_hurricane_card"] = 0;
            option["data"] = weights;
        }
        options.insert(options.begin(), option);
    }
    double total = 0;
    for (const auto& o : options) total += weightOf(o.value("probability", runtime::Json()));
    if (options.empty() || total <= 0) {
        EngineLog::warn("streak bonus: nothing of check point " + std::to_string(checkPointIndex) + " suits the field, no bonus given");
        return nullptr;
    }
    double r = random.nextDouble() * total;
    const runtime::Json* picked = &options.back();
    for (const auto& o : options) {
        const double w = weightOf(o.value("probability", runtime::Json()));
        if (w >= r && w > 0) {
            picked = &o;
            break;
        }
        r -= w;
    }
    const std::string type = picked->value("type", std::string());
    if (!GameBonus::checkType(type, false)) {
        EngineLog::warn("streak bonus: unknown bonus type \"" + type + "\", no bonus given");
        return nullptr;
    }
    return std::make_shared<GameBonus>(type, countOf(*picked), picked->value("data", runtime::Json()), random);
}

std::vector<GameBonusPtr> GameBonusStorage::calculatePlayOnBonuses(uint32_t attempt, bool onlyWC, bool simple,
                                                                   runtime::IRandomSource& random) {
    const char* listName = simple ? "simple" : onlyWC ? "only_wc" : "advanced";
    std::vector<GameBonusPtr> out;
    auto it = tables().moreCards.find(listName);
    if (it == tables().moreCards.end() || !it->is_array() || it->empty()) {
        EngineLog::warn(std::string("play-on bonuses: the \"") + listName + "\" table is empty, no bonus offered");
        return out;
    }
    const runtime::Json& entry = (*it)[std::min<size_t>(attempt, it->size() - 1)];
    if (!entry.is_array()) return out;
    for (const auto& element : entry) {
        if (!element.is_object()) continue;
        const std::string type = element.value("type", std::string());
        if (!GameBonus::checkType(type, false)) {
            EngineLog::warn("play-on bonuses: skipped unknown bonus type \"" + type + "\"");
            continue;
        }
        out.push_back(std::make_shared<GameBonus>(type, countOf(element), element.value("data", runtime::Json()), random));
    }
    return out;
}

}  // namespace game
