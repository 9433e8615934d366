#pragma once

#include <functional>
#include <memory>
#include <string>

#include "core/notifications/NotificationObserver.h"

namespace game {

class IDialog;

// Tells the analytics hub's dialogs tracker of each dialog shown, and of the
// current dialog when the dialogs begin to hide, by the dialog's class name
// without its namespace (an empty text when there is none).
class AnalyticsDialogsObserver : public NotificationObserver {
public:
    // `currentDialog`: the layer manager's current dialog, null when none.
    explicit AnalyticsDialogsObserver(std::function<std::shared_ptr<IDialog>()> currentDialog);
    ~AnalyticsDialogsObserver() override;
    AnalyticsDialogsObserver(const AnalyticsDialogsObserver&) = delete;
    AnalyticsDialogsObserver& operator=(const AnalyticsDialogsObserver&) = delete;

    NotificationHandler notificationHandler(std::string_view method) override;
    static std::string dialogName(const IDialog* dialog);

private:
    void onDialogShown(const DialogShownData& shown);
    void onDialogsHiding();

    std::function<std::shared_ptr<IDialog>()> currentDialog_;
};

}  // namespace game
