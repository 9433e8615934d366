#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Plain data of a decoded animation archive (see FORMAT.md beside this file).

namespace anim {

// A 2D affine matrix: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct Matrix {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    // This matrix followed by `next` (first this, then next).
    Matrix then(const Matrix& next) const {
        return {a * next.a + b * next.c, a * next.b + b * next.d,
                c * next.a + d * next.c, c * next.b + d * next.d,
                tx * next.a + ty * next.c + next.tx, tx * next.b + ty * next.d + next.ty};
    }
    bool operator==(const Matrix&) const = default;
};

struct Rect {
    double x = 0, y = 0, width = 0, height = 0;
    bool operator==(const Rect&) const = default;
};

struct Size {
    double width = 0, height = 0;
    bool operator==(const Size&) const = default;
};

struct StageSettings {
    double fps = 0;
    double width = 0;
    double height = 0;
};

enum class FilterType { Blur, Glow, DropShadow, ColorMatrix };

// One filter of a frame instance. Fields a type does not use keep their defaults.
struct FilterEntry {
    FilterType type = FilterType::Blur;
    double blurX = 0, blurY = 0;
    uint32_t color = 0;
    double alpha = 1;
    double strength = 1;
    bool inner = false, knockout = false, hideObject = false;
    double angle = 45, distance = 4;
    std::array<double, 20> matrix{1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0};
    bool operator==(const FilterEntry&) const = default;
};

// The filters of one instance in one frame; shared so frames that repeat a
// state share one object and a part can compare settings by identity.
using FilterSettings = std::shared_ptr<const std::vector<FilterEntry>>;

struct FrameInstance {
    int id = 0;
    double alpha = 1;
    Matrix matrix;
    std::optional<int> maskId;
    FilterSettings filters;  // null: no filters
};

enum class ActionType { Stop = 0, Play = 1, GotoAndStop = 2, GotoAndPlay = 3, DispatchEvent = 4 };

struct FrameAction {
    ActionType type = ActionType::Stop;
    std::vector<std::string> params;
};

struct Frame {
    std::vector<FrameInstance> instances;
    std::vector<FrameAction> actions;
};

struct Sequence {
    std::string id;
    int startFrame = 1;  // from 1, inclusive
    int endFrame = 1;    // from 1, inclusive
    bool operator==(const Sequence&) const = default;
};

struct TextFormatSettings {
    std::string font;
    double size = 12;
    uint32_t color = 0;
    bool bold = false, italic = false, underline = false;
    std::string url, target;
    std::string align = "left";
    double leftMargin = 0, rightMargin = 0, indent = 0, leading = 0;
};

struct TextFieldSettings {
    int id = 0;
    double width = 0, height = 0;
    std::string text;
    std::string restrict;
    int maxChars = 0;
    bool editable = false, selectable = false, displayAsPassword = false;
    bool wordWrap = false, multiline = false, embedFonts = false;
    double pivotX = 0, pivotY = 0;
    TextFormatSettings format;
};

enum class ObjectType { Texture, TextField, Timeline };

struct AnimationObject {
    int instanceId = 0;
    ObjectType type = ObjectType::Texture;
    std::string region;    // Texture
    int textFieldId = 0;   // TextField
    int timelineId = 0;    // Timeline
    bool mask = false;
    std::optional<Size> maxSize;
};

// Everything a clip reads of one timeline.
struct TimelineConfig {
    int id = 0;
    std::string linkage;
    int frameCount = 1;
    std::optional<Rect> bounds;
    std::vector<AnimationObject> objects;
    std::map<int, std::string> names;  // instance id -> part name
    std::vector<Frame> frames;         // index 0 is frame 1; size() == frameCount
    std::vector<Sequence> sequences;
    std::vector<TextFieldSettings> textFields;

    const TextFieldSettings* textField(int id) const;
    const AnimationObject* object(int instanceId) const;
    // The first sequence of that id, or null.
    const Sequence* sequence(const std::string& id) const;
};

// One region of an atlas image, as its region list gives it.
struct AtlasRegion {
    std::string name;
    Rect region;
    std::optional<Rect> frame;  // trimmed regions: where the region sits in its untrimmed frame
    bool rotated = false;
};

// An atlas's PNG file, held once: the textures made from it share it until
// their first upload instead of each taking a copy. Or, for an archive
// converted from a file on disk, not held at all: the file is read from the
// archive there whenever a texture needs its pixels (its picture's size,
// from its header, is known beforehand).
class AtlasFile {
public:
    using Source = std::function<std::shared_ptr<const std::vector<uint8_t>>()>;

    AtlasFile() = default;
    AtlasFile(std::vector<uint8_t> bytes) : file_(std::make_shared<const std::vector<uint8_t>>(std::move(bytes))) {}
    // The entry `entry` of the archive at `archive`, of `width` x `height` pixels.
    static AtlasFile inArchive(std::string archive, std::string entry, int width, int height);

    // The bytes held (none for a file in an archive on disk).
    const std::vector<uint8_t>& bytes() const {
        static const std::vector<uint8_t> none;
        return file_ ? *file_ : none;
    }
    operator const std::vector<uint8_t>&() const { return bytes(); }
    // No picture at all: neither bytes nor a file on disk.
    bool empty() const { return bytes().empty() && archive_.empty(); }
    std::size_t size() const { return bytes().size(); }
    const std::shared_ptr<const std::vector<uint8_t>>& shared() const { return file_; }
    friend bool operator==(const AtlasFile& a, const std::vector<uint8_t>& b) { return a.bytes() == b; }

    bool onDisk() const { return !archive_.empty(); }
    int width() const { return width_; }
    int height() const { return height_; }
    // Reads the file: its bytes when held, else from the archive on disk
    // (null when it cannot be read there any more).
    Source source() const;

private:
    std::shared_ptr<const std::vector<uint8_t>> file_;
    std::string archive_, entry_;
    int width_ = 0, height_ = 0;
};

struct AtlasSource {
    std::string id;
    std::string source;  // image path inside the archive, or "no_atlas"
    std::string xml;
    AtlasFile image;  // the PNG bytes; empty for "no_atlas"
    std::map<std::string, AtlasRegion> regions;

    bool isNoAtlas() const { return source == "no_atlas"; }
};

struct RegionElement {
    std::string region;
    Matrix pivot;
    std::optional<Rect> scale9Grid;
};

inline constexpr const char* NO_ATLAS = "no_atlas";

// The whole description of one archive.
struct AssetData {
    std::string assetId;
    int version = 1;
    std::optional<StageSettings> stage;
    double scale = 1;
    double contentScaleFactor = 1;
    std::vector<AtlasSource> atlases;
    std::map<std::string, RegionElement> elements;
    std::vector<TimelineConfig> timelines;

    bool hasNoAtlas() const;
    // The atlas holding `region`, or null.
    const AtlasSource* atlasOf(const std::string& region) const;
    const TimelineConfig* timeline(int id) const;
};

}  // namespace anim
