#pragma once

#include <string>

namespace game {

// What a comics tells its owner: it opened, a page after the first began (its
// number, the first page being 1), or the next button was pressed on the last page.
struct ComicsAction {
    static constexpr const char* OPENED = "comicsOpened";
    static constexpr const char* GO_TO_FRAME = "goToFrame";
    static constexpr const char* CLOSED = "closed";

    std::string type;
    int frameNum = 0;
};

}  // namespace game
