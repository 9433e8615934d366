/*
 * Builds the help and report page addresses from configured templates. Both public generators pass
 * their template to `generate`, which fills in the language and appends the query. The payment
 * type and social id sit in one process-wide state that is read on each call, so a setter affects
 * only addresses generated after it.
 */
#include "core/services/ZenDeskHelper.h"

#include "core/configuration/CommonConfig.h"
#include "core/localization/Localization.h"
#include "runtime/Http.h"

namespace game {
namespace {
struct State {
    std::optional<std::string> paymentType;
    std::optional<std::string> socialId;
};
State& state() {
    static State s;
    return s;
}
}  // namespace

void ZenDeskHelper::setPaymentType(const std::string& value) { state().paymentType = value; }
void ZenDeskHelper::setSocialId(const std::string& value) { state().socialId = value; }
void ZenDeskHelper::reset() { state() = State{}; }

std::string ZenDeskHelper::generateHelpUrl() { return generate(CommonConfig::zenDeskHelpUrl()); }
std::string ZenDeskHelper::generateReportUrl() { return generate(CommonConfig::zenDeskReportUrl()); }

std::string ZenDeskHelper::generate(const std::string& urlTemplate) {
    using runtime::HttpClient;
    std::string url = urlTemplate;
    // Only the first "{0}" is replaced, 3 being the placeholder's length; a template without one
    // is used as it stands.
    if (auto at = url.find("{0}"); at != std::string::npos) url.replace(at, 3, HttpClient::urlEncode(loc("zendesk")));
    runtime::HttpFields query = {
        {"vmgt", CommonConfig::appName()},
        {"vmgv", CommonConfig::version()},
        {"vmpl", CommonConfig::socialNet().value_or("")},
        {"vmos", CommonConfig::OS()},
    };
    // An unset value leaves its parameter out, whereas a missing social network is still sent as
    // an empty vmpl.
    if (state().paymentType) query.emplace_back("vmpt", *state().paymentType);
    if (state().socialId) query.emplace_back("vmid", *state().socialId);
    return url + "?" + HttpClient::encodeForm(query);
}

}  // namespace game
