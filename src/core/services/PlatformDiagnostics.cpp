/*
 * Installs a sink that turns platform diagnostics into game log records by level.
 */
#include "core/services/PlatformDiagnostics.h"

#include "core/logger/Log.h"
#include "runtime/Diagnostics.h"

namespace game {

void routePlatformDiagnosticsToLog() {
    runtime::setDiagnosticSink([](runtime::DiagnosticLevel level, const std::string& source, const std::string& text) {
        switch (level) {
            // The title gets a suffix: source "Mixer" is logged under "MixerError".
            case runtime::DiagnosticLevel::Error: Log::e(source + "Error", text); break;
            case runtime::DiagnosticLevel::Warning: Log::w(source, text); break;
            // Info records take no title, so the source goes into the text.
            case runtime::DiagnosticLevel::Info: Log::i(source + ": " + text); break;
        }
    });
}

}  // namespace game
