#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "anim/TimelineData.h"

namespace anim {

// A description, region list or archive that breaks the format. The message
// says what and where (a field path such as "timelines[0].frames[3].alpha").
class FormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Parses an archive's JSON description (FORMAT.md) and checks everything that
// does not need the archive's other files: types, ranges, references between
// timelines, objects, text fields and frame instances. Throws FormatError.
AssetData parseDescription(std::string_view json, const std::string& assetId);

// Parses a texture-atlas region list into `atlas.regions`. Throws FormatError.
void parseRegionList(std::string_view xml, AtlasSource& atlas);

}  // namespace anim
