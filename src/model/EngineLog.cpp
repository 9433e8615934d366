/*
 * Passes engine messages to the application log and to an installable sink, and shortens lists of
 * warnings. `warn` bounds its text first, so the texts remembered against repeats are the cut
 * ones; `info` skips that memory. Both copy the sink under the mutex and call it after unlocking,
 * so a sink may itself log without a deadlock.
 */
#include "model/EngineLog.h"

#include <mutex>
#include <unordered_set>

#include "core/logger/Log.h"

namespace game {

namespace {

// The engine runs on several threads in the level designer: the memory of the
// texts said and the sink are shared, so they are guarded.
struct Memory {
    std::mutex mutex;
    std::unordered_set<std::string> said;
};

Memory& memory() {
    static Memory m;
    return m;
}

}  // namespace

EngineLog::Sink& EngineLog::sink_() {
    static Sink s;
    return s;
}

void EngineLog::setSink(Sink sink) {
    Memory& m = memory();
    std::lock_guard<std::mutex> lock(m.mutex);
    sink_() = std::move(sink);
    m.said.clear();
}

std::string EngineLog::bounded(const std::string& text) {
    if (text.size() <= MAX_TEXT_BYTES) return text;
    // Steps back over UTF-8 continuation bytes (10xxxxxx) to the first byte of a character, so
    // valid text is never cut inside one.
    std::size_t cut = MAX_TEXT_BYTES;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return text.substr(0, cut) + "... (cut, " + std::to_string(text.size()) + " bytes in all)";
}

void EngineLog::tidy(std::vector<std::string>& warnings, std::size_t maxCount) {
    std::vector<std::string> out;
    std::unordered_set<std::string> seen;
    std::size_t more = 0;
    for (const std::string& w : warnings) {
        std::string text = bounded(w);
        if (!seen.insert(text).second) continue;
        if (out.size() < maxCount) out.push_back(std::move(text));
        else ++more;
    }
    // The last place says how many did not fit.
    if (more > 0 && !out.empty()) {
        // The entry replaced here was a warning too, hence the plus one: five different texts with
        // a `maxCount` of 3 leave two texts and "... and 3 more warnings".
        out.back() = "... and " + std::to_string(more + 1) + " more warnings";
    }
    warnings = std::move(out);
}

void EngineLog::warn(const std::string& raw) {
    const std::string text = bounded(raw);
    Sink sink;
    {
        Memory& m = memory();
        std::lock_guard<std::mutex> lock(m.mutex);
        if (m.said.count(text)) return;
        if (m.said.size() >= MAX_REMEMBERED) m.said.clear();
        m.said.insert(text);
        sink = sink_();
    }
    Log::w("card engine", text);
    if (sink) sink("WARNING: " + text);
}

void EngineLog::info(const std::string& raw) {
    const std::string text = bounded(raw);
    Log::i(text);
    Sink sink;
    {
        std::lock_guard<std::mutex> lock(memory().mutex);
        sink = sink_();
    }
    if (sink) sink(text);
}

}  // namespace game
