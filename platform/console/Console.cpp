/*
 * Keeps a bounded log of lines tagged by channel and runs text commands that answer into that same
 * log. A command line goes through split, its first word is looked up in lower case and the other
 * words become the arguments; the typed line and a non-empty answer are logged on the channel
 * "console". Readers fetch log lines with lines() and channels(), or have them pushed through
 * onLine. A single pointer, set by open() and reset by that console's destructor, is what
 * instance() returns.
 */
#include "console/Console.h"

#include <algorithm>
#include <cctype>
#include <set>

namespace console {
namespace {

Console* current = nullptr;

std::string lower(std::string s) {
    // The cast to unsigned char is needed: tolower is undefined for negative values, which a plain
    // char can hold for a non-ASCII byte.
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

const char* severityName(Severity s) {
    switch (s) {
        case Severity::Error: return "error";
        case Severity::Warning: return "warning";
        case Severity::Debug: return "debug";
        case Severity::Info: return "info";
    }
    return "?";
}

// A capacity of zero becomes one, so that after trimming log() still has a last line to hand to
// onLine.
Console::Console(std::size_t capacity) : capacity_(capacity == 0 ? 1 : capacity) {
    registerCommand("help", "lists the commands", [this](const std::vector<std::string>&) {
        std::string out;
        // The map is ordered by lower-case key, so the list is alphabetical whatever the case,
        // while e.name keeps the spelling used at registration.
        for (const auto& [key, e] : commands_) out += (out.empty() ? "" : "\n") + e.name + " - " + e.description;
        return out;
    });
    registerCommand("clear", "clears the log", [this](const std::vector<std::string>&) {
        clear();
        return std::string();
    });
    registerCommand("channels", "lists the log channels", [this](const std::vector<std::string>&) {
        std::string out;
        for (const auto& c : channels()) out += (out.empty() ? "" : " ") + c;
        return out;
    });
}

Console::~Console() {
    // A console that is no longer the current one leaves the pointer alone, so destroying it does
    // not close its successor.
    if (current == this) current = nullptr;
}

Console* Console::instance() { return current; }

void Console::open() { current = this; }

void Console::log(const std::string& channel, Severity severity, std::string text, std::string data) {
    lines_.push_back(LogLine{channel, severity, std::move(text), std::move(data)});
    while (lines_.size() > capacity_) lines_.pop_front();
    // The listener gets a reference into the deque, good only while that line is kept. A listener
    // that logs would be called again from within itself.
    if (onLine) onLine(lines_.back());
}

std::vector<LogLine> Console::lines(const std::string& channel) const {
    std::vector<LogLine> out;
    for (const auto& l : lines_)
        if (channel.empty() || l.channel == channel) out.push_back(l);
    return out;
}

std::vector<std::string> Console::channels() const {
    std::set<std::string> names;
    for (const auto& l : lines_) names.insert(l.channel);
    return {names.begin(), names.end()};
}

void Console::registerCommand(const std::string& name, const std::string& description, Command command) {
    // Ignored without a message; an empty std::function would throw once it was run.
    if (name.empty() || !command) return;
    commands_[lower(name)] = Entry{name, description, std::move(command)};
}

void Console::unregisterCommand(const std::string& name) { commands_.erase(lower(name)); }

bool Console::hasCommand(const std::string& name) const { return commands_.count(lower(name)) != 0; }

std::vector<std::string> Console::split(const std::string& line) {
    std::vector<std::string> words;
    std::string word;
    bool inWord = false, quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        // The next character is taken literally, inside quotes too. A backslash that ends the line
        // has nothing to escape and is kept as itself.
        if (c == '\\' && i + 1 < line.size()) {
            word += line[++i];
            inWord = true;
        } else if (c == '"') {
            // A quote starts a word even if nothing follows, so say "" gives two words, the second
            // empty. An unclosed quote runs to the end of the line.
            quoted = !quoted;
            inWord = true;
        } else if (!quoted && std::isspace(static_cast<unsigned char>(c))) {
            if (inWord) words.push_back(word);
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord) words.push_back(word);
    return words;
}

std::string Console::execute(const std::string& line) {
    std::vector<std::string> words = split(line);
    if (words.empty()) return {};
    // Stored before the lookup, so unknown and failing commands are in the history too; blank
    // lines have already returned.
    history_.push_back(line);
    info("console", "> " + line);
    auto it = commands_.find(lower(words[0]));
    if (it == commands_.end()) {
        std::string answer = "Unknown command \"" + words[0] + "\"; \"help\" lists the commands";
        warn("console", answer);
        return answer;
    }
    words.erase(words.begin());
    // Copied: the command may unregister itself.
    Command command = it->second.command;
    try {
        std::string answer = command(words);
        if (!answer.empty()) info("console", answer);
        return answer;
    } catch (const std::exception& e) {
        std::string answer = "Command \"" + it->first + "\" failed: " + e.what();
        error("console", answer);
        return answer;
    }
}

}  // namespace console
