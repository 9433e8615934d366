#include "graphics/starling/MaskController.h"

#include <algorithm>

#include "display/DisplayObjectContainer.h"

namespace game {

MaskController::MaskController(std::shared_ptr<anim::Animator> animator) : animator_(animator) {}

MaskController::~MaskController() {
    if (registered_)
        if (auto a = animator_.lock()) a->remove(this);
}

MaskController::MaskData& MaskController::record(const std::string& name) {
    auto it = records_.find(name);
    if (it != records_.end()) return *it->second;
    auto data = std::make_shared<MaskData>();
    data->name = name;
    records_[name] = data;
    list_.push_back(data);
    if (!registered_) {
        // No rebuild: the controller is first advanced once the display tree
        // changes, which the clip's arrival on the stage brings about.
        if (auto a = animator_.lock()) a->add(this);
        registered_ = true;
    }
    return *data;
}

void MaskController::registerMask(display::DisplayObject* mask, const std::string& name) {
    if (!mask) return;
    record(name).mask = mask;
}

void MaskController::registerMasked(display::Sprite* sprite, const std::string& name) {
    if (!sprite) return;
    MaskData& data = record(name);
    for (const Masked& m : data.masked)
        if (m.sprite == sprite) return;
    auto clip = std::make_shared<display::Quad>(10.f, 10.f, 0xFFFFFF);
    sprite->setMask(clip);
    data.masked.push_back({sprite, clip});
}

void MaskController::unregisterMasked(display::Sprite* sprite, const std::string& name) {
    auto it = records_.find(name);
    if (it == records_.end()) return;
    auto& list = it->second->masked;
    list.erase(std::remove_if(list.begin(), list.end(), [&](const Masked& m) { return m.sprite == sprite; }),
               list.end());
}

void MaskController::unregisterMask(display::DisplayObject*, const std::string& name) {
    auto it = records_.find(name);
    if (it == records_.end()) return;
    std::shared_ptr<MaskData> data = it->second;
    records_.erase(it);
    for (auto l = list_.rbegin(); l != list_.rend(); ++l) {
        if (*l == data) {
            list_.erase(std::next(l).base());
            break;
        }
    }
    if (list_.empty() && registered_) {
        if (auto a = animator_.lock()) a->remove(this);
        registered_ = false;
    }
    destroyRecord(*data);
}

void MaskController::destroyRecord(MaskData& data) {
    data.mask = nullptr;
    for (Masked& m : data.masked) {
        if (m.sprite->mask() == m.clip) m.sprite->setMask(nullptr);
        m.clip->dispose();
    }
    data.masked.clear();
}

void MaskController::advanceTime(double) {
    // Records may end while we walk (a masked clip's frame code cannot reach
    // here, but keep the walk safe against a changing list all the same).
    std::vector<std::shared_ptr<MaskData>> snapshot = list_;
    for (auto r = snapshot.rbegin(); r != snapshot.rend(); ++r) {
        MaskData& data = **r;
        if (!data.mask || !data.mask->stage()) continue;
        data.mask->setVisible(false);
        for (auto m = data.masked.rbegin(); m != data.masked.rend(); ++m) {
            // The mask is invisible now, but its bounds still count its art.
            const display::Rectangle b = data.mask->getBounds(m->sprite);
            m->clip->setX(b.x);
            m->clip->setY(b.y);
            m->clip->setSize(b.width, b.height);
        }
    }
}

}  // namespace game
