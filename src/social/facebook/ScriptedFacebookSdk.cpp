/*
 * Plays the SDK from a script: a call is answered from script_ inside the call itself, unless a
 * hold flag keeps the init or the graph answers back for reportInit() or releaseGraphAnswers().
 * Most calls are also recorded for reading back later.
 */
#include "social/facebook/ScriptedFacebookSdk.h"

namespace game {

void ScriptedFacebookSdk::init(const std::string&, std::function<void()> ready) {
    initRequested_ = true;
    ready_ = std::move(ready);
    if (!script_.holdInit) reportInit();
}

void ScriptedFacebookSdk::reportInit() {
    // Taken out first, so a second report does nothing.
    auto ready = std::move(ready_);
    ready_ = nullptr;
    if (ready) ready();
}

void ScriptedFacebookSdk::login(const Names& readPermissions, std::function<void(const LoginOutcome&)> done) {
    loginRequests_.push_back(readPermissions);
    // Copied, because `done` may change the script while it still reads the outcome.
    const LoginOutcome outcome = script_.login;
    if (outcome.kind == LoginOutcome::Kind::Success && script_.loginSavesToken) script_.savedToken = outcome.permissions;
    if (done) done(outcome);
}

void ScriptedFacebookSdk::graphRequest(const std::string& path, const runtime::Json& params, const std::string&,
                                       std::function<void(const runtime::Json&)> done) {
    GraphCall call{path, params};
    graphCalls_.push_back(call);
    if (script_.holdGraphAnswers) {
        held_.emplace_back(std::move(call), std::move(done));
        return;
    }
    // Without a graph function the answer is null, which the manager treats as a failure.
    const runtime::Json answer = script_.graph ? script_.graph(path, params) : runtime::Json();
    if (done) done(answer);
}

void ScriptedFacebookSdk::releaseGraphAnswers() {
    // Requests made by these callbacks while the hold is still on go into the emptied held_ and
    // wait for the next release. Answers are computed now, from the script as it stands at the
    // release.
    auto held = std::move(held_);
    held_.clear();
    for (auto& [call, done] : held) {
        const runtime::Json answer = script_.graph ? script_.graph(call.path, call.params) : runtime::Json();
        if (done) done(answer);
    }
}

void ScriptedFacebookSdk::gameRequestDialog(const std::string& message, const Names& recipients, const std::string& data,
                                            std::function<void(const runtime::Json&)> done) {
    gameRequests_.push_back({message, recipients, data});
    if (done) done(script_.gameRequestAnswer);
}

void ScriptedFacebookSdk::appInviteDialog(const std::string&, const std::string&,
                                          std::function<void(const runtime::Json&)> done) {
    if (done) done(script_.inviteOutcome);
}

void ScriptedFacebookSdk::logEvent(const std::string& name, const runtime::Json& parameters) {
    events_.push_back({name, parameters});
}

}  // namespace game
