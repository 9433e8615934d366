/*
 * Turns an AssetData into a byte form and back. Writer and Reader handle the primitives,
 * little-endian and with lengths ahead of texts and lists. The bytes carry no field names, so the
 * functions built on the two must go through the fields in exactly the same order. Reading expects
 * possible damage and answers it with a FormatError, checking values before they serve as index,
 * size or enum. Writing ends with a full read of its own result, and the links between timelines
 * are checked last, once the timelines are known.
 */
#include "anim/CompiledForm.h"

#include <cmath>
#include <cstring>
#include <map>
#include <set>

#include "anim/DescriptionParser.h"

namespace anim {
namespace {

using namespace compiled;

constexpr char kMagic[4] = {'V', 'K', 'A', 'N'};

// Frame kinds: a frame listing its own instances, or one showing the same
// instances as the frame before it (its actions are its own either way).
constexpr uint8_t kOwnInstances = 0;
// Both values are stored in the files, so renumbering them would make existing files read wrongly.
constexpr uint8_t kSameInstances = 1;

// --- writing -----------------------------------------------------------------

class Writer {
public:
    void u8(uint8_t v) { out_.push_back(v); }
    void flag(bool v) { u8(v ? 1 : 0); }
    // Lowest byte first whatever the machine: 0x01020304 goes out as 04 03 02 01.
    void u32(uint32_t v) {
        for (int i = 0; i < 4; ++i) out_.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
    void i32(int v) { u32(static_cast<uint32_t>(v)); }
    // Stores the bit pattern, so a value comes back exactly. NaN and infinity can be written here
    // but are refused by Reader::f64.
    void f64(double v) {
        uint64_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        for (int i = 0; i < 8; ++i) out_.push_back(static_cast<uint8_t>(bits >> (8 * i)));
    }
    // The limit is tested on the full size before the cast, which would otherwise cut a huge count
    // down to a small one.
    void count(std::size_t n, uint64_t max, const char* what) {
        if (n > max) throw FormatError(std::string("too many ") + what + " for the compiled form");
        u32(static_cast<uint32_t>(n));
    }
    void text(const std::string& s) {
        if (s.size() > MAX_TEXT_BYTES) throw FormatError("a text too long for the compiled form");
        u32(static_cast<uint32_t>(s.size()));
        out_.insert(out_.end(), s.begin(), s.end());
    }
    void rect(const Rect& r) {
        f64(r.x), f64(r.y), f64(r.width), f64(r.height);
    }
    void matrix(const Matrix& m) {
        f64(m.a), f64(m.b), f64(m.c), f64(m.d), f64(m.tx), f64(m.ty);
    }
    void raw(const char* bytes, std::size_t n) { out_.insert(out_.end(), bytes, bytes + n); }
    std::vector<uint8_t> take() { return std::move(out_); }

private:
    std::vector<uint8_t> out_;
};

// Order counts, numbers must match exactly and filter lists are compared by pointer. Two frames
// with equal but separate lists are therefore written out in full, which costs space but loses
// nothing.
bool sameInstances(const std::vector<FrameInstance>& a, const std::vector<FrameInstance>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].id != b[i].id || a[i].alpha != b[i].alpha || !(a[i].matrix == b[i].matrix) ||
            a[i].maskId != b[i].maskId || a[i].filters != b[i].filters)
            return false;
    return true;
}

// The fields before the matrix take 56 bytes; 20 doubles after them make the 216 given as the
// least size of a filter when the lists are read.
void writeFilter(Writer& w, const FilterEntry& f) {
    w.u8(static_cast<uint8_t>(f.type));
    w.f64(f.blurX), w.f64(f.blurY);
    w.u32(f.color);
    w.f64(f.alpha), w.f64(f.strength);
    w.flag(f.inner), w.flag(f.knockout), w.flag(f.hideObject);
    w.f64(f.angle), w.f64(f.distance);
    for (double v : f.matrix) w.f64(v);
}

// readTextField takes these in the same order; a field added here has to be added there and
// FORMAT_VERSION raised, or older files would be misread.
void writeTextField(Writer& w, const TextFieldSettings& t) {
    w.i32(t.id);
    w.f64(t.width), w.f64(t.height);
    w.text(t.text), w.text(t.restrict);
    w.i32(t.maxChars);
    for (bool b : {t.editable, t.selectable, t.displayAsPassword, t.wordWrap, t.multiline, t.embedFonts}) w.flag(b);
    w.f64(t.pivotX), w.f64(t.pivotY);
    const TextFormatSettings& f = t.format;
    w.text(f.font);
    w.f64(f.size);
    w.u32(f.color);
    w.flag(f.bold), w.flag(f.italic), w.flag(f.underline);
    w.text(f.url), w.text(f.target), w.text(f.align);
    w.f64(f.leftMargin), w.f64(f.rightMargin), w.f64(f.indent), w.f64(f.leading);
}

// --- reading -----------------------------------------------------------------

class Reader {
public:
    // Keeps a pointer into the vector, which must outlive the reader and stay unchanged.
    explicit Reader(const std::vector<uint8_t>& bytes) : data_(bytes.data()), size_(bytes.size()) {}

    [[noreturn]] void cut() const {
        throw FormatError("the compiled description is cut short (at byte " + std::to_string(pos_) + ")");
    }
    // The position is where reading stands now, which is past a value just read: a wrong flag at
    // byte 10 is reported at byte 11.
    [[noreturn]] void bad(const std::string& what) const {
        throw FormatError("the compiled description is damaged (at byte " + std::to_string(pos_) + "): " + what);
    }
    // pos_ never passes size_, so the subtraction cannot wrap, while pos_ + n could overflow for a
    // large n.
    void need(std::size_t n) const {
        if (size_ - pos_ < n) cut();
    }
    std::size_t left() const { return size_ - pos_; }
    bool atEnd() const { return pos_ == size_; }

    uint8_t u8() {
        need(1);
        return data_[pos_++];
    }
    bool flag() {
        uint8_t v = u8();
        if (v > 1) bad("a flag of " + std::to_string(v));
        return v == 1;
    }
    uint32_t u32() {
        need(4);
        uint32_t v = 0;
        // Widened before the shift: a plain uint8_t becomes int, and a high byte shifted by 24
        // could overflow it.
        for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(data_[pos_ + i]) << (8 * i);
        pos_ += 4;
        return v;
    }
    int i32() { return static_cast<int>(u32()); }
    double f64() {
        need(8);
        uint64_t bits = 0;
        for (int i = 0; i < 8; ++i) bits |= static_cast<uint64_t>(data_[pos_ + i]) << (8 * i);
        pos_ += 8;
        double v;
        std::memcpy(&v, &bits, sizeof v);
        // Checked in this one place, so the code that uses the numbers can count on finite ones.
        if (!std::isfinite(v)) bad("a number that is not finite");
        return v;
    }
    // A count of entries of at least `minBytes` each: no more than the bytes
    // left can hold, nor than `max`.
    std::size_t count(std::size_t minBytes, uint64_t max, const char* what) {
        // With minBytes 38 and 500 bytes left, a count of 14 is refused at once, as 14 times 38 is
        // 532. minBytes may lie below an entry's true least size but not above it, or valid files
        // would be refused. The product is taken in 64 bits so that it does not wrap.
        uint32_t n = u32();
        if (n > max) bad(std::string("too many ") + what + " (" + std::to_string(n) + ")");
        if (static_cast<uint64_t>(n) * minBytes > left()) cut();
        return n;
    }
    std::string text() {
        uint32_t n = u32();
        // Limit and bytes left are checked before the string is made, so a damaged length cannot
        // ask for a huge allocation.
        if (n > MAX_TEXT_BYTES) bad("a text of " + std::to_string(n) + " bytes");
        need(n);
        std::string s(reinterpret_cast<const char*>(data_ + pos_), n);
        pos_ += n;
        return s;
    }
    Rect rect() {
        Rect r;
        // Commas here run left to right, which the order of the stored fields needs; as arguments
        // of one call the reads could happen in another order.
        r.x = f64(), r.y = f64(), r.width = f64(), r.height = f64();
        return r;
    }
    Matrix matrix() {
        Matrix m;
        m.a = f64(), m.b = f64(), m.c = f64(), m.d = f64(), m.tx = f64(), m.ty = f64();
        return m;
    }
    // Answers false without moving when the bytes differ or are too few, so the caller can tell a
    // foreign file from a damaged one.
    bool magic() {
        if (left() < sizeof kMagic || std::memcmp(data_ + pos_, kMagic, sizeof kMagic) != 0) return false;
        pos_ += sizeof kMagic;
        return true;
    }

private:
    const uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

FilterEntry readFilter(Reader& r) {
    FilterEntry f;
    uint8_t type = r.u8();
    if (type > static_cast<uint8_t>(FilterType::ColorMatrix)) r.bad("filter type " + std::to_string(type));
    f.type = static_cast<FilterType>(type);
    f.blurX = r.f64(), f.blurY = r.f64();
    if (f.blurX < 0 || f.blurY < 0) r.bad("a negative blur");
    f.color = r.u32();
    f.alpha = r.f64(), f.strength = r.f64();
    f.inner = r.flag(), f.knockout = r.flag(), f.hideObject = r.flag();
    f.angle = r.f64(), f.distance = r.f64();
    for (double& v : f.matrix) v = r.f64();
    return f;
}

TextFieldSettings readTextField(Reader& r) {
    TextFieldSettings t;
    t.id = r.i32();
    t.width = r.f64(), t.height = r.f64();
    t.text = r.text(), t.restrict = r.text();
    t.maxChars = r.i32();
    if (t.maxChars < 0) r.bad("a negative maxChars");
    for (bool* b : {&t.editable, &t.selectable, &t.displayAsPassword, &t.wordWrap, &t.multiline, &t.embedFonts})
        *b = r.flag();
    t.pivotX = r.f64(), t.pivotY = r.f64();
    TextFormatSettings& f = t.format;
    f.font = r.text();
    f.size = r.f64();
    f.color = r.u32();
    f.bold = r.flag(), f.italic = r.flag(), f.underline = r.flag();
    f.url = r.text(), f.target = r.text(), f.align = r.text();
    if (f.align != "left" && f.align != "center" && f.align != "right" && f.align != "justify")
        r.bad("text alignment \"" + f.align + "\"");
    f.leftMargin = r.f64(), f.rightMargin = r.f64(), f.indent = r.f64(), f.leading = r.f64();
    return t;
}

// Reads one timeline in an order where lists can be checked against those before them: objects
// against text fields, frame instances against objects, masks and filter lists. instancesLeft is
// shared by the timelines of a description and lowered here.
TimelineConfig readTimeline(Reader& r, const std::vector<FilterSettings>& filters, uint64_t& instancesLeft) {
    TimelineConfig t;
    t.id = r.i32();
    const std::string where = "timeline " + std::to_string(t.id);
    t.linkage = r.text();
    t.frameCount = r.i32();
    // Bounds the resize of frames further down, which happens before any frame is read.
    if (t.frameCount < 1 || t.frameCount > MAX_FRAMES) r.bad(where + ": frameCount " + std::to_string(t.frameCount));
    if (r.flag()) t.bounds = r.rect();

    // Text fields first: objects refer to them.
    std::set<int> fieldIds;
    for (std::size_t i = 0, n = r.count(100, MAX_FRAME_INSTANCES, "text fields"); i < n; ++i) {
        t.textFields.push_back(readTextField(r));
        if (!fieldIds.insert(t.textFields.back().id).second) r.bad(where + ": repeated text field id");
    }
    std::set<int> instanceIds;
    for (std::size_t i = 0, n = r.count(15, MAX_FRAME_INSTANCES, "objects"); i < n; ++i) {
        AnimationObject o;
        o.instanceId = r.i32();
        uint8_t type = r.u8();
        if (type > static_cast<uint8_t>(ObjectType::Timeline)) r.bad(where + ": object type " + std::to_string(type));
        o.type = static_cast<ObjectType>(type);
        o.region = r.text();
        o.textFieldId = r.i32();
        // The nested timeline may come later in the file, so its id is checked by checkNesting and
        // not here.
        o.timelineId = r.i32();
        o.mask = r.flag();
        if (r.flag()) {
            Size s;
            s.width = r.f64(), s.height = r.f64();
            o.maxSize = s;
        }
        if (!instanceIds.insert(o.instanceId).second) r.bad(where + ": repeated instance id");
        if (o.type == ObjectType::TextField && !fieldIds.count(o.textFieldId))
            r.bad(where + ": no text field " + std::to_string(o.textFieldId));
        t.objects.push_back(std::move(o));
    }
    // Ids are not matched with the objects; a second name for the same id replaces the first.
    for (std::size_t i = 0, n = r.count(8, MAX_FRAME_INSTANCES, "names"); i < n; ++i) {
        int id = r.i32();
        t.names[id] = r.text();
    }

    t.frames.resize(static_cast<std::size_t>(t.frameCount));
    for (int f = 0; f < t.frameCount; ++f) {
        Frame& frame = t.frames[f];
        uint8_t kind = r.u8();
        if (kind == kSameInstances) {
            if (f == 0) r.bad(where + ": the first frame repeats none");
            // The frame before is already expanded, so a run of repeats copies along: own, same,
            // same gives three full lists.
            frame.instances = t.frames[f - 1].instances;
        } else if (kind == kOwnInstances) {
            for (std::size_t i = 0, n = r.count(61, MAX_FRAME_INSTANCES, "frame instances"); i < n; ++i) {
                FrameInstance fi;
                fi.id = r.i32();
                if (!instanceIds.count(fi.id)) r.bad(where + ": no object has instance " + std::to_string(fi.id));
                fi.alpha = r.f64();
                fi.matrix = r.matrix();
                if (r.flag()) {
                    fi.maskId = r.i32();
                    // Finding the object is not enough, it must also be marked as a mask; the
                    // objects have been read by now.
                    const AnimationObject* mo = t.object(*fi.maskId);
                    if (!mo || !mo->mask) r.bad(where + ": Unable to find mask with ID " + std::to_string(*fi.maskId));
                }
                // Numbered from 1, with 0 for no filters: 2 means filters[1].
                uint32_t filter = r.u32();
                if (filter > filters.size()) r.bad(where + ": filter list " + std::to_string(filter));
                if (filter > 0) fi.filters = filters[filter - 1];
                frame.instances.push_back(std::move(fi));
            }
        } else {
            r.bad(where + ": frame kind " + std::to_string(kind));
        }
        // Repeats count in full, since a few bytes in the file grow into a whole copied list: 1000
        // instances shown in 500 frames use up 500000.
        if (frame.instances.size() > instancesLeft) r.bad("too many frame instances");
        instancesLeft -= frame.instances.size();
        for (std::size_t i = 0, n = r.count(5, MAX_FRAME_INSTANCES, "actions"); i < n; ++i) {
            FrameAction a;
            uint8_t type = r.u8();
            if (type > static_cast<uint8_t>(ActionType::DispatchEvent)) r.bad(where + ": action " + std::to_string(type));
            a.type = static_cast<ActionType>(type);
            for (std::size_t k = 0, m = r.count(4, MAX_FRAME_INSTANCES, "action parameters"); k < m; ++k)
                a.params.push_back(r.text());
            if (a.type != ActionType::Stop && a.type != ActionType::Play && a.params.empty())
                r.bad(where + ": an action without its first parameter");
            frame.actions.push_back(std::move(a));
        }
        // Mask instances used by a frame are drawn in that frame as well.
        for (const auto& fi : frame.instances) {
            if (!fi.maskId) continue;
            bool found = false;
            for (const auto& other : frame.instances) found = found || other.id == *fi.maskId;
            if (!found)
                r.bad(where + ": frame " + std::to_string(f + 1) + " uses mask " + std::to_string(*fi.maskId) +
                      " without an instance of it");
        }
    }
    for (std::size_t i = 0, n = r.count(12, MAX_FRAME_INSTANCES, "sequences"); i < n; ++i) {
        Sequence s;
        s.id = r.text();
        s.startFrame = r.i32();
        s.endFrame = r.i32();
        // Frames count from 1 and the end is included: of 10 frames, 1 to 10 and 5 to 5 pass, 0 to
        // 5 and 8 to 11 do not.
        if (s.startFrame < 1 || s.endFrame < s.startFrame || s.endFrame > t.frameCount)
            r.bad(where + ": sequence \"" + s.id + "\" outside its frames");
        t.sequences.push_back(std::move(s));
    }
    return t;
}

// Nested timelines exist, contain themselves nowhere and nest no deeper than
// the limit; an explicit stack, so a deep chain cannot exhaust the real one.
void checkNesting(const AssetData& a) {
    std::map<int, const TimelineConfig*> byId;
    for (const auto& t : a.timelines) byId[t.id] = &t;
    // Missing targets are ruled out first, so the byId lookup in the walk below finds an entry and
    // does not insert a null one.
    for (const auto& t : a.timelines)
        for (const auto& o : t.objects)
            if (o.type == ObjectType::Timeline && !byId.count(o.timelineId))
                throw FormatError("the compiled description is damaged: timeline " + std::to_string(t.id) +
                                  " nests the missing timeline " + std::to_string(o.timelineId));
    // The depth of the deepest chain below each timeline, once known.
    std::map<int, int> depth;
    // The ids now on the stack. Meeting one of them again means a loop, as with A in B in A;
    // meeting a finished timeline is fine, since several may nest the same one.
    std::set<int> onPath;
    struct Step {
        const TimelineConfig* timeline;
        std::size_t next;
    };
    for (const auto& root : a.timelines) {
        if (depth.count(root.id)) continue;
        std::vector<Step> stack{{&root, 0}};
        onPath.insert(root.id);
        while (!stack.empty()) {
            Step& s = stack.back();
            if (static_cast<int>(stack.size()) > MAX_NESTING)
                throw FormatError("the compiled description nests timelines deeper than " + std::to_string(MAX_NESTING));
            if (s.next < s.timeline->objects.size()) {
                // next moves on before the descent, so on return the walk goes on with the
                // following object.
                const AnimationObject& o = s.timeline->objects[s.next++];
                if (o.type != ObjectType::Timeline) continue;
                if (onPath.count(o.timelineId))
                    throw FormatError("the compiled description is damaged: timeline " + std::to_string(o.timelineId) +
                                      " contains itself");
                if (depth.count(o.timelineId)) {
                    // A measured timeline is not walked again, so its known depth is added
                    // instead: with 5 on the stack and a depth of 4, the chain is 9 long.
                    if (static_cast<int>(stack.size()) + depth[o.timelineId] > MAX_NESTING)
                        throw FormatError("the compiled description nests timelines deeper than " +
                                          std::to_string(MAX_NESTING));
                    continue;
                }
                const TimelineConfig* nested = byId[o.timelineId];
                onPath.insert(nested->id);
                // This may move the stack's storage and leave s dangling, hence the continue right
                // after it.
                stack.push_back({nested, 0});
                continue;
            }
            // By now each nested timeline has its depth. If A nests B and B nests C, C gets 1, B 2
            // and A 3.
            int below = 1;
            for (const auto& o : s.timeline->objects)
                if (o.type == ObjectType::Timeline) below = std::max(below, 1 + depth[o.timelineId]);
            depth[s.timeline->id] = below;
            // Has to come before pop_back, which destroys what s refers to.
            onPath.erase(s.timeline->id);
            stack.pop_back();
        }
    }
}

}  // namespace

// Writes header, atlases, elements, filter lists and timelines in the order
// readCompiledDescription expects. The asset id and the atlas images are not part of the form.
// Throws FormatError when a limit is passed or when the closing read refuses the result, for
// instance for a repeated id or a number that is not finite.
std::vector<uint8_t> writeCompiledDescription(const AssetData& a) {
    Writer w;
    w.raw(kMagic, sizeof kMagic);
    w.u32(FORMAT_VERSION);
    w.i32(a.version);
    w.flag(a.stage.has_value());
    if (a.stage) w.f64(a.stage->fps), w.f64(a.stage->width), w.f64(a.stage->height);
    w.f64(a.scale), w.f64(a.contentScaleFactor);

    w.count(a.atlases.size(), MAX_TIMELINES, "atlases");
    for (const auto& atlas : a.atlases) {
        w.text(atlas.id), w.text(atlas.source), w.text(atlas.xml);
        w.count(atlas.regions.size(), MAX_FRAME_INSTANCES, "regions");
        // The map's key is written as the name, and the reader fills region.name from it.
        for (const auto& [name, region] : atlas.regions) {
            w.text(name);
            w.rect(region.region);
            w.flag(region.frame.has_value());
            if (region.frame) w.rect(*region.frame);
            w.flag(region.rotated);
        }
    }
    w.count(a.elements.size(), MAX_FRAME_INSTANCES, "elements");
    for (const auto& [region, element] : a.elements) {
        w.text(region);
        w.matrix(element.pivot);
        w.flag(element.scale9Grid.has_value());
        if (element.scale9Grid) w.rect(*element.scale9Grid);
    }

    // Filter lists once each; frames that share one (a repeated state) keep sharing it.
    std::map<const std::vector<FilterEntry>*, uint32_t> filterIndex;
    std::vector<const std::vector<FilterEntry>*> filterLists;
    // emplace succeeds for a list not met before, whose number is its place in filterLists plus 1.
    // Frames with lists X, Y, X give X 1 and Y 2, and two lists are written.
    for (const auto& t : a.timelines)
        for (const auto& frame : t.frames)
            for (const auto& fi : frame.instances)
                if (fi.filters && filterIndex.emplace(fi.filters.get(), filterLists.size() + 1).second)
                    filterLists.push_back(fi.filters.get());
    w.count(filterLists.size(), MAX_FRAME_INSTANCES, "filter lists");
    for (const auto* list : filterLists) {
        w.count(list->size(), MAX_FRAME_INSTANCES, "filters");
        for (const auto& f : *list) writeFilter(w, f);
    }

    w.count(a.timelines.size(), MAX_TIMELINES, "timelines");
    for (const auto& t : a.timelines) {
        // The reader takes exactly frameCount frames, so the number must agree with the list or it
        // would lose its place.
        if (t.frameCount < 1 || t.frameCount > MAX_FRAMES || t.frames.size() != static_cast<std::size_t>(t.frameCount))
            throw FormatError("timeline " + std::to_string(t.id) + " has frames the compiled form cannot hold");
        w.i32(t.id);
        w.text(t.linkage);
        w.i32(t.frameCount);
        w.flag(t.bounds.has_value());
        if (t.bounds) w.rect(*t.bounds);
        w.count(t.textFields.size(), MAX_FRAME_INSTANCES, "text fields");
        for (const auto& tf : t.textFields) writeTextField(w, tf);
        w.count(t.objects.size(), MAX_FRAME_INSTANCES, "objects");
        for (const auto& o : t.objects) {
            w.i32(o.instanceId);
            w.u8(static_cast<uint8_t>(o.type));
            w.text(o.region);
            w.i32(o.textFieldId), w.i32(o.timelineId);
            w.flag(o.mask);
            w.flag(o.maxSize.has_value());
            if (o.maxSize) w.f64(o.maxSize->width), w.f64(o.maxSize->height);
        }
        w.count(t.names.size(), MAX_FRAME_INSTANCES, "names");
        for (const auto& [id, name] : t.names) w.i32(id), w.text(name);
        for (std::size_t f = 0; f < t.frames.size(); ++f) {
            const Frame& frame = t.frames[f];
            // The first frame has none before it and always lists its own instances; the reader
            // refuses a repeat there.
            if (f > 0 && sameInstances(frame.instances, t.frames[f - 1].instances)) {
                w.u8(kSameInstances);
            } else {
                w.u8(kOwnInstances);
                w.count(frame.instances.size(), MAX_FRAME_INSTANCES, "frame instances");
                for (const auto& fi : frame.instances) {
                    w.i32(fi.id);
                    w.f64(fi.alpha);
                    w.matrix(fi.matrix);
                    w.flag(fi.maskId.has_value());
                    if (fi.maskId) w.i32(*fi.maskId);
                    // at finds the list because the pass above has numbered those of the same
                    // frames.
                    w.u32(fi.filters ? filterIndex.at(fi.filters.get()) : 0);
                }
            }
            w.count(frame.actions.size(), MAX_FRAME_INSTANCES, "actions");
            for (const auto& action : frame.actions) {
                w.u8(static_cast<uint8_t>(action.type));
                w.count(action.params.size(), MAX_FRAME_INSTANCES, "action parameters");
                for (const auto& p : action.params) w.text(p);
            }
        }
        w.count(t.sequences.size(), MAX_FRAME_INSTANCES, "sequences");
        for (const auto& s : t.sequences) w.text(s.id), w.i32(s.startFrame), w.i32(s.endFrame);
    }
    std::vector<uint8_t> bytes = w.take();
    // What cannot be read back is not written.
    (void)readCompiledDescription(bytes, a.assetId);
    return bytes;
}

AssetData readCompiledDescription(const std::vector<uint8_t>& bytes, const std::string& assetId) {
    Reader r(bytes);
    if (!r.magic()) throw FormatError("not a compiled description");
    uint32_t format = r.u32();
    if (format != FORMAT_VERSION)
        throw FormatError("a compiled description of version " + std::to_string(format) + ", this player reads " +
                          std::to_string(FORMAT_VERSION));
    AssetData a;
    a.assetId = assetId;
    a.version = r.i32();
    if (a.version != 1) r.bad("description version " + std::to_string(a.version));
    if (r.flag()) {
        StageSettings s;
        s.fps = r.f64(), s.width = r.f64(), s.height = r.f64();
        if (s.fps <= 0) r.bad("stage fps must be above 0");
        a.stage = s;
    }
    a.scale = r.f64(), a.contentScaleFactor = r.f64();
    // AssetTextures divides by contentScaleFactor, so zero must not get through.
    if (a.scale <= 0 || a.contentScaleFactor <= 0) r.bad("scales must be above 0");

    std::set<std::string> atlasIds;
    for (std::size_t i = 0, n = r.count(13, MAX_TIMELINES, "atlases"); i < n; ++i) {
        AtlasSource atlas;
        atlas.id = r.text(), atlas.source = r.text(), atlas.xml = r.text();
        // AssetTextures caches atlases by id, so two with the same id would share one texture.
        if (!atlasIds.insert(atlas.id).second) r.bad("repeated atlas id \"" + atlas.id + "\"");
        for (std::size_t k = 0, m = r.count(38, MAX_FRAME_INSTANCES, "regions"); k < m; ++k) {
            AtlasRegion region;
            region.name = r.text();
            region.region = r.rect();
            if (r.flag()) region.frame = r.rect();
            region.rotated = r.flag();
            if (region.name.empty()) r.bad("atlas \"" + atlas.id + "\": a region without a name");
            if (region.region.width < 0 || region.region.height < 0)
                r.bad("atlas \"" + atlas.id + "\": region \"" + region.name + "\" has a negative size");
            // Copied first: the region is moved into the map in the same call that needs its name
            // as the key.
            std::string name = region.name;
            if (!atlas.regions.emplace(std::move(name), std::move(region)).second)
                r.bad("atlas \"" + atlas.id + "\": a repeated region");
        }
        a.atlases.push_back(std::move(atlas));
    }
    for (std::size_t i = 0, n = r.count(53, MAX_FRAME_INSTANCES, "elements"); i < n; ++i) {
        RegionElement e;
        e.region = r.text();
        e.pivot = r.matrix();
        if (r.flag()) e.scale9Grid = r.rect();
        std::string region = e.region;
        if (!a.elements.emplace(std::move(region), std::move(e)).second) r.bad("a repeated element");
    }

    // Frames naming the same list get the same pointer. FilterState::apply compares by it, so an
    // image's filter is not rebuilt between such frames at an unchanged scale.
    std::vector<FilterSettings> filters;
    for (std::size_t i = 0, n = r.count(4, MAX_FRAME_INSTANCES, "filter lists"); i < n; ++i) {
        auto list = std::make_shared<std::vector<FilterEntry>>();
        for (std::size_t k = 0, m = r.count(216, MAX_FRAME_INSTANCES, "filters"); k < m; ++k) list->push_back(readFilter(r));
        // A frame without filters uses number 0, so an empty list is not needed to say none.
        if (list->empty()) r.bad("an empty filter list");
        filters.push_back(std::move(list));
    }

    std::size_t timelineCount = r.count(30, MAX_TIMELINES, "timelines");
    if (timelineCount == 0) r.bad("no timeline");
    // One allowance for the whole description, not for each timeline, so the memory for expanded
    // frames stays bounded.
    uint64_t instancesLeft = MAX_FRAME_INSTANCES;
    std::set<int> timelineIds;
    for (std::size_t i = 0; i < timelineCount; ++i) {
        a.timelines.push_back(readTimeline(r, filters, instancesLeft));
        if (!timelineIds.insert(a.timelines.back().id).second) r.bad("repeated timeline id");
    }
    // Left-over bytes mean that the counts and the content disagree, so they are refused rather
    // than skipped.
    if (!r.atEnd()) r.bad("bytes after the end");
    checkNesting(a);
    return a;
}

}  // namespace anim
