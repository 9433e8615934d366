/*
 * Turns the JSON text of a vector-movie file into a table of checked symbols, then builds display
 * objects from that table on request. parse() is the way in: load() checks and stores each symbol,
 * then checks the references between them, and a failure leaves the table empty with the reason in
 * error_. create() can therefore rely on known types, resolvable names and references without
 * cycles, and repeats none of those checks. Instances of one clip symbol share its timeline, and
 * bitmaps with the same image path share their pixels through images_.
 */
#include "vector/MovieLibrary.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>

#include "display/DisplayErrors.h"
#include "display/TextureAtlas.h"
#include "runtime/Json.h"
#include "vector/BitmapData.h"
#include "vector/Shape.h"
#include "vector/SimpleButton.h"
#include "vector/TextField.h"

namespace vector {

namespace {
using runtime::Json;

// Thrown to abandon loading from any depth of nesting. load() catches it and puts the file name
// before the message, so it does not reach the caller of parse().
struct Failure {
    std::string message;
};

// Where a value stands ("symbol \"a\" frame 2 child 3"): a chain on the stack,
// put into words only for an error, so a good file costs no text.
struct Place {
    // Null marks the start of the chain, where symbol must be set; the other links need kind and
    // number instead. Links point at objects in enclosing scopes, so a Place must not outlive the
    // block that made it.
    const Place* parent = nullptr;
    const std::string* symbol = nullptr;  // the chain's start: a symbol's name
    const char* kind = nullptr;           // " graphics ", " frame ", " child "
    int number = 0;
    std::string str() const {
        if (!parent) return "symbol \"" + *symbol + "\"";
        return parent->str() + kind + std::to_string(number);
    }
};

// Whole numbers keep their low 24 bits, so 0x1FF0000 becomes 0xFF0000 and -1 becomes 0xFFFFFF. A
// number with a fraction is refused. In a string the leading # is optional, but exactly six hex
// digits must follow.
uint32_t colorOf(const Json& v, const Place& where) {
    if (v.is_number_unsigned() || v.is_number_integer()) return static_cast<uint32_t>(v.get<int64_t>()) & 0xFFFFFF;
    if (v.is_string()) {
        std::string s = v.get<std::string>();
        if (!s.empty() && s[0] == '#') s = s.substr(1);
        // The digits are checked before stoul sees them, because stoul stops quietly at the first
        // bad one: "12345g" would read as 0x12345.
        if (s.size() == 6 && s.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos)
            return static_cast<uint32_t>(std::stoul(s, nullptr, 16));
    }
    throw Failure{where.str() + ": a colour must be \"#RRGGBB\" or a number"};
}

// The fallback stands in only for an absent key. A key that is present with the wrong type, null
// included, is an error; text() and flag() below keep the same rule.
float number(const Json& obj, const char* key, float fallback, const Place& where) {
    auto it = obj.find(key);
    if (it == obj.end()) return fallback;
    if (!it->is_number()) throw Failure{where.str() + ": \"" + key + "\" must be a number"};
    const double d = it->get<double>();
    if (!std::isfinite(d)) throw Failure{where.str() + ": \"" + key + "\" must be finite"};
    return static_cast<float>(d);
}

std::string text(const Json& obj, const char* key, const std::string& fallback, const Place& where) {
    auto it = obj.find(key);
    if (it == obj.end()) return fallback;
    if (!it->is_string()) throw Failure{where.str() + ": \"" + key + "\" must be a string"};
    return it->get<std::string>();
}

bool flag(const Json& obj, const char* key, bool fallback, const Place& where) {
    auto it = obj.find(key);
    if (it == obj.end()) return fallback;
    if (!it->is_boolean()) throw Failure{where.str() + ": \"" + key + "\" must be true or false"};
    return it->get<bool>();
}
}  // namespace

// Returns a library even on failure, never null, so callers must look at valid() or error(). It
// uses new because the constructor is private and make_shared could not reach it.
std::shared_ptr<MovieLibrary> MovieLibrary::parse(const std::string& text, const std::string& fileName) {
    std::shared_ptr<MovieLibrary> lib(new MovieLibrary());
    if (!lib->load(text, fileName)) {
        // load() stores symbols as it goes, so those read before the failure are still in the
        // table.
        lib->symbols_.clear();
        display::reportError(lib->error_);
    }
    return lib;
}

bool MovieLibrary::load(const std::string& source, const std::string& fileName) {
    runtime::JsonError jsonError;
    std::optional<Json> parsed = runtime::parseJson(source, &jsonError);
    if (!parsed) {
        error_ = fileName + ": not JSON at " +
                 display::describeTextPosition(source, static_cast<std::ptrdiff_t>(jsonError.offset)) + " (" +
                 jsonError.message + ")";
        return false;
    }
    Json doc = std::move(*parsed);
    try {
        // A "format" that is not a string makes value() throw a Json exception, which the second
        // handler below also turns into an error.
        if (!doc.is_object() || doc.value("format", "") != "vector-movie")
            throw Failure{"not a vector-movie file (\"format\" must be \"vector-movie\")"};
        // Compared as a number: reading a huge one as an int would be undefined.
        const auto version = doc.find("version");
        if (version == doc.end() || !version->is_number() || version->get<double>() != 1)
            throw Failure{"unsupported version (expected 1)"};
        auto symbols = doc.find("symbols");
        if (symbols == doc.end() || !symbols->is_object()) throw Failure{"no \"symbols\" object"};
        // create() has a branch for each of these except text, which it takes as whatever remains.
        // A type added here needs a branch there, or it would come out as a text field.
        static const std::set<std::string> types = {"movieclip", "sprite", "shape", "button", "text", "bitmap"};
        for (auto it = symbols->begin(); it != symbols->end(); ++it) {
            const Place where{nullptr, &it.key()};
            const Json& s = it.value();
            if (!s.is_object()) throw Failure{where.str() + ": must be an object"};
            Symbol sym;
            sym.type = text(s, "type", "", where);
            if (!types.count(sym.type)) throw Failure{where.str() + ": unknown type \"" + sym.type + "\""};
            // Graphics are read for every type, so a malformed list fails the file even on a
            // symbol whose graphics create() does not draw, such as a button.
            if (auto g = s.find("graphics"); g != s.end()) {
                if (!g->is_array()) throw Failure{where.str() + ": \"graphics\" must be a list"};
                int n = 0;
                for (const Json& op : *g) {
                    const Place w{&where, nullptr, " graphics ", ++n};
                    if (!op.is_object()) throw Failure{w.str() + ": must be an object"};
                    GraphicsOp o;
                    o.op = text(op, "op", "", w);
                    // Required arguments of each op, in the order they land in o.v and draw()
                    // reads them back: for curveTo, v[0] and v[1] are cx and cy, v[2] and v[3] are
                    // x and y. A list must not outgrow v, which has six places.
                    static const std::map<std::string, std::vector<const char*>> args = {
                        {"fill", {}}, {"endFill", {}}, {"line", {"width"}}, {"noLine", {}},
                        {"moveTo", {"x", "y"}}, {"lineTo", {"x", "y"}}, {"curveTo", {"cx", "cy", "x", "y"}},
                        {"rect", {"x", "y", "width", "height"}}, {"roundRect", {"x", "y", "width", "height", "radius"}},
                        {"circle", {"x", "y", "radius"}}, {"ellipse", {"x", "y", "width", "height"}}};
                    auto known = args.find(o.op);
                    if (known == args.end()) throw Failure{w.str() + ": unknown op \"" + o.op + "\""};
                    for (std::size_t k = 0; k < known->second.size(); ++k) {
                        if (!op.contains(known->second[k]))
                            throw Failure{w.str() + ": \"" + o.op + "\" needs \"" + known->second[k] + "\""};
                        o.v[k] = number(op, known->second[k], 0, w);
                    }
                    // Tested first because indexing a const Json object with an absent key is
                    // undefined. Without a colour the op keeps 0, black.
                    if (op.contains("color")) o.color = colorOf(op["color"], w);
                    o.alpha = std::clamp(number(op, "alpha", 1, w), 0.f, 1.f);
                    sym.graphics.push_back(o);
                }
            }
            if (sym.type == "movieclip" || sym.type == "sprite") {
                auto timeline = std::make_shared<Timeline>();
                auto frames = s.find("frames");
                if (frames != s.end() && !frames->is_array()) throw Failure{where.str() + ": \"frames\" must be a list"};
                int fi = 0;
                if (frames != s.end())
                    for (const Json& f : *frames) {
                        // Counts the entries as written, not the frames they expand to, so an
                        // error points at the place in the source.
                        const Place w{&where, nullptr, " frame ", ++fi};
                        if (!f.is_object()) throw Failure{w.str() + ": must be an object"};
                        TimelineFrame frame;
                        frame.label = text(f, "label", "", w);
                        const float duration = number(f, "duration", 1, w);
                        // The upper bound limits how many copies one entry can add below.
                        if (duration < 1 || duration > 10000) throw Failure{w.str() + ": \"duration\" must be 1 … 10000"};
                        auto children = f.find("children");
                        if (children != f.end()) {
                            if (!children->is_array()) throw Failure{w.str() + ": \"children\" must be a list"};
                            int ci = 0;
                            for (const Json& c : *children) {
                                const Place cw{&w, nullptr, " child ", ++ci};
                                if (!c.is_object()) throw Failure{cw.str() + ": must be an object"};
                                FramePlacement p;
                                // Without a depth, the child's position counted from 1 stands in.
                                // If the first of three children says 5 and the others say
                                // nothing, those get 2 and 3 and sort before it.
                                p.depth = static_cast<int>(number(c, "depth", static_cast<float>(ci), cw));
                                p.symbol = text(c, "symbol", "", cw);
                                if (p.symbol.empty()) throw Failure{cw.str() + ": needs \"symbol\""};
                                p.name = text(c, "name", "", cw);
                                p.alpha = std::clamp(number(c, "alpha", 1, cw), 0.f, 1.f);
                                // A matrix wins outright: when it is present, x, y, scaleX, scaleY
                                // and rotation are not even read.
                                if (auto m = c.find("matrix"); m != c.end()) {
                                    if (!m->is_array() || m->size() != 6 ||
                                        !std::all_of(m->begin(), m->end(), [](const Json& v) { return v.is_number(); }))
                                        throw Failure{cw.str() + ": \"matrix\" must be six numbers"};
                                    p.matrix = Matrix((*m)[0].get<float>(), (*m)[1].get<float>(), (*m)[2].get<float>(),
                                                      (*m)[3].get<float>(), (*m)[4].get<float>(), (*m)[5].get<float>());
                                } else {
                                    const float r = number(c, "rotation", 0, cw) * 3.14159265f / 180.f;
                                    const float sx = number(c, "scaleX", 1, cw), sy = number(c, "scaleY", 1, cw);
                                    // Scales first, then rotates. A scaleX of 2 with a rotation of
                                    // 90 gives about a = 0, b = 2, c = -1, d = 0, so the child's x
                                    // axis runs along y at twice its length.
                                    p.matrix = Matrix(sx * std::cos(r), sx * std::sin(r), -sy * std::sin(r),
                                                      sy * std::cos(r), number(c, "x", 0, cw), number(c, "y", 0, cw));
                                }
                                frame.placements.push_back(p);
                            }
                            // The sort is stable so that children of equal depth keep their order
                            // in the file.
                            std::stable_sort(frame.placements.begin(), frame.placements.end(),
                                             [](const FramePlacement& a, const FramePlacement& b) {
                                                 return a.depth < b.depth;
                                             });
                        }
                        timeline->frames.push_back(frame);
                        // Later frames of a long one repeat its placements without its label.
                        TimelineFrame repeat = frame;
                        repeat.label.clear();
                        // The frame itself is already in, hence the start at 1: a duration of 10
                        // adds nine copies. A fraction is dropped, so 2.9 gives two frames.
                        for (int k = 1; k < static_cast<int>(duration); ++k) timeline->frames.push_back(repeat);
                    }
                // A clip with no listed frames gets one blank frame, so a stored timeline is never
                // empty.
                if (timeline->frames.empty()) timeline->frames.emplace_back();
                // Cut down only after all frames were read, so a malformed later frame still fails
                // the file. Symbols named only in the dropped frames are not looked up.
                if (sym.type == "sprite") timeline->frames.resize(1);
                sym.timeline = timeline;
            } else if (sym.type == "button") {
                // These are only names so far. They are looked up once all symbols are in, so a
                // button may stand before its states in the file.
                sym.up = text(s, "up", "", where);
                sym.over = text(s, "over", "", where);
                sym.down = text(s, "down", "", where);
                sym.hit = text(s, "hit", "", where);
                if (sym.up.empty()) throw Failure{where.str() + ": a button needs \"up\""};
            } else if (sym.type == "bitmap") {
                sym.image = text(s, "image", "", where);
                sym.smoothing = flag(s, "smoothing", true, where);
                if (sym.image.empty()) throw Failure{where.str() + ": a bitmap needs \"image\""};
            } else if (sym.type == "text") {
                sym.text = text(s, "text", "", where);
                sym.font = text(s, "font", "DejaVu Sans", where);
                sym.align = text(s, "align", "left", where);
                sym.autoSize = text(s, "autoSize", "none", where);
                sym.size = number(s, "size", 12, where);
                sym.width = number(s, "width", 100, where);
                sym.height = number(s, "height", 100, where);
                sym.color = s.contains("color") ? colorOf(s["color"], where) : 0;
                sym.bold = flag(s, "bold", false, where);
                sym.wordWrap = flag(s, "wordWrap", false, where);
                sym.multiline = flag(s, "multiline", false, where);
                if (sym.size <= 0 || sym.size > 256) throw Failure{where.str() + ": \"size\" must be 1 … 256"};
            }
            symbols_[it.key()] = std::move(sym);
        }
        // Every reference must resolve, and no symbol may contain itself.
        std::function<std::vector<std::string>(const Symbol&)> refs = [](const Symbol& s) {
            std::vector<std::string> out;
            if (s.timeline)
                for (const auto& f : s.timeline->frames)
                    for (const auto& p : f.placements) out.push_back(p.symbol);
            for (const std::string* n : {&s.up, &s.over, &s.down, &s.hit})
                if (!n->empty()) out.push_back(*n);
            return out;
        };
        // Must come before the cycle walk: at() there throws std::out_of_range for an unknown
        // name, and neither handler below catches that.
        for (const auto& [name, sym] : symbols_)
            for (const std::string& r : refs(sym))
                if (!symbols_.count(r)) throw Failure{"symbol \"" + name + "\": unknown symbol \"" + r + "\""};
        std::map<std::string, int> state;  // 1 visiting, 2 done
        // Walks depth first. Meeting a name still marked 1 means the path has come back to it: if
        // A places B and B places A, visit(A) marks A, visit(B) marks B, and the next visit(A)
        // throws. A symbol used by several parents is marked 2 after its first walk and passes.
        // The check matters because create() builds button states by recursion, which a cycle
        // would never let end.
        std::function<void(const std::string&)> visit = [&](const std::string& name) {
            if (state[name] == 2) return;
            if (state[name] == 1) throw Failure{"symbol \"" + name + "\" contains itself"};
            state[name] = 1;
            for (const std::string& r : refs(symbols_.at(name))) visit(r);
            state[name] = 2;
        };
        for (const auto& entry : symbols_) visit(entry.first);
    } catch (const Failure& f) {
        error_ = fileName + ": " + f.message;
        return false;
    } catch (const Json::exception& e) {
        error_ = fileName + ": " + e.what();
        return false;
    }
    return true;
}

// The names come sorted, as the map keeps them, not in file order.
std::vector<std::string> MovieLibrary::symbolNames() const {
    std::vector<std::string> out;
    for (const auto& e : symbols_) out.push_back(e.first);
    return out;
}

// Replays the ops in list order and trusts load() to have filled the arguments each one needs. The
// radius of a roundRect is passed on doubled, so 12 in the file becomes 24 here.
void MovieLibrary::draw(const std::vector<GraphicsOp>& ops, Graphics& g) {
    for (const GraphicsOp& o : ops) {
        const float* v = o.v;
        if (o.op == "fill") g.beginFill(o.color, o.alpha);
        else if (o.op == "endFill") g.endFill();
        else if (o.op == "line") g.lineStyle(v[0], o.color, o.alpha);
        else if (o.op == "noLine") g.lineStyle();
        else if (o.op == "moveTo") g.moveTo(v[0], v[1]);
        else if (o.op == "lineTo") g.lineTo(v[0], v[1]);
        else if (o.op == "curveTo") g.curveTo(v[0], v[1], v[2], v[3]);
        else if (o.op == "rect") g.drawRect(v[0], v[1], v[2], v[3]);
        else if (o.op == "roundRect") g.drawRoundRect(v[0], v[1], v[2], v[3], 2 * v[4]);
        else if (o.op == "circle") g.drawCircle(v[0], v[1], v[2]);
        else if (o.op == "ellipse") g.drawEllipse(v[0], v[1], v[2], v[3]);
    }
    // Closes a fill that the list began but did not end.
    g.endFill();
}

std::shared_ptr<DisplayObject> MovieLibrary::create(const std::string& linkage) const {
    auto it = symbols_.find(linkage);
    if (it == symbols_.end()) return nullptr;
    const Symbol& s = it->second;
    if (s.type == "shape") {
        auto shape = std::make_shared<Shape>();
        draw(s.graphics, shape->graphics());
        return shape;
    }
    if (s.type == "movieclip" || s.type == "sprite") {
        // shared_from_this() needs the library to be owned by a shared_ptr, which parse() ensures.
        // The clip is given the symbol's own Timeline, not a copy, so changing it through one clip
        // would change it for the others.
        auto clip = std::make_shared<MovieClip>(s.timeline, shared_from_this());
        draw(s.graphics, clip->graphics());
        return clip;
    }
    if (s.type == "button") {
        // Each button gets freshly built states, so two instances share none. Absent optional
        // states go in as null, and SimpleButton falls back from those by itself.
        return std::make_shared<SimpleButton>(create(s.up), s.over.empty() ? nullptr : create(s.over),
                                              s.down.empty() ? nullptr : create(s.down),
                                              s.hit.empty() ? nullptr : create(s.hit));
    }
    if (s.type == "bitmap") {
        // The cache is mutable so that this const method can fill it. A null result is stored too:
        // a missing image is reported once, and later bitmaps of that path get null without
        // another call to the resolver.
        auto cached = images_.find(s.image);
        if (cached == images_.end()) {
            std::shared_ptr<BitmapData> data = resolver_ ? resolver_(s.image) : nullptr;
            if (!data) display::reportError("symbol \"" + linkage + "\": no image \"" + s.image + "\"");
            cached = images_.emplace(s.image, data).first;
        }
        return std::make_shared<Bitmap>(cached->second, s.smoothing);
    }
    // Only text symbols get this far, since load() refuses unknown types and the others have
    // returned above.
    auto field = std::make_shared<TextField>();
    TextFormat f;
    f.font = s.font;
    f.size = s.size;
    f.color = s.color;
    f.bold = s.bold;
    // Loading does not check this word, so anything but "center" or "right" means left. In the
    // same way an unknown autoSize means none.
    f.align = s.align == "center" ? TextFormat::Align::Center
              : s.align == "right" ? TextFormat::Align::Right
                                   : TextFormat::Align::Left;
    field->setDefaultTextFormat(f);
    field->setWidth(s.width);
    field->setHeight(s.height);
    field->setWordWrap(s.wordWrap);
    field->setMultiline(s.multiline);
    field->setEmbedFonts(true);
    field->setAutoSize(s.autoSize == "left"     ? TextField::AutoSize::Left
                       : s.autoSize == "center" ? TextField::AutoSize::Center
                       : s.autoSize == "right"  ? TextField::AutoSize::Right
                                                : TextField::AutoSize::None);
    field->setText(s.text);
    return field;
}

// Builds the object first and tests it afterwards, so a symbol of another type costs a full build
// before the answer is null.
std::shared_ptr<MovieClip> MovieLibrary::createMovieClip(const std::string& linkage) const {
    return std::dynamic_pointer_cast<MovieClip>(create(linkage));
}

}  // namespace vector
