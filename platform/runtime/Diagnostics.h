#pragma once

#include <functional>
#include <string>

namespace runtime {

// Platform code has no logger of its own: it reports problems it handles by
// itself (a corrupt save kept aside, a mixer that would not open) through one
// sink, which the game points at its log. Until then they go to stderr.
enum class DiagnosticLevel { Error, Warning, Info };

using DiagnosticSink =
    std::function<void(DiagnosticLevel level, const std::string& source, const std::string& message)>;

// Installs the sink; an empty function restores the stderr sink.
void setDiagnosticSink(DiagnosticSink sink);
void reportDiagnostic(DiagnosticLevel level, const std::string& source, const std::string& message);

inline void reportError(const std::string& source, const std::string& message) {
    reportDiagnostic(DiagnosticLevel::Error, source, message);
}
inline void reportWarning(const std::string& source, const std::string& message) {
    reportDiagnostic(DiagnosticLevel::Warning, source, message);
}

// The debug trace output: lines a developer reads beside the running program
// (standard error unless a sink is set), never the game's log itself.
using TraceSink = std::function<void(const std::string& line)>;
void setTraceSink(TraceSink sink);
void trace(const std::string& line);

}  // namespace runtime
