#include "anim/TimelineData.h"

namespace anim {

const TextFieldSettings* TimelineConfig::textField(int fieldId) const {
    for (const auto& t : textFields)
        if (t.id == fieldId) return &t;
    return nullptr;
}

const AnimationObject* TimelineConfig::object(int instanceId) const {
    for (const auto& o : objects)
        if (o.instanceId == instanceId) return &o;
    return nullptr;
}

const Sequence* TimelineConfig::sequence(const std::string& sequenceId) const {
    for (const auto& s : sequences)
        if (s.id == sequenceId) return &s;
    return nullptr;
}

bool AssetData::hasNoAtlas() const {
    for (const auto& a : atlases)
        if (a.isNoAtlas()) return true;
    return false;
}

const AtlasSource* AssetData::atlasOf(const std::string& region) const {
    for (const auto& a : atlases)
        if (a.regions.count(region)) return &a;
    return nullptr;
}

const TimelineConfig* AssetData::timeline(int timelineId) const {
    for (const auto& t : timelines)
        if (t.id == timelineId) return &t;
    return nullptr;
}

}  // namespace anim
