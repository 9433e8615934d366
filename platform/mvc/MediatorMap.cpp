/*
 * Views reach `mediateWith` from a root's watch, from a walk of a tree, or from a direct
 * `mediate`; it builds the mediator and lists the pair, and `destroyPairs` is the one way out of
 * that list. Mediators may call back into the map from `initialize` and `destroy`, so loops that
 * run them work on copies or recheck their index.
 */
#include "mvc/MediatorMap.h"

#include <algorithm>
#include <utility>

namespace mvc {

MediatorMap::MediatorMap(Injector& injector) : injector_(injector) {}

MediatorMap::~MediatorMap() { destroy(); }

void MediatorMap::addMapping(Mapping m) {
    for (const auto& existing : mappings_)
        if (existing.view == m.view && existing.mediator == m.mediator) return;  // mapped already
    mappings_.push_back(std::move(m));
    if (roots_.empty()) return;
    // Views already in the trees get the new mapping's mediator now.
    const Mapping mapping = mappings_.back();
    // Collected first, so that an `initialize` that changes the tree does not disturb the walk. A
    // view met under two roots is paired once, thanks to `paired`.
    std::vector<std::shared_ptr<IView>> views;
    const auto roots = roots_;
    for (const auto& r : roots) r.root->forEachView([&views](const std::shared_ptr<IView>& v) { views.push_back(v); });
    for (const auto& v : views) mediateWith(mapping, v);
}

void MediatorMap::removeMappings(std::type_index view, std::type_index mediator, bool anyMediator) {
    auto gone = [&](std::type_index v, std::type_index m) { return v == view && (anyMediator || m == mediator); };
    // The mappings go before the pairs, so a `destroy` that mediates the view again cannot bring
    // back the mediator being removed.
    mappings_.erase(std::remove_if(mappings_.begin(), mappings_.end(),
                                   [&](const Mapping& m) { return gone(m.view, m.mediator); }),
                    mappings_.end());
    destroyPairs([&](const Pair& p) { return gone(p.viewType, p.mediatorType); });
}

void MediatorMap::attach(std::shared_ptr<IViewRoot> root) {
    if (!root || isAttached(root.get())) return;
    Root r{root, 0};
    // The watch starts before the walk, so views joining meanwhile are not missed; one seen both
    // ways is stopped by `paired`. The listeners hold a bare `this`, so the root must be unwatched
    // before the map goes.
    r.watch = root->watch([this](const std::shared_ptr<IView>& v) { mediate(v); },
                          [this](const std::shared_ptr<IView>& v) { unmediate(v.get()); });
    roots_.push_back(r);
    std::vector<std::shared_ptr<IView>> views;
    root->forEachView([&views](const std::shared_ptr<IView>& v) { views.push_back(v); });
    for (const auto& v : views) mediate(v);
}

bool MediatorMap::isAttached(const IViewRoot* root) const {
    return std::any_of(roots_.begin(), roots_.end(), [&](const Root& r) { return r.root.get() == root; });
}

void MediatorMap::detach(const IViewRoot* root) {
    auto it = std::find_if(roots_.begin(), roots_.end(), [&](const Root& r) { return r.root.get() == root; });
    if (it == roots_.end()) return;
    if (it->watch) it->root->unwatch(it->watch);
    roots_.erase(it);
}

void MediatorMap::detach() {
    // The list is emptied before the first `unwatch`, so a call back into the map finds no root
    // attached.
    auto roots = std::move(roots_);
    roots_.clear();
    for (auto& r : roots)
        if (r.watch) r.root->unwatch(r.watch);
}

bool MediatorMap::paired(const IView* view, std::type_index viewType, std::type_index mediatorType) const {
    return std::any_of(pairs_.begin(), pairs_.end(), [&](const Pair& p) {
        // Comparing addresses is enough: the pair owns its view, so the address cannot be reused
        // while the pair is listed. The types are the mapped ones, so a view mapped under a base
        // and a derived class can have a pair for each.
        return p.view.get() == view && p.viewType == viewType && p.mediatorType == mediatorType;
    });
}

void MediatorMap::mediate(const std::shared_ptr<IView>& view) {
    if (!view) return;
    // A copy: a mediator's initialisation may add or remove mappings.
    const std::vector<Mapping> mappings = mappings_;
    for (const auto& m : mappings) mediateWith(m, view);
}

void MediatorMap::mediateWith(const Mapping& m, const std::shared_ptr<IView>& view) {
    if (!view || !m.matches(view) || paired(view.get(), m.view, m.mediator)) return;
    std::shared_ptr<Mediator> mediator = m.make(injector_, view);
    if (!mediator) return;
    // Listed before `initialize`, so the mediator can already be found from there and a nested
    // `mediate` makes no second one. The local pointer keeps it alive if `initialize` unmediates
    // its own view.
    pairs_.push_back(Pair{view, m.view, m.mediator, mediator});
    mediator->initialize();
}

void MediatorMap::unmediate(const IView* view) {
    destroyPairs([view](const Pair& p) { return p.view.get() == view; });
}

void MediatorMap::unmediateAll() {
    destroyPairs([](const Pair&) { return true; });
}

void MediatorMap::destroyPairs(const std::function<bool(const Pair&)>& which) {
    // Newest first; each pair leaves the list before its mediator's destroy runs,
    // so a destroy that unmediates (or mediates) again finds a consistent list.
    for (std::size_t i = pairs_.size(); i-- > 0;) {
        // A nested removal can shorten the list below `i`. With five pairs, if the destroy at 4
        // removes two more, two are left: 3 and 2 are skipped and the loop goes on at 1.
        if (i >= pairs_.size() || !which(pairs_[i])) continue;
        // Held here, the view and the mediator both outlive the `destroy` call.
        Pair p = std::move(pairs_[i]);
        pairs_.erase(pairs_.begin() + static_cast<std::ptrdiff_t>(i));
        p.mediator->destroy();
    }
}

bool MediatorMap::hasMediator(const IView* view) const {
    return std::any_of(pairs_.begin(), pairs_.end(), [view](const Pair& p) { return p.view.get() == view; });
}

void MediatorMap::destroy() {
    // Detached first, so the trees report no more views while the mediators are destroyed.
    detach();
    unmediateAll();
    mappings_.clear();
}

}  // namespace mvc
