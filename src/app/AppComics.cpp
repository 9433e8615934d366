// The hub's side of the comics: the intro before the first tutorial level,
// the island 1 ending after its last level, and the loading and release of
// their pages' art.
#include <filesystem>

#include "app/AppComics.h"

#include "app/AppLearning.h"
#include "app/Config.h"
#include "comics/ComicsDocuments.h"
#include "comics/IntroLayer.h"
#include "comics/StoryComics.h"
#include "configuration/Constants.h"
#include "learning/LearningController.h"
#include "core/logger/Log.h"
#include "core/logger/Milestone.h"
#include "runtime/Files.h"
#include "screen/layers/LayerManager.h"
#include "screen/resources/ResourceManager.h"
#include "screen/resources/ResourceProcessor.h"
#include "screen/resources/ResourcesLoadingQueue.h"

namespace game {

namespace {
std::filesystem::path comicsFolder() {
    return runtime::Files::installFolder() / Config::getEmbeddedDirectory() / "comics";
}
}  // namespace

AppComics::AppComics(Env env) : env_(env) {}

AppComics::~AppComics() = default;

void AppComics::startFirstTutorialLevel() {
    if (env_.learning) env_.learning->startFirstTutorialLevel();
}

std::vector<std::string> AppComics::pageResources() {
    std::vector<std::string> names = IntroLayer::resources();
    names.push_back(ComicsDocuments::ISLAND_1_ENDING);
    return names;
}

ComicsController::Env AppComics::comicsEnv() {
    ComicsController::Env env;
    if (layers()) {
        env.screenWidth = layers()->size().currentWidth();
        env.screenHeight = layers()->size().currentHeight();
    }
    // A comics' layer may outlive this part (a callback still holding it when
    // the hub goes): it asks the hub's getter, never this object.
    env.releaseResource = [processor = env_.processor](const std::string& name) {
        if (ResourceProcessor* p = processor ? processor() : nullptr) p->disposeResource(name);
    };
    return env;
}

void AppComics::loadComicsArt(const std::vector<std::string>& names, std::function<void()> loaded,
                        std::function<void(const std::string&)> failed) {
    for (const std::string& name : names)
        if (!resources() || !resources()->hasResourceInfo(name)) {
            failed("no resource " + name);
            return;
        }
    // One queue at a time is enough: the intro and the ending never load together.
    auto queue = std::make_shared<ResourcesLoadingQueue>(resources(), names);
    comicsQueue_ = queue;
    std::weak_ptr<ResourcesLoadingQueue> weak = queue;
    auto done = std::make_shared<bool>(false);
    queue->startLoading(
        [this, weak, done, loaded](ILoadableComponent*, double progress) {
            if (progress < 1 || *done) return;
            *done = true;
            if (auto q = weak.lock(); q && comicsQueue_ == q) comicsQueue_.reset();
            if (loaded) loaded();
        },
        [this, weak, done, failed](const OptionalLoadingError& error) {
            if (*done) return;
            *done = true;
            if (auto q = weak.lock(); q && comicsQueue_ == q) comicsQueue_.reset();
            if (failed) failed(error ? error->message : std::string("the comics art did not load"));
        });
}

void AppComics::coverScreenForComics(const void* process, bool on) {
    if (!layers()) return;
    // A comics is modal from the moment it is asked for: while its art loads the
    // overlay hides the screen beneath, which takes no touches until the
    // comics has replaced it or given up.
    if (on) {
        layers()->loadingOverlay().addLoadingProcess(process);
        comicsCovered_ = layers()->currentLayer();
        if (auto covered = comicsCovered_.lock()) covered->setInteractionEnabled(false);
        return;
    }
    layers()->loadingOverlay().removeLoadingProcess(process);
    auto covered = comicsCovered_.lock();
    comicsCovered_.reset();
    // It takes touches again, on screen or once it comes back from the back
    // stack, unless a dialog open over it keeps it shut.
    if (covered && !(layers()->currentLayer() == covered && !layers()->currentDialogs().empty()))
        covered->setInteractionEnabled(true);
}

StoryComics& AppComics::storyComics() {
    if (!storyComics_) {
        StoryComics::Env env;
        env.showLayer = [this](const std::shared_ptr<ComicsLayer>& layer) {
            if (layers()) layers()->showLayer(layer);
        };
        env.showPreviousLayer = [this] {
            if (layers()) layers()->showPreviousLayer();
        };
        env.loadingOverlay = [this](const void* process, bool on) { coverScreenForComics(process, on); };
        env.load = [this](const std::vector<std::string>& names, std::function<void()> loaded,
                          std::function<void(const std::string&)> failed) {
            loadComicsArt(names, std::move(loaded), std::move(failed));
        };
        env.release = [this](const std::string& name) {
            if (resources()) resources()->releaseResource(name);
        };
        env.comicsEnv = [this] { return comicsEnv(); };
        storyComics_ = std::make_unique<StoryComics>(std::move(env));
    }
    return *storyComics_;
}

void AppComics::playStoryComics(const std::string& resource, std::function<void()> done) {
    if (resource == ComicsDocuments::ISLAND_1_ENDING) {
        if (auto ending = ComicsDocuments::islandOneEnding(comicsFolder())) {
            storyComics().show(*ending, std::move(done));
            return;
        }
    }
    Log::w("StoryComics", "no story comics \"" + resource + "\"");
    if (done) done();
}

void AppComics::startIntroOrFirstLevel() {
    auto document = Constants::IS_INTRO_REQUIRED() && layers()
                        ? ComicsDocuments::read(comicsFolder(), ComicsDocuments::INTRO)
                        : std::nullopt;
    if (!document) {
        startFirstTutorialLevel();
        return;
    }
    // The screen stays hidden while the intro's pages load; without them the first level starts at once.
    const void* process = &introLayer_;
    coverScreenForComics(process, true);
    loadComicsArt(
        IntroLayer::resources(),
        [this, process, doc = std::move(*document)] {
            if (!layers()) return;
            IntroLayer::StepHandler step = [this](const std::string& name) {
                if (env_.learning && env_.learning->controller()) env_.learning->controller()->comicsActionPerformed(name);
            };
            // Kept after its end: it ends from its own button's press.
            introLayer_ = std::make_shared<IntroLayer>(doc, comicsEnv(), std::move(step));
            layers()->showLayer(introLayer_);
            coverScreenForComics(process, false);
            // Its pages' art goes with the pages, the last one when the round's screen replaces the comics.
            introLayer_->setCompleteHandler([this] {
                milestone("intro closed");
                startFirstTutorialLevel();
            });
            milestone("intro shown");
            introLayer_->start();
        },
        [this, process](const std::string& error) {
            Log::w("Intro", "the intro comics cannot be shown: " + error);
            coverScreenForComics(process, false);
            startFirstTutorialLevel();
        });
}

}  // namespace game
