/*
 * Passes reports and trace lines to two independent sinks, each replaced by stderr while its
 * function is empty.
 */
#include "runtime/Diagnostics.h"

#include <cassert>
#include <cstdio>

namespace runtime {
namespace {
DiagnosticSink& sink() {
    // Built on the first call, so a report made during another file's static initialisation still
    // finds a constructed sink.
    static DiagnosticSink s;
    return s;
}
const char* levelName(DiagnosticLevel level) {
    switch (level) {
        case DiagnosticLevel::Error: return "error";
        case DiagnosticLevel::Warning: return "warning";
        case DiagnosticLevel::Info: return "info";
    }
    return "?";
}
}  // namespace

void setDiagnosticSink(DiagnosticSink s) { sink() = std::move(s); }

void invariantBroken(const std::string& source, const std::string& message) {
    // Reported before the assert, which may end the process.
    reportError(source, "broken invariant: " + message);
    // A string literal is never null, so its negation is false and the assert fails whenever
    // asserts are compiled in.
    assert(!"broken invariant");
}

void reportDiagnostic(DiagnosticLevel level, const std::string& source, const std::string& message) {
    if (sink()) {
        sink()(level, source, message);
        return;
    }
    std::fprintf(stderr, "%s: %s: %s\n", levelName(level), source.c_str(), message.c_str());
}

namespace {
TraceSink& traceSink() {
    static TraceSink s;
    return s;
}
}  // namespace

void setTraceSink(TraceSink s) { traceSink() = std::move(s); }

void trace(const std::string& line) {
    if (traceSink()) {
        traceSink()(line);
        return;
    }
    std::fprintf(stderr, "%s\n", line.c_str());
}

}  // namespace runtime
