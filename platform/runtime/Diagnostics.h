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

// A broken invariant of the caller's (a pop without its push, ...): reported as
// an error "broken invariant: <message>"; debug builds then stop at once, so the
// fault is found where it happens, while release builds go on without the step.
void invariantBroken(const std::string& source, const std::string& message);

// The debug trace output: lines a developer reads beside the running program
// (standard error unless a sink is set), never the game's log itself.
using TraceSink = std::function<void(const std::string& line)>;
void setTraceSink(TraceSink sink);
void trace(const std::string& line);

}  // namespace runtime
