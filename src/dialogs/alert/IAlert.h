#pragma once

#include <memory>
#include <vector>

#include "runtime/Json.h"
#include "screen/layers/IDialog.h"

namespace game {

// One entry of the alert queue behind the map's alert button.
class IAlert {
public:
    virtual ~IAlert() = default;
    // A dialog to show for the alert (a new one each call).
    virtual std::shared_ptr<IDialog> getDialog() = 0;
};

// An update is available: each call gives a new, optional update dialog.
class AlertUpdateAvailable : public IAlert {
public:
    std::shared_ptr<IDialog> getDialog() override;
};

// The alert queue of the run, oldest first. Alerts are only added: opening one
// leaves it (and the badge count) where it is.
class AlertController {
public:
    void addAlert(std::shared_ptr<IAlert> alert) {
        if (alert) alerts_.push_back(std::move(alert));
    }
    // What a login answer asks for: an update alert when the server says a
    // newer version exists ("isUpdateAvailable"). A later login that says so
    // again adds none while one is queued, so the count stays one per update.
    void onLogin(const runtime::Json& loginData);
    IAlert* getAlertFirst() const { return alerts_.empty() ? nullptr : alerts_.front().get(); }
    std::size_t amount() const { return alerts_.size(); }

private:
    std::vector<std::shared_ptr<IAlert>> alerts_;
};

}  // namespace game
