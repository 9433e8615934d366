#include "app/AppInbox.h"

#include "app/AppSocial.h"
#include "backend/BackendServer.h"
#include "backend/proxies/BackendMailProxy.h"
#include "core/localization/Localization.h"
#include "core/network/NetworkManager.h"
#include "core/notifications/AppNotifications.h"
#include "core/notifications/NotificationCenter.h"
#include "dialogs/alert/AlertDialog.h"
#include "dialogs/info/QuestionDialog.h"
#include "game_management/module/totem/TotemGameFacade.h"
#include "map/MainLayer.h"
#include "player/Player.h"
#include "screen/layers/LayerManager.h"
#include "social/MobileSocialManager.h"
#include "social/UIF.h"

namespace game {

namespace {
// The inbox's question whether to take a gift the full lives cannot hold: the
// back key answers no, as a tap on the shadow does.
class InboxQuestionDialog final : public QuestionDialog {
public:
    using QuestionDialog::QuestionDialog;

protected:
    void onCloseRequested(CloseRoute) override { onNoClicked(); }
};
}  // namespace

AppInbox::AppInbox(RewardsService& rewards, Env env) : rewards_(rewards), env_(std::move(env)) {
    RewardsService::Env r;
    r.coinsGame = env_.coinsGame;
    r.facebook = env_.facebook;
    r.mail = [backend = env_.backend]() -> BackendMailProxy* {
        BackendServer* server = backend ? backend() : nullptr;
        return server ? server->getProxyByClass<BackendMailProxy>() : nullptr;
    };
    r.notify = [social = env_.social](const std::string& text, RewardsService::Ids& ids, const std::string& type,
                                      RewardsService::IdsCallback done) {
        AppSocial* s = social ? social() : nullptr;
        if (!s) return done({});
        s->notifyRequest(runtime::Json(text), ids, type, std::move(done));
    };
    r.maxNotifyFriendsCount = [social = env_.social]() -> uint32_t {
        AppSocial* s = social ? social() : nullptr;
        return s ? s->manager().maxNotifyFriendsCount() : 0;
    };
    r.livesCount = [player = env_.player]() -> int32_t { return player ? player->lives().count() : 0; };
    if (NetworkManager* network = env_.network) {
        r.networkAvailable = [network] { return network->isAvailable(); };
        r.alertNoInternet = [network](std::function<void()> retry) { network->alertNoInternet(std::move(retry)); };
    }
    LayerManager* layers = env_.layers;
    r.askQuestion = [layers](const std::string& titleKey, const std::string& textKey, bool negative,
                             std::function<void()> yes, std::function<void()> no) {
        if (!layers) {
            if (no) no();
            return;
        }
        // On the dialog stack, above the inbox: the answer's close request, the
        // back key and the input all reach the question, and the inbox takes
        // input again once it has gone.
        layers->showDialog(std::make_shared<InboxQuestionDialog>(loc(titleKey), loc(textKey), negative, std::move(yes),
                                                                 std::move(no)),
                           false, true);
    };
    rewards_.setEnv(std::move(r));

    InboxDialogController::Env inbox;
    inbox.friendLookup = [player = env_.player, social = env_.social](const std::string& id,
                                                                      std::function<void(const runtime::Json&)> done) {
        if (player)
            if (auto known = player->getFriend(id)) {
                runtime::Json record = *known;
                if (record.is_object() && !record.contains(UIF::uid)) record[UIF::uid] = id;
                return done(record);
            }
        // The network's answer names the friend by "socialId"; the entry matches it by uid.
        if (AppSocial* s = social ? social() : nullptr)
            s->manager().requestUserData(id, [id, done = std::move(done)](const runtime::Json& record) {
                runtime::Json named = record.is_object() ? record : runtime::Json::object();
                if (!named.contains(UIF::uid)) named[UIF::uid] = id;
                done(named);
            });
    };
    inbox.showAlert = [layers](const std::string& title, const std::string& text, std::function<void()> confirmed) {
        if (!layers) {
            if (confirmed) confirmed();
            return;
        }
        layers->showDialog(std::make_shared<AlertDialog>(title, text, std::move(confirmed)), false, true);
    };
    controller_ = std::make_shared<InboxDialogController>(rewards_, std::move(inbox));
    NotificationCenter::addObserver(MainLayerNotifications::INBOX_CLICKED, *this, "showInbox");
    NotificationCenter::addObserver(MainLayerNotifications::UPDATE_INBOX_AMOUNT, *this, "updateCounter");
    // A totem round's prize may have added mail.
    NotificationCenter::addObserver(totem::TotemGameFacadeNotifications::TOTEM_GAME_FINISHED, *this,
                                    "refresh");
}

AppInbox::~AppInbox() { NotificationCenter::removeObserverForAllNotifications(this); }

void AppInbox::showInbox() {
    if (!env_.layers || controller_->isDialogOpen()) return;
    env_.layers->showDialog(controller_->dialog());
}

void AppInbox::updateCounter() {
    if (MainLayer* map = env_.mainLayer ? env_.mainLayer() : nullptr) map->setInboxAmount(controller_->amount());
}

void AppInbox::refresh() {
    std::weak_ptr<InboxDialogController> controller = controller_;
    rewards_.getInbox([controller] {
        if (auto inbox = controller.lock()) inbox->update();
    });
}

NotificationHandler AppInbox::notificationHandler(std::string_view method) {
    if (method == "showInbox") return [this](const std::any&) { showInbox(); };
    if (method == "updateCounter") return [this](const std::any&) { updateCounter(); };
    if (method == "refresh") return [this](const std::any&) { refresh(); };
    return {};
}

}  // namespace game
