#pragma once

#include "screen/layers/StarlingDialog.h"
#include "core/localization/ILocalizedComponent.h"

namespace game {

// A dialog that sets its texts in `localizationUpdate`: once when it first
// joins the stage and again after every change of locale until it is destroyed.
class LocalizedStarlingDialog : public StarlingDialog, public ILocalizedComponent {
public:
    LocalizedStarlingDialog(const std::string& timelineName, bool closable = true);
    LocalizedStarlingDialog(std::shared_ptr<anim::MovieClip> movieClip, bool closable = true);
    ~LocalizedStarlingDialog() override;

    void localizationUpdate() override {}
    void destroy() override;

private:
    void listen();
    void stopListening();
    runtime::ListenerId stageListener_ = 0;
    bool registered_ = false;
};

// A plain GPU sprite with the same re-translation contract.
class LocalizedSprite : public display::Sprite, public ILocalizedComponent {
public:
    LocalizedSprite();
    ~LocalizedSprite() override;

    void localizationUpdate() override {}
    void dispose() override;

private:
    void stopListening();
    runtime::ListenerId stageListener_ = 0;
    bool registered_ = false;
};

}  // namespace game
