#pragma once

#include <memory>
#include <string>

#include "anim/MovieClip.h"
#include "runtime/Json.h"
#include "ui/ImageLoader.h"
#include "ui/List.h"

namespace anim {
class ClipTextField;
}

namespace game {

// One row of a friend selector: the friend's photo, the name shortened to the
// first name and the initial of the second and cut with "…" when it still
// does not fit, and the tick that shows whether the row is picked. Rows near
// the top load their photo at once; rows further down load it once the list
// has come to rest (`loadPhoto`), so a long list fetches only what is seen.
class PlayerSelectorSlotView : public ui::ItemRenderer {
public:
    static constexpr int IMAGE_FORCE_LOADING = 70;
    static constexpr const char* CLIP_NAME = "PlayerSelectorSlot";
    static constexpr float PHOTO_SIZE = 42;
    // Names from outside are cut to this many characters before they are fitted.
    static constexpr std::size_t MAX_NAME_CHARS = 64;

    PlayerSelectorSlotView();
    ~PlayerSelectorSlotView() override;

    // Starts loading the remembered photo (none: nothing happens).
    void loadPhoto();
    const std::string& photoURL() const { return photoURL_; }
    // The name as the row shows it.
    std::string shownName() const;
    bool tickShown() const;
    ui::ImageLoader* photo() const { return photo_.get(); }
    anim::MovieClip* clip() const { return clip_.get(); }

    // `text` cut, character by character, and ended with "…" until `fits`
    // says it fits (the whole text when it fits at once).
    template <class Fits>
    static std::string cutToFit(const std::string& text, Fits fits);

protected:
    void commitData() override;
    void selectionChanged() override;

private:
    std::shared_ptr<anim::MovieClip> clip_;
    anim::ClipTextField* name_ = nullptr;
    std::shared_ptr<ui::ImageLoader> photo_;
    std::string photoURL_;
    bool hadRecord_ = false;
};

template <class Fits>
std::string PlayerSelectorSlotView::cutToFit(const std::string& text, Fits fits) {
    if (fits(text)) return text;
    std::string kept = text;
    while (!kept.empty()) {
        // Drop one UTF-8 character from the end, and the blanks before it.
        std::size_t at = kept.size() - 1;
        while (at > 0 && (static_cast<unsigned char>(kept[at]) & 0xC0) == 0x80) --at;
        kept.erase(at);
        while (!kept.empty() && kept.back() == ' ') kept.pop_back();
        const std::string cut = kept + "\u2026";
        if (fits(cut)) return cut;
    }
    return "\u2026";
}

}  // namespace game
