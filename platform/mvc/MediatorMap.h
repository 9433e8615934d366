#pragma once

#include <functional>
#include <memory>
#include <typeindex>
#include <vector>

#include "mvc/IViewRoot.h"
#include "mvc/Injector.h"
#include "mvc/Mediator.h"

namespace mvc {

// Pairs views with mediators. Once attached to a root, every view of a mapped
// class in the tree gets one mediator per mapping: those already there when the
// map attaches or a mapping is added, and those that join later. A mediator is
// destroyed when its view leaves the tree, when it is unmediated, and at the
// latest when the map is destroyed (the newest first).
//
// While a mediator is built, its view is mapped in the injector under the
// mapped view class and as `IView`, so its constructor or `inject` can take it.
class MediatorMap {
public:
    explicit MediatorMap(Injector& injector);
    ~MediatorMap();
    MediatorMap(const MediatorMap&) = delete;
    MediatorMap& operator=(const MediatorMap&) = delete;
    // The injector the mediators are built with (what they take is mapped there).
    Injector& injector() { return injector_; }

    template <typename View, typename M>
        requires std::derived_from<View, IView> && std::derived_from<M, Mediator>
    void map() {
        Mapping m;
        m.view = std::type_index(typeid(View));
        m.mediator = std::type_index(typeid(M));
        m.matches = [](const std::shared_ptr<IView>& v) { return dynamic_cast<View*>(v.get()) != nullptr; };
        m.make = [](Injector& in, const std::shared_ptr<IView>& v) {
            Injector::Scoped<View> asView(in, std::dynamic_pointer_cast<View>(v));
            Injector::Scoped<IView> asIView(in, v);
            return std::static_pointer_cast<Mediator>(in.instantiate<M>());
        };
        addMapping(std::move(m));
    }
    // Removes the mapping and destroys the mediators it made.
    template <typename View, typename M>
    void unmap() {
        removeMappings(std::type_index(typeid(View)), std::type_index(typeid(M)), false);
    }
    // Removes every mapping of the view class and destroys their mediators.
    template <typename View>
    void unmap() {
        removeMappings(std::type_index(typeid(View)), std::type_index(typeid(void)), true);
    }
    template <typename View>
    bool hasMapping() const {
        for (const auto& m : mappings_)
            if (m.view == std::type_index(typeid(View))) return true;
        return false;
    }

    // Starts looking after the tree below `root` (mediating what is there now),
    // besides the trees it looks after already; a root attached twice counts once.
    void attach(std::shared_ptr<IViewRoot> root);
    // Stops looking after one tree (its mediators stay), or after all of them.
    void detach(const IViewRoot* root);
    void detach();
    bool isAttached(const IViewRoot* root) const;

    // Builds the mediators of the mapped classes for a view (also outside any tree).
    void mediate(const std::shared_ptr<IView>& view);
    // Destroys the view's mediators.
    void unmediate(const IView* view);
    // Destroys every mediator, the newest first; the mappings stay.
    void unmediateAll();

    bool hasMediator(const IView* view) const;
    // The view's mediator of class `M`, or null.
    template <typename M>
    std::shared_ptr<M> mediatorOf(const IView* view) const {
        for (const auto& p : pairs_)
            if (p.view.get() == view && p.mediatorType == std::type_index(typeid(M)))
                return std::static_pointer_cast<M>(p.mediator);
        return nullptr;
    }
    std::size_t mediatorCount() const noexcept { return pairs_.size(); }

    // Unmediates everything, detaches and drops the mappings. Idempotent.
    void destroy();

private:
    struct Mapping {
        std::type_index view = std::type_index(typeid(void));
        std::type_index mediator = std::type_index(typeid(void));
        std::function<bool(const std::shared_ptr<IView>&)> matches;
        std::function<std::shared_ptr<Mediator>(Injector&, const std::shared_ptr<IView>&)> make;
    };
    struct Pair {
        std::shared_ptr<IView> view;
        std::type_index viewType;
        std::type_index mediatorType;
        std::shared_ptr<Mediator> mediator;
    };

    void addMapping(Mapping m);
    void removeMappings(std::type_index view, std::type_index mediator, bool anyMediator);
    void mediateWith(const Mapping& m, const std::shared_ptr<IView>& view);
    void destroyPairs(const std::function<bool(const Pair&)>& which);
    bool paired(const IView* view, std::type_index viewType, std::type_index mediatorType) const;

    Injector& injector_;
    std::vector<Mapping> mappings_;
    std::vector<Pair> pairs_;
    struct Root {
        std::shared_ptr<IViewRoot> root;
        IViewRoot::WatchId watch = 0;
    };
    std::vector<Root> roots_;
};

}  // namespace mvc
