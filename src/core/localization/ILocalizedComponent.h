#pragma once

namespace game {

// A component that refreshes its texts after every change of locale. It
// registers with `Localization::addListener` and must remove itself before it
// is destroyed.
class ILocalizedComponent {
public:
    virtual ~ILocalizedComponent() = default;
    virtual void localizationUpdate() = 0;
};

}  // namespace game
