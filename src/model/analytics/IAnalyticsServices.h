#pragma once

#include <cstdint>
#include <string>

#include "model/LevelId.h"
#include "runtime/Json.h"

namespace game {

// The analytics hub's children and the six groups of what they may hear. A
// child is an IAnalyticsService and implements any of the groups; the hub
// hands each call to every child that implements its group.
class IAnalyticsService {
public:
    virtual ~IAnalyticsService() = default;
};

class ICommonAnalytics {
public:
    virtual ~ICommonAnalytics() = default;
    virtual void onAppInitialized() = 0;
    virtual void onConnectedToBackend(const std::string& userId) = 0;
    // `sessionData`: {start, length, end}.
    virtual void onSessionEnded(const runtime::Json& sessionData) = 0;
};

class IProgressAnalytics {
public:
    virtual ~IProgressAnalytics() = default;
    virtual void onLearningAction(uint32_t sessionId, const std::string& action, uint32_t time, uint32_t tryId) = 0;
    virtual void onLevelPassed(const LevelId& level, int32_t score) = 0;
};

class IViralAnalytics {
public:
    virtual ~IViralAnalytics() = default;
    virtual void onPostingResult(const std::string& postType, const std::string& result) = 0;
    virtual void onInvitableFriendsGot(uint32_t count) = 0;
};

class IDialogsAnalytics {
public:
    virtual ~IDialogsAnalytics() = default;
    virtual void onDialogOpened(const std::string& dialogName) = 0;
    virtual void onDialogClosed(const std::string& dialogName) = 0;
};

// The records are the callers' own; no service changes them.
class ITransactionsAnalytics {
public:
    virtual ~ITransactionsAnalytics() = default;
    virtual void logInGamePurchaseData(const runtime::Json& data) = 0;
    virtual void logTransactionFullData(const runtime::Json& data) = 0;
    virtual void onPaymentInitialized(const runtime::Json& data) = 0;
    virtual void onPaymentDismissed(const runtime::Json& data) = 0;
    virtual void onPaymentSuccess(const runtime::Json& data) = 0;
    virtual void onPaymentFail(const runtime::Json& data) = 0;
    virtual void onFirstPurchase(const runtime::Json& data) = 0;
};

class IAdsAnalytics {
public:
    virtual ~IAdsAnalytics() = default;
    // `id`: the clock time of the ad request in epoch milliseconds.
    virtual void onAdsEvent(double id, int32_t dailyIndex, const std::string& event, const std::string& meta) = 0;
};

}  // namespace game
