#include "core/Anim.h"

#include "core/Zip.h"

#include "anim/CompiledForm.h"
#include "anim/DescriptionParser.h"

#include <cmath>
#include <set>
#include <stdexcept>

namespace content {

using Json = nlohmann::ordered_json;

namespace {

// Numbers rounded to 1/1000 so the description does not depend on the last bits of
// a floating-point computation.
double tidy(double v) {
    double r = std::round(v * 1000.0) / 1000.0;
    return r == 0 ? 0.0 : r;
}

Json matrixJson(const Matrix& m) {
    return Json::array({tidy(m.a), tidy(m.b), tidy(m.c), tidy(m.d), tidy(m.tx), tidy(m.ty)});
}

}  // namespace

Matrix Matrix::rotated(double radians, double x, double y, double scale) {
    double cs = std::cos(radians) * scale, sn = std::sin(radians) * scale;
    return Matrix{cs, sn, -sn, cs, x, y};
}

Matrix Matrix::after(const Matrix& inner) const {
    return Matrix{a * inner.a + c * inner.b,   b * inner.a + d * inner.b,   a * inner.c + c * inner.d,
                  b * inner.c + d * inner.d,   a * inner.tx + c * inner.ty + tx, b * inner.tx + d * inner.ty + ty};
}

AnimTimeline::AnimTimeline(int id, std::string linkage, int frameCount)
    : id_(id), linkage_(std::move(linkage)), frameCount_(frameCount) {}

int AnimTimeline::texture(const std::string& region, const std::string& name, bool mask) {
    int instance = nextInstance_++;
    Json object = {{"instance", instance}, {"type", "texture"}, {"region", region}};
    if (mask) object["mask"] = true;
    objects_.push_back(object);
    if (!name.empty()) names_[std::to_string(instance)] = name;
    return instance;
}

int AnimTimeline::clip(const AnimTimeline& nested, const std::string& name) {
    int instance = nextInstance_++;
    objects_.push_back(Json{{"instance", instance}, {"type", "timeline"}, {"timeline", nested.id()}});
    if (!name.empty()) names_[std::to_string(instance)] = name;
    return instance;
}

int AnimTimeline::text(const std::string& name, const TextFieldSpec& spec) {
    int instance = nextInstance_++;
    int fieldId = static_cast<int>(textFields_.size());
    textFields_.push_back(Json{
        {"id", fieldId}, {"width", tidy(spec.width)}, {"height", tidy(spec.height)}, {"text", spec.text},
        {"wordWrap", spec.multiline}, {"multiline", spec.multiline}, {"embedFonts", true},
        {"format", {{"font", spec.font}, {"size", tidy(spec.size)}, {"color", spec.color}, {"bold", spec.bold},
                    {"align", spec.align}}}});
    objects_.push_back(Json{{"instance", instance}, {"type", "textField"}, {"textField", fieldId}});
    if (!name.empty()) names_[std::to_string(instance)] = name;
    return instance;
}

void AnimTimeline::frame(int number, std::vector<Place> places) {
    if (number < 1 || number > frameCount_) throw std::logic_error("frame out of range in " + linkage_);
    // An object shows once a frame: placed twice, the player draws it at its
    // last place only, so each copy of a picture needs an object of its own.
    std::set<int> placed;
    for (const Place& place : places)
        if (!placed.insert(place.instance).second)
            throw std::logic_error("object " + std::to_string(place.instance) + " placed twice in frame " +
                                   std::to_string(number) + " of " + linkage_);
    frames_[number] = std::move(places);
}

void AnimTimeline::action(int frame, int type, std::vector<std::string> params) {
    Json a = {{"type", type}};
    if (!params.empty()) a["params"] = params;
    actions_[frame].push_back(a);
}

void AnimTimeline::sequence(const std::string& id, int start, int end) {
    sequences_.push_back(Json{{"id", id}, {"start", start}, {"end", end}});
}

void AnimTimeline::bounds(double x, double y, double width, double height) {
    bounds_ = Json{{"x", tidy(x)}, {"y", tidy(y)}, {"width", tidy(width)}, {"height", tidy(height)}};
}

Json AnimTimeline::toJson() const {
    Json t = {{"id", id_}, {"linkage", linkage_}, {"frameCount", frameCount_}};
    if (!bounds_.is_null()) t["bounds"] = bounds_;
    t["objects"] = objects_;
    t["names"] = names_;
    Json frames = Json::array();
    std::map<int, bool> listed;
    for (const auto& [number, places] : frames_) listed[number] = true;
    for (const auto& [number, actions] : actions_) listed[number] = true;
    const std::vector<Place>* current = nullptr;
    for (const auto& [number, unused] : listed) {
        auto it = frames_.find(number);
        if (it != frames_.end()) current = &it->second;
        Json f = {{"frame", number}};
        Json instances = Json::array();
        if (current)
            for (const Place& p : *current) {
                Json i = {{"id", p.instance}};
                if (p.alpha != 1) i["alpha"] = tidy(p.alpha);
                i["matrix"] = matrixJson(p.matrix);
                if (p.mask) i["mask"] = p.mask;
                instances.push_back(i);
            }
        f["instances"] = instances;
        auto a = actions_.find(number);
        if (a != actions_.end()) f["actions"] = a->second;
        frames.push_back(f);
    }
    t["frames"] = frames;
    t["sequences"] = sequences_;
    t["textFields"] = textFields_;
    return t;
}

AnimArchive::AnimArchive(std::string assetId, double fps, double width, double height)
    : assetId_(std::move(assetId)), fps_(fps), width_(width), height_(height) {}

AnimTimeline& AnimArchive::timeline(const std::string& linkage, int frameCount) {
    timelines_.emplace_back(static_cast<int>(timelines_.size()), linkage, frameCount);
    return timelines_.back();
}

void AnimArchive::useAtlas(const AtlasFiles& atlas) { atlas_ = &atlas; }

void AnimArchive::addAtlas(const AtlasFiles& atlas, std::string name) {
    moreAtlases_.emplace_back(std::move(name), &atlas);
}

void AnimArchive::stretchable(const std::string& region, int x, int y, int width, int height) {
    grids_[region] = {x, y, width, height};
}

std::string AnimArchive::description() const {
    Json d = {{"version", 1},
              {"stage", {{"fps", fps_}, {"width", width_}, {"height", height_}}},
              {"scale", 1},
              {"contentScaleFactor", 1}};
    Json atlases = Json::array();
    if (atlas_) atlases.push_back(Json{{"id", "main"}, {"source", assetId_ + ".png"}, {"xml", assetId_ + ".xml"}});
    for (const auto& [name, atlas] : moreAtlases_)
        atlases.push_back(Json{{"id", name}, {"source", name + ".png"}, {"xml", name + ".xml"}});
    d["atlases"] = atlases;
    if (!grids_.empty()) {
        Json elements = Json::array();
        for (const auto& [region, g] : grids_)
            elements.push_back(
                Json{{"region", region}, {"scale9Grid", {{"x", g[0]}, {"y", g[1]}, {"width", g[2]}, {"height", g[3]}}}});
        d["elements"] = elements;
    }
    Json timelines = Json::array();
    for (const AnimTimeline& t : timelines_) timelines.push_back(t.toJson());
    d["timelines"] = timelines;
    // Compact: the player reads and parses every start-up archive's description
    // (the boot screen's before its first frame), and the indentation was more
    // than half of the text.
    return d.dump();
}

Bytes AnimArchive::build() const {
    // The player reads the description compiled: parsed, checked and joined
    // with its atlases' region lists here, so loading the archive parses no
    // JSON or XML. The images go beside it, stored.
    anim::AssetData data = anim::parseDescription(description(), assetId_);
    auto regions = [&data](const AtlasFiles& atlas, const std::string& id) {
        for (anim::AtlasSource& source : data.atlases)
            if (source.id == id) anim::parseRegionList(atlas.xml, source);
    };
    if (atlas_) regions(*atlas_, "main");
    for (const auto& [name, atlas] : moreAtlases_) regions(*atlas, name);
    ZipArchive zip;
    zip.add(assetId_ + anim::compiled::EXTENSION, anim::writeCompiledDescription(data));
    if (atlas_) zip.addStored(assetId_ + ".png", atlas_->png);
    for (const auto& [name, atlas] : moreAtlases_) zip.addStored(name + ".png", atlas->png);
    return zip.finish();
}

}  // namespace content
