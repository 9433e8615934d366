/*
 * Holds one process-wide state of provider, current locale and listeners, and answers text lookups
 * from it. `setLocale` and `forceLocale` switch the locale and then call the listeners, which can
 * fetch their texts again through `getText`. Plural lookups add a suffix to the id first, and
 * `translateResources` walks a display tree, taking text ids from instance names. The state has no
 * lock.
 */
#include "core/localization/Localization.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace game {
namespace {
struct State {
    // Starts as an empty provider, so lookups before `init` warn and give empty texts instead of
    // meeting a null pointer.
    std::shared_ptr<BaseLocProvider> provider = std::make_shared<BaseLocProvider>();
    const VLocale* locale = &VLocale::EN;
    bool initialized = false;
    std::vector<ILocalizedComponent*> listeners;
};
State& state() {
    // Built on first use, so it is ready even for calls made during static initialization.
    static State s;
    return s;
}

void notifyListeners() {
    // A listener may add or remove listeners: work on a snapshot, skipping those
    // removed meanwhile.
    const auto snapshot = state().listeners;
    for (ILocalizedComponent* c : snapshot) {
        const auto& now = state().listeners;
        // The pointers are not owned, so one removed during this round may already be dangling. A
        // listener added meanwhile waits for the next change.
        if (std::find(now.begin(), now.end(), c) != now.end()) c->localizationUpdate();
    }
}
}  // namespace

void Localization::init(std::shared_ptr<BaseLocProvider> provider, const VLocale& locale) {
    state().provider = provider ? std::move(provider) : std::make_shared<BaseLocProvider>();
    // Set before `setLocale`, which may throw: the new provider and this flag then stay, with the
    // former locale.
    state().initialized = true;
    setLocale(locale);
}

void Localization::setLocale(const VLocale& locale) {
    if (!state().provider->isLocaleSupported(locale)) throw LocaleNotSupportedError(locale);
    // Only the address is kept, so the locale object must outlive its use here.
    state().locale = &locale;
    notifyListeners();
}

void Localization::forceLocale(const VLocale& locale) {
    state().locale = &locale;
    notifyListeners();
}

const VLocale& Localization::locale() { return *state().locale; }

bool Localization::isInitialized() { return state().initialized; }

std::string Localization::getText(const std::string& id, bool capitalizeFirstChar) {
    return state().provider->getText(id, capitalizeFirstChar, *state().locale);
}

const char* Localization::pluralSuffix(double num, const VLocale& locale) {
    if (!locale.areComplexPlural()) return (num == 1 || num == -1) ? "1" : "2";
    // Only the last two digits of the absolute value decide: 21 gives "1", 3 gives "2", 10 gives
    // "5". The teens are tested first, so 12 and 113 give "5" despite their last digit. A fraction
    // such as 1.5 falls between 1 and 5 and gives "2".
    const double n = std::fmod(std::fabs(num), 100.0);
    const double d = std::fmod(n, 10.0);
    if (n > 10 && n < 20) return "5";
    if (d > 1 && d < 5) return "2";
    if (d == 1) return "1";
    return "5";
}

std::string Localization::getNumText(double num, const std::string& id, bool capitalizeFirstChar) {
    // The stem "day" with form "2" looks up "day2".
    return getText(id + pluralSuffix(num, *state().locale), capitalizeFirstChar);
}

std::string Localization::getTextForm(const std::string& id, unsigned form) {
    return state().provider->getTextForm(id, form, *state().locale);
}

void Localization::addListener(ILocalizedComponent* component) {
    auto& l = state().listeners;
    if (component && std::find(l.begin(), l.end(), component) == l.end()) l.push_back(component);
}

void Localization::removeListener(ILocalizedComponent* component) {
    auto& l = state().listeners;
    l.erase(std::remove(l.begin(), l.end(), component), l.end());
}

std::string Localization::textIdOfName(const std::string& name) {
    const std::string marker = TF_SPLITTER;
    const std::size_t first = name.find(marker);
    if (first == std::string::npos) return {};
    // "tf__playtf__2" yields "play"; text before the first marker is ignored.
    const std::size_t start = first + marker.size();
    const std::size_t next = name.find(marker, start);
    return name.substr(start, next == std::string::npos ? std::string::npos : next - start);
}

void Localization::translateResources(IClassicDisplayNode* object) {
    // Absent button states arrive as null and end here.
    if (!object) return;
    switch (object->kind()) {
        case IClassicDisplayNode::Kind::SimpleButton:
            for (IClassicDisplayNode* state : object->buttonStates()) translateResources(state);
            break;
        case IClassicDisplayNode::Kind::Container:
            if (object->isTimelineClip() && object->instanceName().find(MC_SPLITTER) != std::string::npos)
                object->gotoAndStop(getText("lang"));
            // Children are read after the frame change, so those of the new frame get translated.
            for (IClassicDisplayNode* child : object->children()) translateResources(child);
            break;
        case IClassicDisplayNode::Kind::TextField: {
            const std::string name = object->instanceName();
            // Fields without the marker keep their text.
            if (name.find(TF_SPLITTER) != std::string::npos) object->setText(getText(textIdOfName(name)));
            break;
        }
        case IClassicDisplayNode::Kind::Other: break;
    }
}

// The locale returns to EN, and the dropped listeners are not notified.
void Localization::reset() { state() = State{}; }

}  // namespace game
