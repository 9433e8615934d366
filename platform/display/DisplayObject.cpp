#include "display/DisplayObject.h"

#include <algorithm>
#include <cmath>

#include "display/DisplayEvent.h"
#include "display/DisplayObjectContainer.h"
#include "display/FragmentFilter.h"
#include "display/Stage.h"
#include "display/TouchEvent.h"

namespace display {

namespace {
constexpr float kPi = 3.14159265358979323846f;

float normalizeAngle(float a) {
    if (!std::isfinite(a)) return 0;
    a = std::fmod(a, 2 * kPi);
    if (a < -kPi) a += 2 * kPi;
    if (a > kPi) a -= 2 * kPi;
    return a;
}

bool nearlyEqual(float a, float b) { return std::fabs(a - b) < 1e-5f; }

CaptureListenerId nextCaptureId() {
    static uint64_t next = 0;
    return CaptureListenerId{++next};
}
}  // namespace

struct DisplayObject::Extras {
    struct CaptureEntry {
        CaptureListenerId id;
        std::shared_ptr<Listener> fn;
    };
    std::map<std::string, std::vector<CaptureEntry>, std::less<>> captureListeners;
    std::string name;
    std::shared_ptr<FragmentFilter> filter;
    std::shared_ptr<DisplayObject> mask;
};

DisplayObject::Extras& DisplayObject::extras() {
    if (!extras_) extras_ = std::make_unique<Extras>();
    return *extras_;
}

const std::string& DisplayObject::name() const {
    static const std::string kNone;
    return extras_ ? extras_->name : kNone;
}

void DisplayObject::setName(std::string v) {
    if (v.empty() && !extras_) return;
    extras().name = std::move(v);
}

const std::shared_ptr<FragmentFilter>& DisplayObject::filter() const {
    static const std::shared_ptr<FragmentFilter> kNone;
    return extras_ ? extras_->filter : kNone;
}

void DisplayObject::setFilter(std::shared_ptr<FragmentFilter> f) {
    if (!f && !extras_) return;
    extras().filter = std::move(f);
    maskOrFilter_ = extras_->filter || extras_->mask;
}

const std::shared_ptr<DisplayObject>& DisplayObject::mask() const {
    static const std::shared_ptr<DisplayObject> kNone;
    return extras_ ? extras_->mask : kNone;
}

void DisplayObject::setMask(std::shared_ptr<DisplayObject> m, bool inverted) {
    maskInverted_ = inverted;
    if (!m && !extras_) return;
    extras().mask = std::move(m);
    maskOrFilter_ = extras_->filter || extras_->mask;
}

DisplayObject::DisplayObject() = default;

DisplayObject::~DisplayObject() = default;

void DisplayObject::setRotation(float radians) {
    radians = normalizeAngle(radians);
    if (rotation_ != radians) { rotation_ = radians; transformDirty_ = true; }
}
void DisplayObject::setScaleX(float v) {
    if (scaleX_ != v) { scaleX_ = v; transformDirty_ = true; }
}
void DisplayObject::setScaleY(float v) {
    if (scaleY_ != v) { scaleY_ = v; transformDirty_ = true; }
}
void DisplayObject::setScale(float v) {
    setScaleX(v);
    setScaleY(v);
}
void DisplayObject::setSkewX(float v) {
    v = normalizeAngle(v);
    if (skewX_ != v) { skewX_ = v; transformDirty_ = true; }
}
void DisplayObject::setSkewY(float v) {
    v = normalizeAngle(v);
    if (skewY_ != v) { skewY_ = v; transformDirty_ = true; }
}
void DisplayObject::setPivotX(float v) {
    if (pivotX_ != v) { pivotX_ = v; transformDirty_ = true; }
}
void DisplayObject::setPivotY(float v) {
    if (pivotY_ != v) { pivotY_ = v; transformDirty_ = true; }
}
void DisplayObject::setAlpha(float v) { alpha_ = std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 1.0f; }

const Matrix& DisplayObject::transformationMatrix() const {
    if (transformDirty_) {
        transformDirty_ = false;
        if (skewX_ == 0 && skewY_ == 0) {
            if (rotation_ == 0) {
                matrix_ = unturnedMatrix();
                return matrix_;
            }
            const float cs = std::cos(rotation_), sn = std::sin(rotation_);
            const float a = scaleX_ * cs, b = scaleX_ * sn, c = -scaleY_ * sn, d = scaleY_ * cs;
            matrix_ = Matrix(a, b, c, d, x_ - pivotX_ * a - pivotY_ * c, y_ - pivotX_ * b - pivotY_ * d);
            return matrix_;
        }
        const float a = std::cos(rotation_ + skewY_) * scaleX_;
        const float b = std::sin(rotation_ + skewY_) * scaleX_;
        const float c = -std::sin(rotation_ + skewX_) * scaleY_;
        const float d = std::cos(rotation_ + skewX_) * scaleY_;
        matrix_ = Matrix(a, b, c, d, x_ - pivotX_ * a - pivotY_ * c, y_ - pivotX_ * b - pivotY_ * d);
    }
    return matrix_;
}

void DisplayObject::setTransformationMatrix(const Matrix& m) {
    // The columns give the two axes: their angles are rotation + skew, their lengths the scales.
    const float angleX = std::atan2(m.b, m.a);   // rotation + skewY
    const float angleY = std::atan2(-m.c, m.d);  // rotation + skewX
    scaleX_ = std::sqrt(m.a * m.a + m.b * m.b);
    scaleY_ = std::sqrt(m.c * m.c + m.d * m.d);
    if (nearlyEqual(normalizeAngle(angleX - angleY), 0)) {
        rotation_ = normalizeAngle(angleX);
        skewX_ = skewY_ = 0;
    } else {
        rotation_ = 0;
        skewX_ = normalizeAngle(angleY);
        skewY_ = normalizeAngle(angleX);
    }
    x_ = m.tx + pivotX_ * m.a + pivotY_ * m.c;
    y_ = m.ty + pivotX_ * m.b + pivotY_ * m.d;
    matrix_ = m;
    transformDirty_ = true;
}

DisplayObject* DisplayObject::root() {
    DisplayObject* node = this;
    while (node->parent_) node = node->parent_;
    return node;
}

Stage* DisplayObject::stage() {
    DisplayObject* r = root();
    return r->isStage() ? static_cast<Stage*>(r) : nullptr;
}

bool DisplayObject::isAncestorOf(const DisplayObject* other) const {
    for (const DisplayObject* node = other ? other->parent_ : nullptr; node; node = node->parent_)
        if (node == this) return true;
    return false;
}

Matrix DisplayObject::getTransformationMatrix(const DisplayObject* targetSpace) const {
    if (targetSpace == this) return Matrix();
    if (targetSpace == parent_ && targetSpace) return transformationMatrix();
    if (!targetSpace) {
        Matrix m;
        for (const DisplayObject* node = this; node; node = node->parent_) m = m.concat(node->transformationMatrix());
        return m;
    }
    // Through the nearest common ancestor.
    std::vector<const DisplayObject*> mine;
    for (const DisplayObject* node = this; node; node = node->parent_) mine.push_back(node);
    const DisplayObject* common = nullptr;
    for (const DisplayObject* node = targetSpace; node && !common; node = node->parent_)
        if (std::find(mine.begin(), mine.end(), node) != mine.end()) common = node;
    Matrix up;
    for (const DisplayObject* node = this; node && node != common; node = node->parent_)
        up = up.concat(node->transformationMatrix());
    Matrix target;
    for (const DisplayObject* node = targetSpace; node && node != common; node = node->parent_)
        target = target.concat(node->transformationMatrix());
    return up.concat(target.inverted());
}

Rectangle DisplayObject::getBounds(const DisplayObject* targetSpace) const {
    const Point p = getTransformationMatrix(targetSpace).transformPoint(0, 0);
    return {p.x, p.y, 0, 0};
}

float DisplayObject::width() const { return getBounds(parent_).width; }
float DisplayObject::height() const { return getBounds(parent_).height; }

void DisplayObject::setWidth(float v) {
    float actual;
    if (scaleX_ == 0 || !std::isfinite(scaleX_)) {
        setScaleX(1);
        actual = width();
    } else {
        actual = std::fabs(width() / scaleX_);
    }
    if (actual > 0) setScaleX(v / actual);
}

void DisplayObject::setHeight(float v) {
    float actual;
    if (scaleY_ == 0 || !std::isfinite(scaleY_)) {
        setScaleY(1);
        actual = height();
    } else {
        actual = std::fabs(height() / scaleY_);
    }
    if (actual > 0) setScaleY(v / actual);
}

Point DisplayObject::localToGlobal(const Point& local) const {
    return getTransformationMatrix(nullptr).transformPoint(local);
}

Point DisplayObject::globalToLocal(const Point& global) const {
    return getTransformationMatrix(nullptr).inverted().transformPoint(global);
}

bool DisplayObject::hitTestMask(const Point& localPoint) const {
    const std::shared_ptr<DisplayObject>& mask = this->mask();
    if (!mask) return true;
    Point inMask;
    if (mask->parent_ || mask->isStage()) {
        inMask = mask->globalToLocal(localToGlobal(localPoint));
    } else {
        inMask = mask->transformationMatrix().inverted().transformPoint(localPoint);
    }
    const bool inside = mask->getBounds(mask.get()).contains(inMask) && mask->hitTest(inMask) != nullptr;
    return maskInverted_ ? !inside : inside;
}

DisplayObject* DisplayObject::hitTest(const Point& localPoint) {
    if (!visible_ || !touchable_ || disposed_) return nullptr;
    if (!hitTestMask(localPoint)) return nullptr;
    return getBounds(this).contains(localPoint) ? this : nullptr;
}

void DisplayObject::removeFromParent(bool dispose) {
    if (parent_) {
        parent_->removeChild(this, dispose);
    } else if (dispose) {
        this->dispose();
    }
}

void DisplayObject::dispose() {
    if (disposed_) return;
    disposed_ = true;
    removeEventListeners();
    // The name stays: a disposed object can still be told apart.
    if (extras_) {
        auto gone = std::move(extras_->captureListeners);
        extras_->captureListeners.clear();
        for (const auto& [type, list] : gone) listenersChanged(type, -static_cast<int>(list.size()));
        extras_->filter.reset();
        extras_->mask.reset();
    }
    maskOrFilter_ = false;
}

CaptureListenerId DisplayObject::addCaptureListener(const std::string& type, Listener listener) {
    if (!listener) return {};
    const CaptureListenerId id = nextCaptureId();
    extras().captureListeners[type].push_back({id, std::make_shared<Listener>(std::move(listener))});
    listenersChanged(type, 1);
    return id;
}

bool DisplayObject::removeCaptureListener(CaptureListenerId id) {
    if (!extras_) return false;
    auto& listeners = extras_->captureListeners;
    for (auto it = listeners.begin(); it != listeners.end(); ++it) {
        auto& list = it->second;
        auto found =
            std::find_if(list.begin(), list.end(), [id](const Extras::CaptureEntry& e) { return e.id == id; });
        if (found != list.end()) {
            list.erase(found);
            const std::string type = it->first;
            if (list.empty()) listeners.erase(it);
            listenersChanged(type, -1);
            return true;
        }
    }
    return false;
}

bool DisplayObject::hasCaptureListener(const std::string& type) const {
    return extras_ && extras_->captureListeners.count(type);
}

bool DisplayObject::invokeCaptureListeners(runtime::Event& event) {
    if (!extras_) return true;
    // The extras outlive the call: they go only with the object, which the
    // dispatch holds.
    auto& listeners = extras_->captureListeners;
    auto it = listeners.find(event.type());
    if (it == listeners.end()) return true;
    const std::vector<Extras::CaptureEntry> snapshot = it->second;
    event.setCurrentTarget(this);
    for (const Extras::CaptureEntry& entry : snapshot) {
        auto now = listeners.find(event.type());
        if (now == listeners.end()) break;
        if (std::none_of(now->second.begin(), now->second.end(),
                         [&](const Extras::CaptureEntry& e) { return e.id == entry.id; }))
            continue;
        (*entry.fn)(event);
        if (event.isImmediatePropagationStopped()) break;
    }
    return true;
}

bool DisplayObject::dispatchEvent(runtime::Event& event) {
    event.resetPropagation();
    event.setTarget(this);
    // Hold every object of the path: a listener may take them off the tree.
    std::vector<std::shared_ptr<DisplayObject>> keep;
    std::vector<DisplayObject*> path;  // parent, grandparent, …
    if (auto self = sharedSelf()) keep.push_back(std::move(self));
    for (DisplayObject* node = parent_; node; node = node->parent_) {
        path.push_back(node);
        if (auto held = node->sharedSelf()) keep.push_back(std::move(held));
    }
    auto* touch = dynamic_cast<TouchEvent*>(&event);
    auto visit = [touch](DisplayObject* node) { return !touch || touch->markVisited(node); };

    for (auto it = path.rbegin(); it != path.rend() && !event.isPropagationStopped(); ++it)
        if ((*it)->hasCaptureListener(event.type())) (*it)->invokeCaptureListeners(event);
    if (!event.isPropagationStopped() && visit(this)) {
        invokeCaptureListeners(event);
        if (!event.isImmediatePropagationStopped()) invokeListeners(event);
    }
    if (event.bubbles()) {
        for (DisplayObject* node : path) {
            if (event.isPropagationStopped()) break;
            if (visit(node)) node->invokeListeners(event);
        }
    }
    return !event.isDefaultPrevented();
}

namespace {
constexpr const char* kBroadcastTypeNames[DisplayObject::kBroadcastTypes] = {
    DisplayEvent::ENTER_FRAME, DisplayEvent::ADDED_TO_STAGE, DisplayEvent::REMOVED_FROM_STAGE,
    DisplayEvent::KEY_DOWN, DisplayEvent::KEY_UP};
}  // namespace

int DisplayObject::broadcastIndex(const std::string& type) {
    for (int i = 0; i < kBroadcastTypes; ++i)
        if (type == kBroadcastTypeNames[i]) return i;
    return -1;
}

std::uint32_t DisplayObject::broadcastListenersWithin(int index) const {
    const std::string type = kBroadcastTypeNames[index];
    std::size_t n = listenerCount(type);
    if (extras_) {
        auto it = extras_->captureListeners.find(type);
        if (it != extras_->captureListeners.end()) n += it->second.size();
    }
    return static_cast<std::uint32_t>(n);
}

void DisplayObject::listenersChanged(const std::string& type, int delta) {
    const int index = broadcastIndex(type);
    if (index < 0 || delta == 0) return;
    DisplayObjectContainer* node = asContainer();
    for (node = node ? node : parent_; node; node = node->parent())
        node->broadcastListeners_[index] += static_cast<std::uint32_t>(delta);
}

void DisplayObject::collectListeners(const std::string& type, int, std::vector<std::shared_ptr<DisplayObject>>& out) {
    if (hasEventListener(type) || hasCaptureListener(type))
        if (auto self = sharedSelf()) out.push_back(std::move(self));
}

void DisplayObject::broadcastEvent(runtime::Event& event) {
    std::vector<std::shared_ptr<DisplayObject>> all;
    collectListeners(event.type(), broadcastIndex(event.type()), all);
    for (auto& node : all)
        if (node->hasEventListener(event.type()) || node->hasCaptureListener(event.type()))
            node->dispatchEvent(event);
}

}  // namespace display
