#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/logger/Log.h"
#include "social/AbstractSocialProxy.h"
#include "runtime/Json.h"

namespace game {

// The network-neutral half of the social layer: the game calls its public
// operations; it keeps the caller's callbacks, one slot an operation, and
// forwards the call to its one proxy; the proxy answers through the answer
// methods below, which hand the result to the kept callback and empty the slot.
//
// A second call of an operation before its answer replaces the waiting
// callback, which is then never called (a warning says so). Each answer
// empties its slot first, so a late second answer calls nothing and a callback
// may call its operation again. Failures arrive only as answers: connection
// and profile errors go to the error callback, friend and group errors become
// empty lists, refused posts, invitations and notifications false or an empty
// list; the three payment outcomes exclude each other.
class BaseSocialManager {
public:
    using Callback = std::function<void()>;
    using ErrorCallback = std::function<void(const runtime::Json& error)>;
    using RecordCallback = std::function<void(const runtime::Json& record)>;
    // A list of user records (a JSON array).
    using ListCallback = std::function<void(const runtime::Json& list)>;
    using IdsCallback = std::function<void(const SocialIds& ids)>;
    using BoolCallback = std::function<void(bool)>;

    // The steps of a photo post before its final post.
    enum class UploadStep { GetAlbums, CreateAlbum, GetUploadUrl, UploadImage, CommitImage, GetPermission };

    virtual ~BaseSocialManager();
    BaseSocialManager(const BaseSocialManager&) = delete;
    BaseSocialManager& operator=(const BaseSocialManager&) = delete;

    // --- what the game calls ------------------------------------------------
    void connect(Callback onComplete, ErrorCallback onError);
    void disconnect();
    void getUserData(RecordCallback onComplete, ErrorCallback onError);
    void requireAllFriends(ListCallback callback);
    void requireAppFriends(ListCallback callback);
    void requireGroups(ListCallback callback);
    void showPayment(const runtime::Json& paymentData, std::function<void(const runtime::Json&)> onSuccess = nullptr,
                     Callback onDeny = nullptr, ErrorCallback onError = nullptr);
    void showPortalPayment();
    void setStatus(const runtime::Json& status, BoolCallback callback);
    void getStatus(std::function<void(const runtime::Json& status)> callback);
    void checkIsGroupMember(const std::string& groupId, BoolCallback callback);
    void addToLeftMenu(BoolCallback callback);
    void checkAddedToLeftMenu(BoolCallback callback);
    void checkIsAppLiked(const std::string& appLink, BoolCallback callback);
    void parseNotificationParams(const runtime::Json& flashVars, std::function<void(const runtime::Json&)> callback);
    runtime::Json getInvitationParams(const runtime::Json& flashVars) const;
    runtime::Json getPostingParams(const runtime::Json& flashVars) const;
    runtime::Json extractCustomParams(const runtime::Json& flashVars) const;
    // Cuts `friendIds` (the caller's own list) to `maxInviteFriendsCount` first.
    void inviteFriends(const std::string& invitationText, SocialIds& friendIds, IdsCallback inviteCallback = nullptr);
    // Cuts `friendIds` (the caller's own list) to `maxNotifyFriendsCount` first.
    void notifyFriends(const runtime::Json& notification, SocialIds& friendIds, IdsCallback callback = nullptr,
                       const std::optional<std::string>& customKey = std::nullopt);
    void makePost(const runtime::Json& texts, const std::string& picURL, BoolCallback postingCallback = nullptr,
                  const runtime::Json& customParams = nullptr);
    // `callback(true)` once the chain reached its final post, whatever became
    // of the post; false when an earlier step was refused.
    void uploadPhotoOnSocialNetServerAndPost(const std::string& albumName, const std::vector<uint8_t>& photo,
                                             const runtime::Json& postingData, BoolCallback callback);
    void setLikeSettingListener(Callback listener) { likeSetListener_ = std::move(listener); }
    void setWindowOpenedListener(Callback listener) { windowOpenedListener_ = std::move(listener); }
    // Every id the proxy starts to fetch counts as in progress, so a later
    // `requestUserData` of it waits for the batch.
    void cacheUserDataRequests(const SocialIds& socialIds);
    // One proxy request per id at a time; every caller is answered, in order.
    void requestUserData(const std::string& socialId, RecordCallback callback);
    void showNativeInviteDialog(Callback callback = nullptr);
    void prepareProfileLink(const std::string& socialId);
    std::string getProfileLink(const std::string& socialId) const;
    std::string getCurrencyForValue(uint32_t price) const;

    std::string refPlaceContainerName() const { return proxy_->refPlaceContainerName(); }
    runtime::Json hashParams() const { return proxy_->hashParams(); }
    std::string currency() const { return proxy_->currency(); }
    uint32_t maxNotifyFriendsCount() const { return proxy_->maxNotifyFriendsCount(); }
    uint32_t maxInviteFriendsCount() const { return proxy_->maxInviteFriendsCount(); }
    bool couldMakeUploadPost() const { return proxy_->couldMakeUploadPost(); }
    bool couldMakePost() const { return proxy_->couldMakePost(); }
    AbstractSocialProxy& proxy() const { return *proxy_; }

    // --- answers of the proxy ------------------------------------------------
    void onConnected();
    void onConnectionError(const runtime::Json& error);
    bool isLoginRequestAllowed() const { return allowLoginRequest_; }
    void onUserDataReceived(const runtime::Json& record);
    void onUserInfoReceivingError(const runtime::Json& error);
    void onAppFriendsReceived(const runtime::Json& list);
    void onAppFriendsReceivingError(const runtime::Json& error);
    void onAllFriendsReceived(const runtime::Json& list);
    void onAllFriendsReceivingError(const runtime::Json& error);
    void onGroupsReceived(const runtime::Json& list);
    void onGroupsReceivingError(const runtime::Json& error);
    void onFriendsNotified(const SocialIds& ids);
    void onFriendsNotifyDenied();
    void onFriendsInvited(const SocialIds& ids);
    void onFriendsInviteDenied();
    void onPostConfirmed();
    void onPostDenied();
    void onUploadStepConfirmed(UploadStep step);
    void onUploadStepDenied(UploadStep step);
    void onGetAlbumsConfirmed() { onUploadStepConfirmed(UploadStep::GetAlbums); }
    void onCreateAlbumConfirmed() { onUploadStepConfirmed(UploadStep::CreateAlbum); }
    void onGetUploadUrlConfirmed() { onUploadStepConfirmed(UploadStep::GetUploadUrl); }
    void onUploadImageConfirmed() { onUploadStepConfirmed(UploadStep::UploadImage); }
    void onCommitImageConfirmed() { onUploadStepConfirmed(UploadStep::CommitImage); }
    void onGetPermissionConfirmed() { onUploadStepConfirmed(UploadStep::GetPermission); }
    void onGetAlbumsDenied() { onUploadStepDenied(UploadStep::GetAlbums); }
    void onCreateAlbumDenied() { onUploadStepDenied(UploadStep::CreateAlbum); }
    void onGetUploadUrlDenied() { onUploadStepDenied(UploadStep::GetUploadUrl); }
    void onUploadImageDenied() { onUploadStepDenied(UploadStep::UploadImage); }
    void onCommitImageDenied() { onUploadStepDenied(UploadStep::CommitImage); }
    void onGetPermissionDenied() { onUploadStepDenied(UploadStep::GetPermission); }
    void onPaymentSucceded(const runtime::Json& data = nullptr);
    void onPaymentDenied();
    void onPaymentError(const runtime::Json& error = nullptr);
    void onStatusSet(bool ok);
    void onStatusGot(const runtime::Json& status);
    void onGroupMemberChecked(bool isMember);
    void onAddedToLeftMenu(bool added);
    void onAppLikeChecked(bool liked);
    void onLikeClicked();
    void onWindowOpen();
    void nativeInviteDialogClosed();
    virtual void onUserDataResponse(const std::string& socialId, const runtime::Json& record);

    // Ids whose record a proxy is fetching now.
    const SocialIds& userRequestsInProgress() const { return inProgress_; }

protected:
    // `makeProxy` builds the one proxy of the run with this manager as its owner.
    explicit BaseSocialManager(const std::function<std::unique_ptr<AbstractSocialProxy>(BaseSocialManager&)>& makeProxy);
    // A photo chain's step callback, set by a manager that runs the chain.
    void setUploadStepCallback(UploadStep step, BoolCallback callback);

    bool allowLoginRequest_ = false;

private:
    // One kept callback; replacing a waiting one is logged.
    template <typename F>
    struct Slot {
        F fn;
        void set(F f, const char* what) {
            if (fn && f) Log::w("BaseSocialManager", std::string("a new ") + what + " call replaces the waiting one");
            fn = std::move(f);
        }
        F take() {
            F f = std::move(fn);
            fn = nullptr;
            return f;
        }
    };
    void clearUploadSlots();

    std::unique_ptr<AbstractSocialProxy> proxy_;
    Slot<Callback> connected_;
    Slot<ErrorCallback> connectionError_;
    Slot<RecordCallback> userData_;
    Slot<ErrorCallback> userDataError_;
    Slot<ListCallback> allFriends_, appFriends_, groups_;
    Slot<IdsCallback> invite_, notify_;
    Slot<BoolCallback> posting_, uploadAndPost_;
    std::array<Slot<BoolCallback>, 6> uploadSteps_;
    Slot<BoolCallback> statusSetting_, groupMember_, leftMenu_, likeCheck_;
    Slot<std::function<void(const runtime::Json&)>> statusGetting_;
    Slot<std::function<void(const runtime::Json&)>> paymentSuccess_;
    Slot<Callback> paymentDenied_;
    Slot<ErrorCallback> paymentError_;
    Slot<Callback> nativeInvite_;
    Callback likeSetListener_, windowOpenedListener_;
    std::map<std::string, std::vector<RecordCallback>> userRequests_;
    SocialIds inProgress_;
};

}  // namespace game
