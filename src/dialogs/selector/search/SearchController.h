#pragma once

#include <memory>
#include <string>
#include <vector>

#include "dialogs/selector/search/ISearchable.h"
#include "runtime/EventDispatcher.h"
#include "runtime/Json.h"

namespace ui {
class TextInput;
}

namespace game {

// Filters a searchable set by the text of a search input: every change of
// the text runs the search again and hands the matching records, in their
// order, to the subject.
class SearchController {
public:
    // The longest search text taken; what is typed beyond it is not kept.
    static constexpr std::size_t MAX_SEARCH_CHARS = 64;

    SearchController(ISearchable& subject, std::shared_ptr<ui::TextInput> input, std::string prompt = {});
    ~SearchController();
    SearchController(const SearchController&) = delete;
    SearchController& operator=(const SearchController&) = delete;

    void updateSearch();
    void destroy();

    const std::string& searchText() const { return searchText_; }
    // Empties the search text (and the input).
    void clear();
    const std::vector<runtime::Json>& lastResult() const { return result_; }

    // Whether `name` holds every piece of `search` cut at single spaces, in
    // any order and letter case (Latin and Cyrillic); a search of spaces only
    // matches every name.
    static bool matches(const std::string& name, const std::string& search);
    // The text with Latin and Cyrillic capitals made small.
    static std::string lowerCase(const std::string& text);

private:
    ISearchable* subject_;
    std::shared_ptr<ui::TextInput> input_;
    runtime::ListenerId changeListener_ = 0;
    std::string searchText_, prompt_;
    std::vector<runtime::Json> result_;
};

}  // namespace game
