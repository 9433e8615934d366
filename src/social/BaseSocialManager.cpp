/*
 * Holds the game's callbacks while a request is out at the network proxy, and hands them the
 * result. A call stores its callbacks in slots and then forwards to the proxy; the answer comes
 * back through an `on...` method, which empties the slots before it calls out. Storing has to come
 * first, because a proxy may answer before its call returns. Outcomes that exclude each other are
 * emptied together, so a late opposite answer finds nothing to call. User records take another
 * path: a list of callbacks per id, plus a list of the ids being fetched. The slots have no lock,
 * so calls and answers must not run at the same time.
 */
#include "social/BaseSocialManager.h"

#include <algorithm>

namespace game {

namespace {

// The caller's list loses every id past `limit`.
void cutTo(SocialIds& ids, uint32_t limit) {
    if (ids.size() > limit) ids.resize(limit);
}

template <typename F, typename... Args>
void call(const F& f, Args&&... args) {
    // An empty function is skipped, which lets callers omit callbacks and lets answers arrive when
    // nobody waits.
    if (f) f(std::forward<Args>(args)...);
}

}  // namespace

// `proxy_` is declared before the slots, so they do not exist yet while `makeProxy` runs; an
// answer from a proxy's constructor would touch unbuilt members. Destruction runs the other way
// round: the slots are gone before the proxy, so its destructor must not answer either.
BaseSocialManager::BaseSocialManager(
    const std::function<std::unique_ptr<AbstractSocialProxy>(BaseSocialManager&)>& makeProxy)
    : proxy_(makeProxy ? makeProxy(*this) : nullptr) {
    // Covers both an empty factory and one that returns null. The forwarding methods use `proxy_`
    // unchecked and rely on this.
    if (!proxy_) proxy_ = std::make_unique<AbstractSocialProxy>(*this);
}

BaseSocialManager::~BaseSocialManager() = default;

// --- what the game calls ----------------------------------------------------

void BaseSocialManager::connect(Callback onComplete, ErrorCallback onError) {
    connected_.set(std::move(onComplete), "connect");
    connectionError_.set(std::move(onError), "connect");
    proxy_->connect();
}

// The slots are left alone: callbacks still waiting stay there and run if the proxy answers after
// this.
void BaseSocialManager::disconnect() { proxy_->disconnect(); }

void BaseSocialManager::getUserData(RecordCallback onComplete, ErrorCallback onError) {
    userData_.set(std::move(onComplete), "getUserData");
    userDataError_.set(std::move(onError), "getUserData");
    proxy_->getUserData();
}

void BaseSocialManager::requireAllFriends(ListCallback callback) {
    allFriends_.set(std::move(callback), "requireAllFriends");
    proxy_->requireAllFriends();
}

void BaseSocialManager::requireAppFriends(ListCallback callback) {
    appFriends_.set(std::move(callback), "requireAppFriends");
    proxy_->requireAppFriends();
}

void BaseSocialManager::requireGroups(ListCallback callback) {
    groups_.set(std::move(callback), "requireGroups");
    proxy_->requireGroups();
}

void BaseSocialManager::showPayment(const runtime::Json& paymentData, std::function<void(const runtime::Json&)> onSuccess,
                                    Callback onDeny, ErrorCallback onError) {
    // The three slots are overwritten as a set, also by null. A second payment without callbacks
    // thus drops the waiting ones, and without a warning, since a warning needs a new non-empty
    // callback.
    paymentSuccess_.set(std::move(onSuccess), "showPayment");
    paymentDenied_.set(std::move(onDeny), "showPayment");
    paymentError_.set(std::move(onError), "showPayment");
    proxy_->showPayment(paymentData);
}

void BaseSocialManager::showPortalPayment() { proxy_->showPortalPayment(); }

void BaseSocialManager::setStatus(const runtime::Json& status, BoolCallback callback) {
    statusSetting_.set(std::move(callback), "setStatus");
    proxy_->setStatus(status);
}

void BaseSocialManager::getStatus(std::function<void(const runtime::Json&)> callback) {
    statusGetting_.set(std::move(callback), "getStatus");
    proxy_->getStatus();
}

void BaseSocialManager::checkIsGroupMember(const std::string& groupId, BoolCallback callback) {
    groupMember_.set(std::move(callback), "checkIsGroupMember");
    proxy_->checkGroupMember(groupId);
}

void BaseSocialManager::addToLeftMenu(BoolCallback callback) {
    // Adding and checking share one slot because both are answered by `onAddedToLeftMenu`. A check
    // made while an addition waits takes over the slot, and the first answer goes to the check's
    // callback.
    leftMenu_.set(std::move(callback), "left menu");
    proxy_->addToLeftMenu();
}

void BaseSocialManager::checkAddedToLeftMenu(BoolCallback callback) {
    leftMenu_.set(std::move(callback), "left menu");
    proxy_->checkAddedToLeftMenu();
}

void BaseSocialManager::checkIsAppLiked(const std::string& appLink, BoolCallback callback) {
    likeCheck_.set(std::move(callback), "checkIsAppLiked");
    proxy_->checkIsAppLiked(appLink);
}

void BaseSocialManager::parseNotificationParams(const runtime::Json& flashVars,
                                                std::function<void(const runtime::Json&)> callback) {
    // The callback goes straight to the proxy and uses no slot, so overlapping calls do not
    // replace each other here.
    proxy_->parseNotificationParams(flashVars, std::move(callback));
}

runtime::Json BaseSocialManager::getInvitationParams(const runtime::Json& flashVars) const {
    return proxy_->getInvitationParams(flashVars);
}

runtime::Json BaseSocialManager::getPostingParams(const runtime::Json& flashVars) const {
    return proxy_->getPostingParams(flashVars);
}

runtime::Json BaseSocialManager::extractCustomParams(const runtime::Json& flashVars) const {
    return proxy_->extractCustomParams(flashVars);
}

void BaseSocialManager::inviteFriends(const std::string& invitationText, SocialIds& friendIds, IdsCallback inviteCallback) {
    invite_.set(std::move(inviteCallback), "inviteFriends");
    // The cut shows in the caller's list as soon as this returns. With a limit of 3, five ids
    // become the first three; with the default proxy's limit of 0 the list ends up empty.
    cutTo(friendIds, proxy_->maxInviteFriendsCount());
    proxy_->inviteFriends(friendIds, invitationText);
}

void BaseSocialManager::notifyFriends(const runtime::Json& notification, SocialIds& friendIds, IdsCallback callback,
                                      const std::optional<std::string>& customKey) {
    notify_.set(std::move(callback), "notifyFriends");
    cutTo(friendIds, proxy_->maxNotifyFriendsCount());
    proxy_->notifyFriends(friendIds, notification, customKey);
}

void BaseSocialManager::makePost(const runtime::Json& texts, const std::string& picURL, BoolCallback postingCallback,
                                 const runtime::Json& customParams) {
    posting_.set(std::move(postingCallback), "makePost");
    proxy_->makePost(texts, picURL, customParams);
}

void BaseSocialManager::uploadPhotoOnSocialNetServerAndPost(const std::string& albumName, const std::vector<uint8_t>& photo,
                                                            const runtime::Json& postingData, BoolCallback callback) {
    // Only the final callback is kept here. Step callbacks are set apart, through
    // `setUploadStepCallback`, and a refused step or the end of the post clears them all.
    uploadAndPost_.set(std::move(callback), "uploadPhotoOnSocialNetServerAndPost");
    proxy_->uploadPhotoOnSocialNetServerAndPost(albumName, photo, postingData);
}

void BaseSocialManager::cacheUserDataRequests(const SocialIds& socialIds) {
    // Ids are marked once the proxy has returned, so their answers have to come later. An answer
    // given inside `cacheUserData` would find nothing to erase, and the id would then stay marked.
    for (const std::string& id : proxy_->cacheUserData(socialIds)) inProgress_.push_back(id);
}

void BaseSocialManager::requestUserData(const std::string& socialId, RecordCallback callback) {
    // The callback is queued and the id marked before the proxy is asked, since the answer may
    // come inside that call. Two requests for id "7" before its answer make one proxy request and
    // leave two callbacks queued.
    userRequests_[socialId].push_back(std::move(callback));
    if (std::find(inProgress_.begin(), inProgress_.end(), socialId) != inProgress_.end()) return;
    inProgress_.push_back(socialId);
    proxy_->requestUserData(socialId);
}

void BaseSocialManager::showNativeInviteDialog(Callback callback) {
    nativeInvite_.set(std::move(callback), "showNativeInviteDialog");
    proxy_->showNativeInviteDialog();
}

void BaseSocialManager::prepareProfileLink(const std::string& socialId) { proxy_->prepareProfileLink(socialId); }

std::string BaseSocialManager::getProfileLink(const std::string& socialId) const { return proxy_->getProfileLink(socialId); }

std::string BaseSocialManager::getCurrencyForValue(uint32_t price) const { return proxy_->getCurrencyForValue(price); }

void BaseSocialManager::setUploadStepCallback(UploadStep step, BoolCallback callback) {
    // The enum value is the array index: GetAlbums is 0 and GetPermission 5, filling the six
    // slots. A new step needs a larger array.
    uploadSteps_[std::size_t(step)].set(std::move(callback), "photo post step");
}

// --- answers of the proxy -----------------------------------------------------

void BaseSocialManager::onConnected() {
    auto done = connected_.take();
    // The error callback is dropped with the success one, so a connection error reported
    // afterwards calls nothing.
    connectionError_.take();
    call(done);
}

void BaseSocialManager::onConnectionError(const runtime::Json& error) {
    connected_.take();
    auto failed = connectionError_.take();
    call(failed, error);
}

void BaseSocialManager::onUserDataReceived(const runtime::Json& record) {
    auto done = userData_.take();
    userDataError_.take();
    call(done, record);
}

void BaseSocialManager::onUserInfoReceivingError(const runtime::Json& error) {
    userData_.take();
    auto failed = userDataError_.take();
    call(failed, error);
}

void BaseSocialManager::onAppFriendsReceived(const runtime::Json& list) {
    // Anything but an array, null included, reaches the game as an empty list, so it can loop over
    // the result without checking its type.
    call(appFriends_.take(), list.is_array() ? list : runtime::Json::array());
}

void BaseSocialManager::onAppFriendsReceivingError(const runtime::Json&) { call(appFriends_.take(), runtime::Json::array()); }

void BaseSocialManager::onAllFriendsReceived(const runtime::Json& list) {
    call(allFriends_.take(), list.is_array() ? list : runtime::Json::array());
}

void BaseSocialManager::onAllFriendsReceivingError(const runtime::Json&) { call(allFriends_.take(), runtime::Json::array()); }

void BaseSocialManager::onGroupsReceived(const runtime::Json& list) {
    call(groups_.take(), list.is_array() ? list : runtime::Json::array());
}

void BaseSocialManager::onGroupsReceivingError(const runtime::Json&) { call(groups_.take(), runtime::Json::array()); }

void BaseSocialManager::onFriendsNotified(const SocialIds& ids) { call(notify_.take(), ids); }

void BaseSocialManager::onFriendsNotifyDenied() { call(notify_.take(), SocialIds{}); }

void BaseSocialManager::onFriendsInvited(const SocialIds& ids) { call(invite_.take(), ids); }

void BaseSocialManager::onFriendsInviteDenied() { call(invite_.take(), SocialIds{}); }

// Drops the callbacks without calling them. Whoever still has to answer the chain must take
// `uploadAndPost_` before calling this.
void BaseSocialManager::clearUploadSlots() {
    uploadAndPost_.take();
    for (auto& slot : uploadSteps_) slot.take();
}

void BaseSocialManager::onPostConfirmed() {
    auto posted = posting_.take();
    auto chain = uploadAndPost_.take();
    clearUploadSlots();
    call(posted, true);
    // The chain reached its post: done, whatever became of the post.
    call(chain, true);
}

void BaseSocialManager::onPostDenied() {
    // A plain post and the last post of a photo chain end here alike; whichever slot is empty is
    // skipped. Both are taken before either callback runs, so a callback may start a new post or
    // chain without losing its slots.
    auto posted = posting_.take();
    auto chain = uploadAndPost_.take();
    clearUploadSlots();
    call(posted, false);
    call(chain, true);
}

// Empties this step's slot only. The chain callback and the other steps keep waiting, because the
// chain is still running.
void BaseSocialManager::onUploadStepConfirmed(UploadStep step) { call(uploadSteps_[std::size_t(step)].take(), true); }

void BaseSocialManager::onUploadStepDenied(UploadStep step) {
    auto stepCallback = uploadSteps_[std::size_t(step)].take();
    auto chain = uploadAndPost_.take();
    clearUploadSlots();
    // The step hears of the refusal before the chain does. If CreateAlbum is refused, the
    // callbacks set for the other steps are dropped uncalled.
    call(stepCallback, false);
    call(chain, false);
}

void BaseSocialManager::onPaymentSucceded(const runtime::Json& data) {
    // All three outcomes are emptied before the call, so the success callback may start another
    // payment whose fresh callbacks are not wiped.
    auto success = paymentSuccess_.take();
    paymentDenied_.take();
    paymentError_.take();
    call(success, data);
}

void BaseSocialManager::onPaymentDenied() {
    paymentSuccess_.take();
    auto denied = paymentDenied_.take();
    paymentError_.take();
    call(denied);
}

void BaseSocialManager::onPaymentError(const runtime::Json& error) {
    paymentSuccess_.take();
    paymentDenied_.take();
    auto failed = paymentError_.take();
    call(failed, error);
}

void BaseSocialManager::onStatusSet(bool ok) { call(statusSetting_.take(), ok); }

void BaseSocialManager::onStatusGot(const runtime::Json& status) { call(statusGetting_.take(), status); }

void BaseSocialManager::onGroupMemberChecked(bool isMember) { call(groupMember_.take(), isMember); }

void BaseSocialManager::onAddedToLeftMenu(bool added) { call(leftMenu_.take(), added); }

void BaseSocialManager::onAppLikeChecked(bool liked) { call(likeCheck_.take(), liked); }

// Listeners are called in place, not taken, so they stay set and hear each later event too.
void BaseSocialManager::onLikeClicked() { call(likeSetListener_); }

void BaseSocialManager::onWindowOpen() { call(windowOpenedListener_); }

void BaseSocialManager::nativeInviteDialogClosed() { call(nativeInvite_.take()); }

void BaseSocialManager::onUserDataResponse(const std::string& socialId, const runtime::Json& record) {
    // Removes every copy of the id, as a batch may have listed it more than once. Doing it before
    // the callbacks run lets one of them request the same id anew.
    inProgress_.erase(std::remove(inProgress_.begin(), inProgress_.end(), socialId), inProgress_.end());
    auto it = userRequests_.find(socialId);
    // An id fetched ahead by a batch may have nobody waiting; its record is then passed to no one
    // here.
    if (it == userRequests_.end()) return;
    // The list is moved out and its entry erased first, because a callback may add to
    // `userRequests_` while the loop runs.
    std::vector<RecordCallback> waiting = std::move(it->second);
    userRequests_.erase(it);
    for (const RecordCallback& callback : waiting) call(callback, record);
}

}  // namespace game
