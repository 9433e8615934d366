#pragma once

#include "common/resources/IRMLoader.h"

namespace game {

// Decodes PNG images into bitmaps. Other decodable kinds (vector movies, GIF
// images) have no decoder in this build and fail their file, so a resource
// never counts as loaded with content it cannot use.
class ResourceDecoder : public IContentDecoder {
public:
    void decode(const std::string& path, const std::shared_ptr<runtime::Bytes>& bytes, Decoded decoded,
                Failed failed) override;
};

}  // namespace game
