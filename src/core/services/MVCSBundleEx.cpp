#include "core/services/MVCSBundleEx.h"

#include "core/configuration/CommonConfig.h"
#include "mvc/Extensions.h"

namespace game {

void MVCSBundleEx::extend(mvc::Context& context) const {
    using K = mvc::BuiltInExtension::Kind;
    context.setLogLevel(mvc::LogLevel::DEBUG);
    // The debug trace and vigilance are for developers: a player's build keeps
    // the extensions in their order but neither traces nor raises.
    context.install<mvc::ConsoleLoggingExtension>(CommonConfig::isDebug());
    context.install<mvc::VigilanceExtension>(CommonConfig::isDebug());
    context.install<mvc::InjectableLoggerExtension>();
    for (K kind : {K::ContextView, K::EventDispatcher, K::Modularity, K::DirectCommandMap, K::EventCommandMap,
                   K::LocalEventMap, K::ViewManager, K::StageObserver, K::MediatorMap, K::ViewProcessorMap,
                   K::StageCrawler})
        context.install<mvc::BuiltInExtension>(kind);
    mvc::ContextViewListenerConfig::apply(context);
}

}  // namespace game
