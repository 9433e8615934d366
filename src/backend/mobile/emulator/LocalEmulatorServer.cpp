#include "backend/mobile/emulator/LocalEmulatorServer.h"

#include <stdexcept>

#include "backend/mobile/emulator/data/JsonFields.h"
#include "backend/mobile/emulator/data/ServerEmulatorData.h"
#include "backend/mobile/emulator/SimulatedStoreReceipt.h"
#include "backend/mobile/emulator/handlers/expert/ExpertLevelsEmulatorHandlers.h"
#include "backend/mobile/emulator/handlers/game/GameEmulatorHandlers.h"
#include "core/logger/Log.h"
#include "core/save/SaveBatch.h"
#include "runtime/Clock.h"
#include "runtime/Crypto.h"
#include "runtime/Files.h"

namespace game {

namespace {
std::optional<LocalEmulatorServer::RecoveryOffer>& offered() {
    static std::optional<LocalEmulatorServer::RecoveryOffer> offer;
    return offer;
}
bool& newerVersion() {
    static bool announced = false;
    return announced;
}
}  // namespace

void LocalEmulatorServer::offerRecovery(std::optional<RecoveryOffer> offer) { offered() = std::move(offer); }
const std::optional<LocalEmulatorServer::RecoveryOffer>& LocalEmulatorServer::recoveryOffer() { return offered(); }

void LocalEmulatorServer::announceNewerVersion(bool announced) { newerVersion() = announced; }
bool LocalEmulatorServer::newerVersionAnnounced() { return newerVersion(); }

LocalEmulatorServer::LocalEmulatorServer(ServerEmulatorData& data, runtime::Json firstStart)
    : data_(data), firstStart_(std::move(firstStart)) {}

std::optional<runtime::Json> LocalEmulatorServer::loadFirstStart(const std::filesystem::path& file, std::string& error) {
    const auto bytes = runtime::Files::readFile(file);
    if (!bytes) {
        error = "cannot read " + file.string();
        return std::nullopt;
    }
    if (bytes->size() > MAX_FIRST_START_BYTES) {
        error = file.string() + " is too big";
        return std::nullopt;
    }
    runtime::JsonError jsonError;
    const std::optional<runtime::Json> parsed = runtime::parseJson(runtime::toString(*bytes), &jsonError);
    if (!parsed) {
        error = file.string() + " is not JSON at byte " + std::to_string(jsonError.offset) + ": " + jsonError.message;
        return std::nullopt;
    }
    const runtime::Json& doc = *parsed;
    if (!doc.is_object()) {
        error = file.string() + " is not a JSON object";
        return std::nullopt;
    }
    if (auto problem = ServerEmulatorData::checkLoginData(json::member(doc, "data"), json::member(doc, "profile"))) {
        error = file.string() + ": " + *problem;
        return std::nullopt;
    }
    return doc;
}

runtime::Json LocalEmulatorServer::loginAnswer() {
    const runtime::Json first = json::member(firstStart_, "data");
    runtime::Json data = first.is_object() ? first : runtime::Json::object();
    runtime::Json profile = json::member(firstStart_, "profile");
    if (!profile.is_object()) profile = runtime::Json::object();
    if (!profile.contains("userId") || profile["userId"].is_null()) profile["userId"] = "local";
    if (!profile.contains("server") || profile["server"].is_null()) profile["server"] = "local";

    auto& p = data_.profile();
    if (p.userId()) {
        settleLeftTotemRound();
        // A player of this device: the state is the mirror's.
        runtime::Json form = p.toObject();
        runtime::Json lives = form["lives"];
        lives.erase("nextTime");
        profile = {{"coins", form["coins"]},
                   {"lives", std::move(lives)},
                   {"wildCards", form["wildCards"]},
                   {"boosters", form["boosters"]},
                   {"userId", *p.userId()},
                   {"server", p.serverName() ? runtime::Json(*p.serverName()) : runtime::Json("local")},
                   {"freeAdditionalCardsAvailable", p.isAddCardsFree()}};
        data["client_values"] = data_.clientValues().toObject();
        data["progress"] = data_.progress().toObject();
        data["lastExpertLevel"] = data_.expertProgress().passedLevelsCount();
        // A played-out totem round is followed by the emulator's own next deal.
        if (!data_.minigame().toObject().is_object() && data_.totemRound().isNextDue()) {
            const uint32_t islands = json::unsignedOr(json::member(data_.constants().toObject(), "islands_count"), 1);
            data_.minigame().parse(data_.totemRound().dealNext(*p.userId(), islands));
        }
        data["totem"] = data_.minigame().toObject();
        const runtime::Json mail = data_.mail().toObject();
        for (const char* key : {"rewards", "requestsTo", "requestsFrom"}) data[key] = mail[key];
    }
    data.erase("updatedLevels");
    data.erase("session_key");
    data["isUpdateAvailable"] = newerVersion();
    if (offered()) data["recoveryPoint"] = offered()->point;
    // The server's time, in seconds, as the purchase log reads it.
    data["timestamp"] = runtime::Clock::instance().epochMs() / 1000;
    return {{"data", std::move(data)}, {"profile", std::move(profile)}};
}

std::size_t LocalEmulatorServer::settleLeftTotemRound() {
    // The cards of a deal turn over in the dealt order whatever slot is
    // touched, so the cards not yet opened pay what the round would have paid
    // had the player played it to its Death card.
    std::size_t paid = 0;
    const double now = double(runtime::Clock::instance().epochMs());
    while (const std::optional<runtime::Json> card = data_.totemRound().takeNextCard()) {
        TotemGameOpenCardEmulatorHandler::payCard(data_, *card, now);
        ++paid;
    }
    if (paid) Log::i("LocalEmulatorServer: a totem round left unfinished is paid out: " + std::to_string(paid) + " cards");
    return paid;
}

BackendResponse LocalEmulatorServer::answer(const BackendMessage& message) {
    // What one answer changes reaches the disk together: a login that pays
    // out a left totem round writes each card's turn and its reward, and an
    // end of the game between two of those writes must find neither or both.
    SaveBatch batch(data_.save());
    BackendResponse response = answerUnsaved(message);
    try {
        batch.commit();
    } catch (const std::runtime_error& e) {
        // A disk that refuses the batch (a full disk) keeps what it held; the
        // player is told by the save's failure handler and the game goes on
        // with the values held, as for a command's own batch.
        Log::e("LocalEmulatorServer", std::string("the answer's changes were not saved: ") + e.what());
    }
    return response;
}

BackendResponse LocalEmulatorServer::answerUnsaved(const BackendMessage& message) {
    if (message.title() == "auth" && message.event() == "version")
        return BackendResponse(runtime::Json{{"data", {{"isUpdateRequired", false}}}});
    if (message.title() == "auth" && message.event() == "login") return BackendResponse(loginAnswer());
    // The account's saved state, while one is offered, is what a social connect finds.
    if (message.title() == "viral" && message.event() == "connect")
        return BackendResponse(offered() ? runtime::Json{{"data", {{"recoveryPoint", offered()->point}}}} : runtime::Json::object());
    // A logout goes back to this device's player: its state as a login would
    // answer it. Its handler rebuilds the mirror from that state, which keeps
    // no round in play, so a totem round still being played is paid out as
    // dealt first, as at a start after it was left.
    if (message.title() == "viral" && message.event() == "disconnect") {
        runtime::Json state = loginAnswer();
        state["data"].erase("recoveryPoint");
        return BackendResponse(std::move(state));
    }
    if (message.title() == "viral" && message.event() == "recover") {
        std::optional<RecoveryOffer> offer = std::move(offered());
        offered().reset();
        if (!offer || json::member(message.data(), "accepted") != runtime::Json(true)) return BackendResponse(runtime::Json::object());
        return BackendResponse(runtime::Json{{"data", offer->data}, {"profile", offer->profile}});
    }
    if (message.title() == "market" && message.event() == "check")
        return BackendResponse(runtime::Json{{"data", checkPurchase(message.data())}});
    if (message.title() == "friends" && message.event() == "list_update") {
        friends_.clear();
        const runtime::Json ids = json::member(message.data(), "friends");
        if (ids.is_array())
            for (const auto& id : ids) {
                if (friends_.size() >= MAX_FRIENDS) break;
                const std::string text = id.is_number_integer() ? id.dump() : json::textOr(id);
                if (!text.empty() && text.size() <= 64) friends_.push_back(text);
            }
        return BackendResponse(runtime::Json{{"data", {{"friendsProgress", runtime::Json::array()}}}});
    }
    if (message.title() == "friends" && message.event() == "level_max_scores")
        return BackendResponse(runtime::Json{{"data", friendsLevelTop(message.data())}});
    if (message.title() == "expert_levels" && message.event() == "map_and_progress") {
        std::string error;
        auto data = ExpertLevelsMapAndProgressEmulatorHandler::answerData(data_, error);
        if (!data) return BackendResponse(runtime::Json{{"error", ExpertLevelsMapAndProgressEmulatorHandler::NO_EXPERT_LEVELS}});
        return BackendResponse(runtime::Json{{"data", std::move(*data)}});
    }
    return BackendResponse(runtime::Json::object());
}

runtime::Json LocalEmulatorServer::friendsLevelTop(const runtime::Json& level) const {
    runtime::Json top = runtime::Json::array();
    const std::string where = level.is_object() ? level.dump() : std::string();
    for (const std::string& id : friends_) {
        // FNV-1a of the friend and the level: a steady score from 500 to 5000.
        uint32_t hash = 2166136261u;
        for (char c : id + "@" + where) hash = (hash ^ uint8_t(c)) * 16777619u;
        top.push_back({{"socialId", id}, {"score", 500 + (hash % 91) * 50}});
    }
    return top;
}

}  // namespace game

namespace game {

runtime::Json LocalEmulatorServer::checkPurchase(const runtime::Json& check) const {
    const runtime::Json refused{{"purchase_made", false}};
    const std::string id = json::textOr(json::member(check, "productId"));
    const std::string code = json::textOr(json::member(check, "code"));
    const std::string sent = json::textOr(json::member(check, "receipt"));
    if (id.empty() || code.empty() || sent.empty() || sent.size() > MAX_RECEIPT_BYTES) return refused;
    // The pack comes from the catalogue this server gave the game, by the backend id.
    const runtime::Json product = json::member(data_.products().products(), id.c_str());
    if (!product.is_object() || json::member(product, "code") != runtime::Json(code)) return refused;
    const auto decoded = runtime::base64Decode(sent);
    if (!decoded) return refused;
    const auto receipt = SimulatedStoreReceipt::read(runtime::toString(*decoded));
    if (!receipt || receipt->productId != code) return refused;
    // As a real server asks the store: an order the simulated store never
    // sold for this product is no purchase, however it is sealed.
    if (!SimulatedStoreReceipt::wasSold(data_.save(), *receipt)) return refused;
    if (data_.isReceiptSpent(receipt->orderId)) return {{"purchase_made", false}, {"receipt_spent", true}};
    const runtime::Json pack = json::member(product, "pack");
    runtime::Json boosters = json::member(pack, "boosters");
    if (!boosters.is_array()) boosters = runtime::Json::array();
    return {{"purchase_made", true},
            {"order", receipt->orderId},
            {"pack",
             {{"coins", json::unsignedOr(json::member(pack, "coins"), 0)},
              {"boosters", std::move(boosters)},
              {"wildCards", json::unsignedOr(json::member(pack, "wild_cards"), 0)}}}};
}

}  // namespace game
