#include "dialogs/selector/search/SearchController.h"

#include "ui/TextInput.h"

namespace game {

SearchController::SearchController(ISearchable& subject, std::shared_ptr<ui::TextInput> input, std::string prompt)
    : subject_(&subject), input_(std::move(input)), prompt_(std::move(prompt)) {
    if (!input_) return;
    input_->prompt = prompt_;
    input_->promptAlpha = 0.5f;
    input_->setMaxChars(MAX_SEARCH_CHARS);
    input_->setText("");
    changeListener_ = input_->addEventListener(ui::TextInput::CHANGE, [this](runtime::Event&) {
        if (!input_) return;
        searchText_ = input_->text();
        updateSearch();
    });
}

SearchController::~SearchController() { destroy(); }

void SearchController::clear() {
    searchText_.clear();
    if (input_) input_->setText("");
}

std::string SearchController::lowerCase(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 'A' && c <= 'Z') {
            out += char(c + 32);
            continue;
        }
        if ((c == 0xD0 || c == 0xD1) && i + 1 < text.size()) {
            // Two-byte Cyrillic: А..Я is D0 90..D0 AF, Ё is D0 81.
            const auto d = static_cast<unsigned char>(text[i + 1]);
            uint32_t code = (uint32_t(c & 0x1F) << 6) | (d & 0x3F);
            if (code >= 0x410 && code <= 0x42F) code += 0x20;
            else if (code >= 0x400 && code <= 0x40F) code += 0x50;
            out += char(0xC0 | (code >> 6));
            out += char(0x80 | (code & 0x3F));
            ++i;
            continue;
        }
        out += char(c);
    }
    return out;
}

bool SearchController::matches(const std::string& name, const std::string& search) {
    const std::string lowName = lowerCase(name), lowSearch = lowerCase(search);
    std::size_t start = 0;
    while (start <= lowSearch.size()) {
        const std::size_t space = lowSearch.find(' ', start);
        const std::size_t end = space == std::string::npos ? lowSearch.size() : space;
        if (end > start && lowName.find(lowSearch.substr(start, end - start)) == std::string::npos) return false;
        if (space == std::string::npos) break;
        start = space + 1;
    }
    return true;
}

void SearchController::updateSearch() {
    if (!subject_) return;
    const std::string key = subject_->SEARCH_KEY();
    std::vector<runtime::Json> found;
    for (const runtime::Json& record : subject_->searchableItems()) {
        const std::string name =
            record.is_object() && record.contains(key) && record[key].is_string() ? record[key].get<std::string>() : "";
        if (matches(name, searchText_)) found.push_back(record);
    }
    result_ = found;
    subject_->commitSearch(std::move(found));
}

void SearchController::destroy() {
    if (input_ && changeListener_) input_->removeEventListener(changeListener_);
    changeListener_ = 0;
    input_.reset();
    subject_ = nullptr;
}

}  // namespace game
