/*
 * Turns a JSON description into AssetData, and an atlas's XML region list into its regions,
 * throwing FormatError at the first fault met. Small typed readers check one value each; the
 * functions for filters, text fields, objects and timelines are built from them, and
 * parseDescription joins the results and then checks the references between timelines. A Path
 * travels beside the values so that an error can name its place. parseRegionList works apart from
 * the JSON side and fills the atlas it is given, whose xml name heads its errors.
 */
#include "anim/DescriptionParser.h"

#include <cmath>
#include <functional>
#include <set>

#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include "runtime/Json.h"

namespace anim {
namespace {

using nlohmann::json;

// Bounds the frame vector, which is sized from frameCount before any frame is read.
constexpr int MAX_FRAMES = 100000;

// Where a value stands in the description: a chain of keys and indices kept on
// the stack beside the parsing and put into words ("timelines[0].frames[2].alpha")
// only for an error, so a good description costs no text. A Path points at its
// parent: a named Path is made from a named parent, never from a temporary one.
class Path {
public:
    // A Path without a parent is the root. It has no words of its own, so an error there shows the
    // message alone.
    Path() = default;
    Path(const Path& parent, const char* key) : parent_(&parent), key_(key) {}
    // Keeps the address of the key, not a copy, so the string must outlive the Path.
    Path(const Path& parent, const std::string& key) : parent_(&parent), name_(&key) {}
    Path(const Path& parent, std::size_t index) : parent_(&parent), index_(index) {}

    // Recurses to the root and builds the text on the way back: "timelines", then "timelines[0]",
    // then "timelines[0].id". An index is appended directly, a key after a dot unless it comes
    // first.
    std::string str() const {
        if (!parent_) return {};
        std::string s = parent_->str();
        if (!key_ && !name_) return s + "[" + std::to_string(index_) + "]";
        const char* k = key_ ? key_ : name_->c_str();
        return s.empty() ? std::string(k) : s + "." + k;
    }

private:
    const Path* parent_ = nullptr;
    const char* key_ = nullptr;
    const std::string* name_ = nullptr;
    std::size_t index_ = 0;
};

// Being noreturn, it lets callers use a value right after its test, and lets paramText end without
// a return.
[[noreturn]] void fail(const Path& path, const std::string& what) {
    const std::string where = path.str();
    throw FormatError(where.empty() ? what : where + ": " + what);
}

// Nested calls such as at(at(path, "matrix"), i) hold within one full expression, where the inner
// temporary still lives. A Path used over several statements needs a named parent.
Path at(const Path& path, const char* key) { return Path(path, key); }
Path at(const Path& path, std::size_t i) { return Path(path, i); }

// An explicit null counts as absent: "alpha": null gives the default, and a required key set to
// null is reported as missing. The pointer leads into the JSON tree, which must stay alive while
// it is used.
const json* field(const json& obj, const char* key) {
    auto it = obj.find(key);
    return it == obj.end() || it->is_null() ? nullptr : &*it;
}

const json& required(const json& obj, const Path& path, const char* key) {
    const json* v = field(obj, key);
    if (!v) fail(at(path, key), "missing");
    return *v;
}

double number(const json& v, const Path& path) {
    if (!v.is_number()) fail(path, "expected a number");
    double d = v.get<double>();
    if (!std::isfinite(d)) fail(path, "expected a finite number");
    return d;
}

double numberOr(const json& obj, const Path& path, const char* key, double dflt) {
    const json* v = field(obj, key);
    return v ? number(*v, at(path, key)) : dflt;
}

// Goes through double, so 3.0 passes as 3 while 3.5 is refused. The range is tested before the
// cast, which would be undefined for a value that int cannot hold; -2147483647 to 2147483647 is
// accepted.
int integer(const json& v, const Path& path) {
    double d = number(v, path);
    if (d != std::floor(d) || d < -2147483647.0 || d > 2147483647.0) fail(path, "expected an integer");
    return static_cast<int>(d);
}

int integerOr(const json& obj, const Path& path, const char* key, int dflt) {
    const json* v = field(obj, key);
    return v ? integer(*v, at(path, key)) : dflt;
}

bool boolOr(const json& obj, const Path& path, const char* key, bool dflt) {
    const json* v = field(obj, key);
    if (!v) return dflt;
    if (!v->is_boolean()) fail(at(path, key), "expected true or false");
    return v->get<bool>();
}

std::string text(const json& v, const Path& path) {
    if (!v.is_string()) fail(path, "expected a text");
    return v.get<std::string>();
}

std::string textOr(const json& obj, const Path& path, const char* key, const std::string& dflt) {
    const json* v = field(obj, key);
    return v ? text(*v, at(path, key)) : dflt;
}

// Called before fields are looked up: find reports nothing on a value of another type, so optional
// fields would silently take their defaults.
const json& object(const json& v, const Path& path) {
    if (!v.is_object()) fail(path, "expected an object");
    return v;
}

const json* arrayField(const json& obj, const Path& path, const char* key) {
    const json* v = field(obj, key);
    if (v && !v->is_array()) fail(at(path, key), "expected an array");
    return v;
}

// An absent colour is 0. JSON has no hexadecimal, so 0xFF8000 is written as 16744448. Whole
// numbers up to 4294967295 pass, the most a uint32_t holds.
uint32_t color(const json& obj, const Path& path, const char* key) {
    const json* v = field(obj, key);
    if (!v) return 0;
    double d = number(*v, at(path, key));
    if (d < 0 || d > 4294967295.0 || d != std::floor(d)) fail(at(path, key), "expected a colour 0xRRGGBB");
    return static_cast<uint32_t>(d);
}

Matrix matrix(const json& v, const Path& path) {
    if (!v.is_array() || v.size() != 6) fail(path, "expected a matrix of 6 numbers");
    double m[6];
    for (std::size_t i = 0; i < 6; ++i) m[i] = number(v[i], at(path, i));
    return {m[0], m[1], m[2], m[3], m[4], m[5]};
}

// Missing members count as 0, so an empty object gives a rectangle of zeros.
Rect rect(const json& v, const Path& path) {
    object(v, path);
    return {numberOr(v, path, "x", 0), numberOr(v, path, "y", 0), numberOr(v, path, "width", 0),
            numberOr(v, path, "height", 0)};
}

// A colour matrix returns early with its 20 numbers alone. The other kinds share one set of
// members, and each member is read whatever the kind: a "distance" on a blur is stored without an
// error.
FilterEntry filter(const json& v, const Path& path) {
    object(v, path);
    std::string type = text(required(v, path, "type"), at(path, "type"));
    FilterEntry f;
    if (type == "blur") f.type = FilterType::Blur;
    else if (type == "glow") f.type = FilterType::Glow;
    else if (type == "dropShadow") f.type = FilterType::DropShadow;
    else if (type == "colorMatrix") f.type = FilterType::ColorMatrix;
    else fail(at(path, "type"), "unknown filter \"" + type + "\"");
    if (f.type == FilterType::ColorMatrix) {
        const json& m = required(v, path, "matrix");
        if (!m.is_array() || m.size() != 20) fail(at(path, "matrix"), "expected 20 numbers");
        for (std::size_t i = 0; i < 20; ++i) f.matrix[i] = number(m[i], at(at(path, "matrix"), i));
        return f;
    }
    f.blurX = numberOr(v, path, "blurX", 0);
    f.blurY = numberOr(v, path, "blurY", 0);
    if (f.blurX < 0 || f.blurY < 0) fail(path, "blur must not be negative");
    f.color = color(v, path, "color");
    f.alpha = numberOr(v, path, "alpha", 1);
    f.strength = numberOr(v, path, "strength", 1);
    f.inner = boolOr(v, path, "inner", false);
    f.knockout = boolOr(v, path, "knockout", false);
    f.angle = numberOr(v, path, "angle", 45);
    f.distance = numberOr(v, path, "distance", 4);
    f.hideObject = boolOr(v, path, "hideObject", false);
    return f;
}

std::string paramText(const json& v, const Path& path) {
    if (v.is_string()) return v.get<std::string>();
    if (v.is_boolean()) return v.get<bool>() ? "true" : "false";
    if (v.is_number_integer()) return std::to_string(v.get<long long>());
    if (v.is_number()) return v.dump();
    fail(path, "expected a text, number or boolean");
}

// Only the id is required. With a "format" object, its missing members take the defaults written
// below, such as size 12 and align "left"; without one, t.format stays as it was constructed.
TextFieldSettings textField(const json& v, const Path& path) {
    object(v, path);
    TextFieldSettings t;
    t.id = integer(required(v, path, "id"), at(path, "id"));
    t.width = numberOr(v, path, "width", 0);
    t.height = numberOr(v, path, "height", 0);
    t.text = textOr(v, path, "text", "");
    t.restrict = textOr(v, path, "restrict", "");
    t.maxChars = integerOr(v, path, "maxChars", 0);
    if (t.maxChars < 0) fail(at(path, "maxChars"), "must not be negative");
    t.editable = boolOr(v, path, "editable", false);
    t.selectable = boolOr(v, path, "selectable", false);
    t.displayAsPassword = boolOr(v, path, "displayAsPassword", false);
    t.wordWrap = boolOr(v, path, "wordWrap", false);
    t.multiline = boolOr(v, path, "multiline", false);
    t.embedFonts = boolOr(v, path, "embedFonts", false);
    if (const json* p = field(v, "pivot")) {
        const Path pp = at(path, "pivot");
        object(*p, pp);
        t.pivotX = numberOr(*p, pp, "x", 0);
        t.pivotY = numberOr(*p, pp, "y", 0);
    }
    if (const json* f = field(v, "format")) {
        const Path fp = at(path, "format");
        object(*f, fp);
        auto& fm = t.format;
        fm.font = textOr(*f, fp, "font", "");
        fm.size = numberOr(*f, fp, "size", 12);
        fm.color = color(*f, fp, "color");
        fm.bold = boolOr(*f, fp, "bold", false);
        fm.italic = boolOr(*f, fp, "italic", false);
        fm.underline = boolOr(*f, fp, "underline", false);
        fm.url = textOr(*f, fp, "url", "");
        fm.target = textOr(*f, fp, "target", "");
        fm.align = textOr(*f, fp, "align", "left");
        // The comparison is exact, so "Left" with a capital is refused.
        if (fm.align != "left" && fm.align != "center" && fm.align != "right" && fm.align != "justify")
            fail(at(fp, "align"), "expected left, center, right or justify");
        fm.leftMargin = numberOr(*f, fp, "leftMargin", 0);
        fm.rightMargin = numberOr(*f, fp, "rightMargin", 0);
        fm.indent = numberOr(*f, fp, "indent", 0);
        fm.leading = numberOr(*f, fp, "leading", 0);
    }
    return t;
}

// The type decides which reference is read, and here only its presence and JSON type are checked.
// Whether it names something is checked where the candidates are known: text fields in timeline,
// nested timelines in parseDescription, regions in the converter once the region lists are loaded.
AnimationObject animationObject(const json& v, const Path& path) {
    object(v, path);
    AnimationObject o;
    o.instanceId = integer(required(v, path, "instance"), at(path, "instance"));
    std::string type = text(required(v, path, "type"), at(path, "type"));
    if (type == "texture") {
        o.type = ObjectType::Texture;
        o.region = text(required(v, path, "region"), at(path, "region"));
    } else if (type == "textField") {
        o.type = ObjectType::TextField;
        o.textFieldId = integer(required(v, path, "textField"), at(path, "textField"));
    } else if (type == "timeline") {
        o.type = ObjectType::Timeline;
        o.timelineId = integer(required(v, path, "timeline"), at(path, "timeline"));
    } else {
        fail(at(path, "type"), "unknown object type \"" + type + "\"");
    }
    o.mask = boolOr(v, path, "mask", false);
    if (const json* m = field(v, "maxSize")) {
        const Path mp = at(path, "maxSize");
        object(*m, mp);
        o.maxSize = Size{numberOr(*m, mp, "width", 0), numberOr(*m, mp, "height", 0)};
    }
    return o;
}

// The order of the parts matters. Objects look up the text fields, and frames look up the objects,
// so each list must be complete before the next is read. The frame count comes before frames and
// sequences, which are checked against it.
TimelineConfig timeline(const json& v, const Path& path) {
    object(v, path);
    TimelineConfig t;
    t.id = integer(required(v, path, "id"), at(path, "id"));
    t.linkage = textOr(v, path, "linkage", "");
    t.frameCount = integer(required(v, path, "frameCount"), at(path, "frameCount"));
    if (t.frameCount < 1 || t.frameCount > MAX_FRAMES)
        fail(at(path, "frameCount"), "must be 1 to " + std::to_string(MAX_FRAMES));
    if (const json* b = field(v, "bounds")) t.bounds = rect(*b, at(path, "bounds"));

    if (const json* tfs = arrayField(v, path, "textFields")) {
        std::set<int> ids;
        const Path list = at(path, "textFields");
        for (std::size_t i = 0; i < tfs->size(); ++i) {
            const Path p = at(list, i);
            t.textFields.push_back(textField((*tfs)[i], p));
            if (!ids.insert(t.textFields.back().id).second) fail(at(p, "id"), "repeated text field id");
        }
    }

    // Declared outside the test for "objects" because the frames need it too: in a timeline
    // without objects the set is empty and any frame instance is an error.
    std::set<int> instanceIds;
    if (const json* objs = arrayField(v, path, "objects")) {
        const Path list = at(path, "objects");
        for (std::size_t i = 0; i < objs->size(); ++i) {
            const Path p = at(list, i);
            AnimationObject o = animationObject((*objs)[i], p);
            if (!instanceIds.insert(o.instanceId).second) fail(at(p, "instance"), "repeated instance id");
            if (o.type == ObjectType::TextField && !t.textField(o.textFieldId))
                fail(at(p, "textField"), "no text field " + std::to_string(o.textFieldId) + " in this timeline");
            t.objects.push_back(std::move(o));
        }
    }

    if (const json* names = field(v, "names")) {
        const Path np = at(path, "names");
        object(*names, np);
        for (auto it = names->begin(); it != names->end(); ++it) {
            const Path p(np, it.key());
            int id = 0;
            try {
                std::size_t used = 0;
                // stoi stops at the first character that is not part of a number, so the count it
                // used is compared with the key's length: "12" passes, while "12a" uses 2 of 3
                // characters and is refused. An empty key, or a number too large for int, makes
                // stoi throw and ends in the same error.
                id = std::stoi(it.key(), &used);
                if (used != it.key().size()) throw std::invalid_argument("");
            } catch (const std::exception&) {
                fail(p, "expected an instance id as the key");
            }
            t.names[id] = text(it.value(), p);
        }
    }

    // All frames exist from the start, empty. Frame n of the description is at index n - 1.
    t.frames.resize(static_cast<std::size_t>(t.frameCount));
    if (const json* frames = arrayField(v, path, "frames")) {
        // The last listed frame, 0 before the first. With frameCount 6 and frames 2 and 5 listed,
        // frame 1 stays empty, 3 and 4 copy the instances of 2, and 6 copies those of 5 after the
        // loop. Actions are not copied; they stay with the listed frame.
        int previous = 0;
        const Path list = at(path, "frames");
        for (std::size_t i = 0; i < frames->size(); ++i) {
            const Path p = at(list, i);
            const json& f = object((*frames)[i], p);
            int number = integer(required(f, p, "frame"), at(p, "frame"));
            if (number < 1 || number > t.frameCount) fail(at(p, "frame"), "outside 1 to frameCount");
            // Strict order also rules out repeated frames, and the filling of gaps relies on it: a
            // frame number that went back would add to a frame already filled.
            if (number <= previous) fail(at(p, "frame"), "frames must be listed in ascending order");
            // Frames not listed hold the state of the frame before them.
            for (int k = previous + 1; k < number; ++k)
                if (previous > 0) t.frames[k - 1].instances = t.frames[previous - 1].instances;
            // A listed frame does not inherit: without "instances" it shows nothing, and unlisted
            // frames after it copy that emptiness.
            Frame& frame = t.frames[number - 1];
            if (const json* insts = arrayField(f, p, "instances")) {
                const Path instances = at(p, "instances");
                for (std::size_t k = 0; k < insts->size(); ++k) {
                    const Path ip = at(instances, k);
                    const json& in = object((*insts)[k], ip);
                    FrameInstance fi;
                    fi.id = integer(required(in, ip, "id"), at(ip, "id"));
                    if (!instanceIds.count(fi.id)) fail(at(ip, "id"), "no object has instance " + std::to_string(fi.id));
                    fi.alpha = numberOr(in, ip, "alpha", 1);
                    if (const json* m = field(in, "matrix")) fi.matrix = matrix(*m, at(ip, "matrix"));
                    if (const json* m = field(in, "mask")) {
                        fi.maskId = integer(*m, at(ip, "mask"));
                        // The id must belong to an object of this timeline that is itself marked
                        // as a mask. Whether the frame also holds an instance of it is checked at
                        // the end of the function.
                        const AnimationObject* mo = t.object(*fi.maskId);
                        if (!mo || !mo->mask) fail(at(ip, "mask"), "Unable to find mask with ID " + std::to_string(*fi.maskId));
                    }
                    if (const json* fl = arrayField(in, ip, "filters")) {
                        // Held by a shared pointer, so the frames that copy this instance refer to
                        // the same list. Changing it for one frame would change it for the others
                        // as well.
                        auto list = std::make_shared<std::vector<FilterEntry>>();
                        for (std::size_t q = 0; q < fl->size(); ++q)
                            list->push_back(filter((*fl)[q], at(at(ip, "filters"), q)));
                        // An empty array leaves filters unset, just as a missing one does.
                        if (!list->empty()) fi.filters = std::move(list);
                    }
                    frame.instances.push_back(std::move(fi));
                }
            }
            if (const json* acts = arrayField(f, p, "actions")) {
                const Path actions = at(p, "actions");
                for (std::size_t k = 0; k < acts->size(); ++k) {
                    const Path ap = at(actions, k);
                    const json& a = object((*acts)[k], ap);
                    int type = integer(required(a, ap, "type"), at(ap, "type"));
                    // The range is checked before the cast, so no other number reaches ActionType.
                    if (type < 0 || type > 4) fail(at(ap, "type"), "expected an action 0 to 4");
                    FrameAction action;
                    action.type = static_cast<ActionType>(type);
                    if (const json* ps = arrayField(a, ap, "params"))
                        for (std::size_t q = 0; q < ps->size(); ++q)
                            action.params.push_back(paramText((*ps)[q], at(at(ap, "params"), q)));
                    // Types 0 and 1 may come without parameters. For the others an empty "params"
                    // array counts as none.
                    if ((type == 2 || type == 3 || type == 4) && action.params.empty())
                        fail(at(ap, "params"), "this action needs a first parameter");
                    frame.actions.push_back(std::move(action));
                }
            }
            previous = number;
        }
        // Holds the last listed frame to the end. With an empty "frames" array previous is still
        // 0; the test then stops the loop before previous - 1 could be used as an index.
        for (int k = previous + 1; k <= t.frameCount && previous > 0; ++k)
            t.frames[k - 1].instances = t.frames[previous - 1].instances;
    }

    if (const json* seqs = arrayField(v, path, "sequences")) {
        const Path list = at(path, "sequences");
        for (std::size_t i = 0; i < seqs->size(); ++i) {
            const Path p = at(list, i);
            const json& s = object((*seqs)[i], p);
            Sequence seq{text(required(s, p, "id"), at(p, "id")), integer(required(s, p, "start"), at(p, "start")),
                         integer(required(s, p, "end"), at(p, "end"))};
            // These are frame numbers counted from 1, not indices. A start equal to the end is
            // accepted.
            if (seq.startFrame < 1 || seq.endFrame < seq.startFrame || seq.endFrame > t.frameCount)
                fail(p, "expected 1 <= start <= end <= frameCount");
            t.sequences.push_back(std::move(seq));
        }
    }

    // Mask instances used by a frame must be drawn in that frame as well.
    for (std::size_t i = 0; i < t.frames.size(); ++i) {
        // Waits until the whole frame is read, because a mask may be listed after the instance
        // that uses it. Filled-in frames are checked too, with the same result as the frame they
        // copy.
        for (const auto& fi : t.frames[i].instances) {
            if (!fi.maskId) continue;
            bool found = false;
            for (const auto& other : t.frames[i].instances) found = found || other.id == *fi.maskId;
            if (!found)
                fail(at(path, "frames"), "frame " + std::to_string(i + 1) + " uses mask " + std::to_string(*fi.maskId) +
                                             " without an instance of it");
        }
    }
    return t;
}

}  // namespace

// Broken JSON is reported by byte offset, wrong content by path. The atlases come out with their
// names only; the converter's third step adds images and regions. The result is built in a local,
// so a failure hands nothing half-filled to the caller.
AssetData parseDescription(std::string_view text_, const std::string& assetId) {
    runtime::JsonError error;
    std::optional<json> parsed = runtime::parseJson(text_, &error);
    if (!parsed)
        throw FormatError("the description is not valid JSON (byte " + std::to_string(error.offset) + "): " +
                          error.message);
    json root = std::move(*parsed);
    const Path top;
    object(root, top);
    AssetData a;
    a.assetId = assetId;
    a.version = integer(required(root, top, "version"), at(top, "version"));
    if (a.version != 1) fail(at(top, "version"), "unsupported version " + std::to_string(a.version));
    if (const json* s = field(root, "stage")) {
        const Path sp = at(top, "stage");
        object(*s, sp);
        StageSettings st{numberOr(*s, sp, "fps", 0), numberOr(*s, sp, "width", 0), numberOr(*s, sp, "height", 0)};
        // The default of 0 makes a stage without fps fail here, while a missing width or height is
        // accepted as 0.
        if (st.fps <= 0) fail(at(sp, "fps"), "must be above 0");
        a.stage = st;
    }
    a.scale = numberOr(root, top, "scale", 1);
    a.contentScaleFactor = numberOr(root, top, "contentScaleFactor", 1);
    if (a.scale <= 0) fail(at(top, "scale"), "must be above 0");
    if (a.contentScaleFactor <= 0) fail(at(top, "contentScaleFactor"), "must be above 0");

    if (const json* atl = arrayField(root, top, "atlases")) {
        std::set<std::string> ids;
        const Path list = at(top, "atlases");
        for (std::size_t i = 0; i < atl->size(); ++i) {
            const Path p = at(list, i);
            const json& e = object((*atl)[i], p);
            AtlasSource src;
            src.id = text(required(e, p, "id"), at(p, "id"));
            src.source = text(required(e, p, "source"), at(p, "source"));
            if (!src.isNoAtlas()) src.xml = text(required(e, p, "xml"), at(p, "xml"));
            if (!ids.insert(src.id).second) fail(at(p, "id"), "repeated atlas id");
            a.atlases.push_back(std::move(src));
        }
    }
    if (const json* els = arrayField(root, top, "elements")) {
        const Path list = at(top, "elements");
        for (std::size_t i = 0; i < els->size(); ++i) {
            const Path p = at(list, i);
            const json& e = object((*els)[i], p);
            RegionElement el;
            el.region = text(required(e, p, "region"), at(p, "region"));
            if (const json* m = field(e, "pivot")) el.pivot = matrix(*m, at(p, "pivot"));
            if (const json* g = field(e, "scale9Grid")) el.scale9Grid = rect(*g, at(p, "scale9Grid"));
            // std::move is only a cast, so the key is read and stored in the map before the
            // assignment empties el. A repeated region replaces the earlier element.
            a.elements[el.region] = std::move(el);
        }
    }

    const Path timelines = at(top, "timelines");
    // A missing array and an empty one give the same error.
    const json* tls = arrayField(root, top, "timelines");
    if (!tls || tls->empty()) fail(timelines, "at least one timeline is needed");
    std::set<int> ids;
    for (std::size_t i = 0; i < tls->size(); ++i) {
        const Path p = at(timelines, i);
        a.timelines.push_back(timeline((*tls)[i], p));
        if (!ids.insert(a.timelines.back().id).second) fail(at(p, "id"), "repeated timeline id");
    }
    // Nested timelines must exist and must not contain themselves.
    for (std::size_t i = 0; i < a.timelines.size(); ++i)
        for (std::size_t k = 0; k < a.timelines[i].objects.size(); ++k) {
            // Needs all timelines read, since an object may name one that stands later in the
            // array. It must also come before visit, which dereferences the result of a.timeline
            // without a test.
            const auto& o = a.timelines[i].objects[k];
            if (o.type == ObjectType::Timeline && !a.timeline(o.timelineId))
                fail(at(at(at(at(timelines, i), "objects"), k), "timeline"),
                     "no timeline " + std::to_string(o.timelineId) + " in this archive");
        }
    std::map<int, int> state;  // 0 unvisited, 1 on the path, 2 done
    // Depth-first walk that finds cycles. If 1 holds 2 and 2 holds 1, visit(1) marks 1, visit(2)
    // marks 2, and the next visit(1) finds 1 still on the path and fails. The done state lets a
    // timeline used in several places be walked once and not be taken for a cycle.
    std::function<void(const TimelineConfig&)> visit = [&](const TimelineConfig& t) {
        int& s = state[t.id];
        if (s == 2) return;
        if (s == 1) fail(timelines, "timeline " + std::to_string(t.id) + " contains itself");
        s = 1;
        for (const auto& o : t.objects)
            if (o.type == ObjectType::Timeline) visit(*a.timeline(o.timelineId));
        state[t.id] = 2;
    };
    // Starts from every timeline, since a cycle need not be reachable from the first one.
    for (const auto& t : a.timelines) visit(t);
    return a;
}

// Adds to atlas.regions in place. After a throw the regions read before the fault are still there,
// so the atlas must be dropped, as the converter does with all of its Work. A TextureAtlas without
// SubTexture elements is accepted and adds nothing.
void parseRegionList(std::string_view xml, AtlasSource& atlas) {
    pugi::xml_document doc;
    pugi::xml_parse_result r = doc.load_buffer(xml.data(), xml.size());
    if (!r) throw FormatError(atlas.xml + ": " + r.description() + " at offset " + std::to_string(r.offset));
    pugi::xml_node root = doc.child("TextureAtlas");
    if (!root) throw FormatError(atlas.xml + ": no TextureAtlas element");
    for (pugi::xml_node n : root.children("SubTexture")) {
        AtlasRegion reg;
        reg.name = n.attribute("name").as_string();
        // Reads one attribute strictly. An absent optional one gives nullopt, so the caller can
        // tell it from 0, but one that is present must be a number even when it is optional.
        auto num = [&](const char* key, bool need) -> std::optional<double> {
            pugi::xml_attribute at_ = n.attribute(key);
            if (!at_) {
                if (need) throw FormatError(atlas.xml + ": SubTexture \"" + reg.name + "\" has no " + key);
                return std::nullopt;
            }
            std::string s = at_.as_string();
            char* end = nullptr;
            double d = std::strtod(s.c_str(), &end);
            // The whole text must be used up: for "12px" strtod stops at the p and the value is
            // refused. The empty text needs its own test, since there the end pointer is at the
            // terminator too. "nan" and "inf" are numbers to strtod and fall to isfinite.
            if (s.empty() || *end != '\0' || !std::isfinite(d))
                throw FormatError(atlas.xml + ": SubTexture \"" + reg.name + "\" has a bad " + key);
            return d;
        };
        if (reg.name.empty()) throw FormatError(atlas.xml + ": a SubTexture has no name");
        // With need set, num either returns a value or throws, so the results can be dereferenced
        // directly.
        reg.region = {*num("x", true), *num("y", true), *num("width", true), *num("height", true)};
        if (reg.region.width < 0 || reg.region.height < 0)
            throw FormatError(atlas.xml + ": SubTexture \"" + reg.name + "\" has a negative size");
        auto fx = num("frameX", false), fy = num("frameY", false), fw = num("frameWidth", false),
             fh = num("frameHeight", false);
        // The frame is kept only when both its width and height are given; its x and y then
        // default to 0. A frameX on its own is checked for being a number and then dropped.
        if (fw && fh) reg.frame = Rect{fx.value_or(0), fy.value_or(0), *fw, *fh};
        reg.rotated = n.attribute("rotated").as_bool(false);
        // The name is read as the key before the assignment moves reg away. Of two regions with
        // one name the later replaces the earlier.
        atlas.regions[reg.name] = std::move(reg);
    }
}

}  // namespace anim
