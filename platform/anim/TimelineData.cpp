/*
 * Answers lookups in a decoded archive by walking its lists from the front, so the first match
 * wins when ids repeat, and makes readers for atlas images held in memory or left on disk. The
 * pointers the lookups return lead into those lists and hold only while the lists are neither
 * changed nor destroyed.
 */
#include "anim/TimelineData.h"

#include <exception>

#include "anim/ZipReader.h"
#include "runtime/Files.h"

namespace anim {

AtlasFile AtlasFile::inArchive(std::string archive, std::string entry, int width, int height) {
    AtlasFile file;
    file.archive_ = std::move(archive);
    file.entry_ = std::move(entry);
    file.width_ = width;
    file.height_ = height;
    return file;
}

AtlasFile::Source AtlasFile::source() const {
    // An empty archive path marks the held case. The closure takes its own share of the bytes, so
    // it still works once this AtlasFile is gone.
    if (archive_.empty()) {
        std::shared_ptr<const std::vector<uint8_t>> held = file_;
        return [held] { return held; };
    }
    // The archive is read, its entry taken and the rest let go at once.
    return [archive = archive_, entry = entry_]() -> std::shared_ptr<const std::vector<uint8_t>> {
        std::optional<std::vector<uint8_t>> bytes = runtime::Files::readFile(archive);
        if (!bytes) return nullptr;
        // ZipReader throws for a damaged archive and for a missing entry; both become null here,
        // like an archive that cannot be read.
        try {
            return std::make_shared<const std::vector<uint8_t>>(ZipReader(std::move(*bytes)).read(entry));
        } catch (const std::exception&) {
            return nullptr;
        }
    };
}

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
