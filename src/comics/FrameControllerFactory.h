#pragma once

#include <memory>

#include "comics/IFrameController.h"

namespace game {

// An overlay page's controller for a page with an overlay section, a plain one otherwise.
class FrameControllerFactory {
public:
    static std::unique_ptr<IFrameController> create(const FrameConfig& frameConfig,
                                                    const IFrameConfigProvider& frameConfigProvider);
};

}  // namespace game
