/*
 * Reports dialog names to the analytics tracker when dialogs open and hide. The constructor
 * subscribes by method name, notificationHandler() turns that name into a bound member function,
 * and both handlers pass on the result of dialogName().
 */
#include "app/AnalyticsDialogsObserver.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

#include "screen/layers/LayerManager.h"
#include "core/notifications/AppNotifications.h"
#include "core/notifications/NotificationCenter.h"
#include "model/analytics/Analytics.h"

namespace game {

AnalyticsDialogsObserver::AnalyticsDialogsObserver(std::function<std::shared_ptr<IDialog>()> currentDialog)
    : currentDialog_(std::move(currentDialog)) {
    // The method text must match an entry in the table of notificationHandler().
    NotificationCenter::addObserver(LayerManagerNotifications::DIALOG_SHOWN, *this, "onDialogShown");
    NotificationCenter::addObserver(LayerManagerNotifications::DIALOGS_HIDING, *this, "onDialogsHiding");
}

AnalyticsDialogsObserver::~AnalyticsDialogsObserver() { NotificationCenter::removeObserverForAllNotifications(this); }

NotificationHandler AnalyticsDialogsObserver::notificationHandler(std::string_view method) {
    static const NotificationHandlers<AnalyticsDialogsObserver> handlers{
        {"onDialogShown", LayerManagerNotifications::DIALOG_SHOWN, &AnalyticsDialogsObserver::onDialogShown},
        {"onDialogsHiding", &AnalyticsDialogsObserver::onDialogsHiding}};
    return handlers.bind(*this, method);
}

std::string AnalyticsDialogsObserver::dialogName(const IDialog* dialog) {
    if (!dialog) return {};
    const char* mangled = typeid(*dialog).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    // Copied before the buffer is freed; if demangling fails the raw name is used, and freeing
    // null does nothing.
    std::string name = status == 0 && demangled ? demangled : mangled;
    std::free(demangled);
    // For example, game::AlertDialog becomes AlertDialog.
    const auto colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

void AnalyticsDialogsObserver::onDialogShown(const DialogShownData& shown) {
    Analytics::instance().dialogsTracker().onDialogOpened(dialogName(shown.dialog.get()));
}

void AnalyticsDialogsObserver::onDialogsHiding() {
    // The handler receives no dialog, so it asks for the current one; the temporary shared pointer
    // lives until the statement ends, which keeps the raw pointer valid.
    Analytics::instance().dialogsTracker().onDialogClosed(dialogName(currentDialog_ ? currentDialog_().get() : nullptr));
}

}  // namespace game
