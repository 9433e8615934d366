#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "social/facebook/IFacebookSdk.h"

namespace game {

// The SDK of a desktop build: it answers from a script instead of the network,
// and records what it was asked. The saved token and its permissions, the
// login's outcome, the graph answers by path, the dialogs' outcomes are all
// script; app events are kept in order.
//
// Graph answers come back at once, unless `holdGraphAnswers`: then they wait
// for `releaseGraphAnswers`. The init is reported at once, unless `holdInit`:
// then it waits for `reportInit` (and may never come).
class ScriptedFacebookSdk final : public IFacebookSdk {
public:
    struct Script {
        std::optional<Names> savedToken;  // the saved token's permissions; none: no token
        LoginOutcome login;               // what a login ends in
        bool loginSavesToken = true;      // a successful login keeps its token
        // The answer of a graph request (null: no answer); none answers null.
        std::function<runtime::Json(const std::string& path, const runtime::Json& params)> graph;
        runtime::Json gameRequestAnswer;  // null: the dialog was cancelled
        runtime::Json inviteOutcome = runtime::Json::object();
        bool holdInit = false;
        bool holdGraphAnswers = false;
    };

    struct GraphCall {
        std::string path;
        runtime::Json params;
    };
    struct Event {
        std::string name;
        runtime::Json parameters;
    };

    ScriptedFacebookSdk() = default;
    explicit ScriptedFacebookSdk(Script script) : script_(std::move(script)) {}

    Script& script() { return script_; }
    void reportInit();
    // Answers every held graph request, in the order they were made.
    void releaseGraphAnswers();

    void init(const std::string& appId, std::function<void()> ready) override;
    std::optional<Names> accessTokenPermissions() const override { return script_.savedToken; }
    void login(const Names& readPermissions, std::function<void(const LoginOutcome&)> done) override;
    void logout() override { script_.savedToken.reset(); }
    void graphRequest(const std::string& path, const runtime::Json& params, const std::string& method,
                      std::function<void(const runtime::Json& answer)> done) override;
    void gameRequestDialog(const std::string& message, const Names& recipients, const std::string& data,
                           std::function<void(const runtime::Json& answer)> done) override;
    void appInviteDialog(const std::string& appLinkUrl, const std::string& previewImageUrl,
                         std::function<void(const runtime::Json& outcome)> done) override;
    void logEvent(const std::string& name, const runtime::Json& parameters) override;

    const std::vector<GraphCall>& graphCalls() const { return graphCalls_; }
    const std::vector<Event>& events() const { return events_; }
    const std::vector<Names>& loginRequests() const { return loginRequests_; }
    // (message, recipients, data) of each game request.
    struct GameRequest {
        std::string message;
        Names recipients;
        std::string data;
    };
    const std::vector<GameRequest>& gameRequests() const { return gameRequests_; }
    bool initRequested() const { return initRequested_; }

private:
    Script script_;
    std::function<void()> ready_;
    bool initRequested_ = false;
    std::vector<std::pair<GraphCall, std::function<void(const runtime::Json&)>>> held_;
    std::vector<GraphCall> graphCalls_;
    std::vector<Event> events_;
    std::vector<Names> loginRequests_;
    std::vector<GameRequest> gameRequests_;
};

}  // namespace game
