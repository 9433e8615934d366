#pragma once

#include <any>
#include <functional>

#include "screen/audio/AudioEngine.h"
#include "core/notifications/AppNotifications.h"
#include "core/notifications/NotificationObserver.h"
#include "runtime/Random.h"

namespace game {

// Chooses the background music by the layer on screen: the map theme on the
// map (not restarted while it plays), one of the game themes at random on the
// game layer; other layers leave the music alone. Plays the dialog-hiding sound
// when dialogs close.
class BgSoundController : public NotificationObserver {
public:
    enum class LayerKind { Map, Game, Other };
    // Tells which kind of layer a "layerShown" notification carries.
    using LayerClassifier = std::function<LayerKind(const std::shared_ptr<ILayer>& layer)>;

    BgSoundController(AudioEngine& audio, LayerClassifier classify, runtime::IRandomSource& random);
    ~BgSoundController() override;

    void start();
    bool mapThemePlaying() const { return mapThemePlaying_; }

    NotificationHandler notificationHandler(std::string_view method) override;

private:
    void onDialogShown() {}
    void onDialogsHiding();
    void onLayerShown(const std::shared_ptr<ILayer>& layer);
    void play(const char* theme);

    AudioEngine& audio_;
    LayerClassifier classify_;
    runtime::IRandomSource& random_;
    bool mapThemePlaying_ = false;
};

}  // namespace game
