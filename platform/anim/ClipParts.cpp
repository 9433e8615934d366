/*
 * Implements the image and text parts a clip places. Each part offers a pivot matrix for the clip
 * to apply before the frame's and takes the frame's filter settings: an image passes them to
 * FilterState, which sets the filter, while a text field just stores them. Changing a field's
 * text, format, size or alignment stores the value and then calls refresh, which rebuilds the
 * drawing child or, for an editable or selectable field, updates one lasting editor.
 */
#include "anim/ClipParts.h"

#include <cmath>

#include "anim/Extensions.h"
#include "anim/Settings.h"
#include "display/FragmentFilter.h"
#include "display/TextField.h"
#include "anim/FrameFilters.h"

namespace anim {

display::Matrix toDisplay(const Matrix& m) {
    return {static_cast<float>(m.a), static_cast<float>(m.b), static_cast<float>(m.c),
            static_cast<float>(m.d), static_cast<float>(m.tx), static_cast<float>(m.ty)};
}

Matrix fromDisplay(const display::Matrix& m) { return {m.a, m.b, m.c, m.d, m.tx, m.ty}; }

void FilterState::apply(display::DisplayObject& target, const FilterSettings& settings, double scale) {
    // With filters off both locally and globally nothing is recorded, so the same settings still
    // count as new once filters are on.
    if (!localFiltersEnabled && !Settings::filtersEnabled) return;
    // Settings are compared by pointer: frames sharing a list cost nothing, an equal copy is
    // rebuilt. applied_ is needed because settings_ starts null, so a first call with none would
    // otherwise look unchanged and leave the target's filter alone.
    if (applied_ && settings == settings_ && (scale == scale_ || !settings)) return;
    applied_ = true;
    if (settings) {
        settings_ = settings;
        scale_ = scale;
        target.setFilter(Settings::filterFactory ? Settings::filterFactory(*settings, scale) : nullptr);
    } else {
        settings_.reset();
        scale_ = -1;
        target.setFilter(nullptr);
    }
}

// Image ---------------------------------------------------------------------------

ClipImage::ClipImage(PartTexture texture) : display::Image(texture.texture), partTexture_(std::move(texture)) {
    // Reads partTexture_, as the parameter has been moved from by now.
    if (partTexture_.scale9Grid) {
        const Rect& g = *partTexture_.scale9Grid;
        setScale9Grid(display::Rectangle(static_cast<float>(g.x), static_cast<float>(g.y),
                                         static_cast<float>(g.width), static_cast<float>(g.height)));
    }
}

// Carries over the region's texture, pivot and grid, but not a pivot set by setPartPivot, the
// filter or the mask name.
std::shared_ptr<ClipImage> ClipImage::copy() const { return std::make_shared<ClipImage>(partTexture_); }

Matrix ClipImage::pivotMatrix() const {
    Matrix m = partTexture_.pivot;
    if (pivot_) {
        m.tx = pivot_->first;
        m.ty = pivot_->second;
    }
    return m;
}

void ClipImage::setPartPivot(double x, double y) { pivot_ = std::make_pair(x, y); }

void ClipImage::setFilterConfig(const FilterSettings& settings, double scale) { filters_.apply(*this, settings, scale); }

void ClipImage::dispose() {
    if (isDisposed()) return;
    setFilter(nullptr);
    // An image that serves as a mask takes its record with it.
    if (!maskName_.empty() && Settings::maskController) Settings::maskController->unregisterMask(this, maskName_);
    maskName_.clear();
    display::Image::dispose();
}

// Text field ------------------------------------------------------------------------

std::function<std::shared_ptr<display::DisplayObject>(ClipTextField&)> ClipTextField::rendererFactory =
    [](ClipTextField& f) -> std::shared_ptr<display::DisplayObject> { return makeBitmapText(f); };

// Null when the factory made something other than a TextField; textWidth and textHeight then
// answer 0.
display::TextField* ClipTextField::drawnText() const {
    if (input_) return input_->textField();
    return dynamic_cast<display::TextField*>(renderer_.get());
}

double ClipTextField::textWidth() {
    auto* tf = drawnText();
    if (!tf) return 0;
    // Measured as if the field had no width limit.
    display::TextField probe(100000, static_cast<float>(height_ > 0 ? height_ : 100000), tf->text(), tf->format());
    return probe.textBounds().width;
}

double ClipTextField::textHeight() {
    // refreshInput ends with invalidate, so the editor may still owe a layout; it is brought up to
    // date before measuring.
    if (input_) input_->validate();
    auto* tf = drawnText();
    return tf ? tf->textBounds().height : 0;
}

// The later members read settings_ and not the parameter, which is already moved from; this relies
// on settings_ being declared first. A scale that is zero, negative or not finite becomes 1.
ClipTextField::ClipTextField(TextFieldSettings settings, double scale, double contentScaleFactor)
    : settings_(std::move(settings)),
      format_(settings_.format),
      scale_(std::isfinite(scale) && scale > 0 ? scale : 1),
      contentScaleFactor_(std::isfinite(contentScaleFactor) && contentScaleFactor > 0 ? contentScaleFactor : 1),
      text_(settings_.text),
      width_(settings_.width),
      height_(settings_.height) {
    setTouchable(settings_.editable || settings_.selectable);
    refresh();
}

void ClipTextField::setText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    refresh();
}

void ClipTextField::setVerticalAlign(std::string v) {
    verticalAlign_ = std::move(v);
    refresh();
}

void ClipTextField::setFieldSize(double width, double height) {
    width_ = width;
    height_ = height;
    refresh();
}

// Refreshes without comparing: getTextFormat hands out format_ itself, so a caller may have
// changed it in place and pass the same object back.
void ClipTextField::setTextFormat(const TextFormatSettings& format) {
    format_ = format;
    refresh();
}

// With scale 0.5 and pivot 10, 20 the translation is 5, 10. A pivot set by the caller is taken as
// it is, unscaled.
Matrix ClipTextField::pivotMatrix() const {
    // Translation by the pivot point, then the timeline's scale.
    Matrix m{scale_, 0, 0, scale_, settings_.pivotX * scale_, settings_.pivotY * scale_};
    if (pivot_) {
        m.tx = pivot_->first;
        m.ty = pivot_->second;
    }
    return m;
}

void ClipTextField::setFilterConfig(const FilterSettings& settings, double) { filterSettings_ = settings; }

// Built from the timeline's settings, so a text, format or size set later is not carried over.
std::shared_ptr<ClipTextField> ClipTextField::copy() const {
    auto c = std::make_shared<ClipTextField>(settings_, scale_, contentScaleFactor_);
    c->setAlpha(alpha());
    c->setVisible(visible());
    c->setTransformationMatrix(transformationMatrix());
    c->filterSettings_ = filterSettings_;
    if (ownRendererFactory_) c->setOwnRendererFactory(ownRendererFactory_);
    return c;
}

void ClipTextField::setOwnRendererFactory(std::function<std::shared_ptr<display::DisplayObject>(ClipTextField&)> factory) {
    ownRendererFactory_ = std::move(factory);
    refresh();
}

void ClipTextField::refresh() {
    const auto& factory = ownRendererFactory_ ? ownRendererFactory_ : rendererFactory;
    if (!factory) return;
    if (isInput()) return refreshInput();
    if (renderer_) {
        renderer_->removeFromParent(true);
        renderer_.reset();
    }
    // The factory gets the field itself and can read its current values, so setters must store
    // before they call refresh.
    renderer_ = factory(*this);
    if (renderer_) addChild(renderer_);
}

void ClipTextField::refreshInput() {
    // Made once and kept, since a new editor at each refresh would drop the edit in progress.
    if (!input_) {
        input_ = std::make_shared<ui::TextInput>();
        input_->setPadding(2);
        // Writes text_ directly: going through setText would run refresh on each typed change.
        input_->addEventListener(ui::TextInput::CHANGE, [this](runtime::Event&) { text_ = input_->text(); });
        addChild(input_);
        renderer_ = input_;
    }
    // The look comes from the factory, as for a field that only shows text.
    const auto& factory = ownRendererFactory_ ? ownRendererFactory_ : rendererFactory;
    // The factory's object is read for its format and then dropped; it is not added as a child.
    if (auto drawn = factory(*this)) {
        if (auto* tf = dynamic_cast<display::TextField*>(drawn.get())) {
            const display::TextFormat& f = tf->format();
            input_->textFormat = ui::BitmapFontTextFormat{f.font, f.size, f.color, f.horizontalAlign};
        }
    }
    input_->setEditable(settings_.editable);
    input_->setSelectable(settings_.selectable);
    input_->setRestrict(settings_.restrict);
    // A negative limit counts as 0; cast straight to size_t, -1 would become a huge number.
    input_->setMaxChars(settings_.maxChars > 0 ? std::size_t(settings_.maxChars) : 0);
    input_->setDisplayAsPassword(settings_.displayAsPassword);
    input_->verticalAlign = verticalAlign_ == "center" ? "middle" : verticalAlign_;
    input_->setSize(static_cast<float>(std::max(1.0, width_)), static_cast<float>(std::max(1.0, height_)));
    if (input_->text() != text_) input_->setText(text_);
    input_->invalidate();
}

}  // namespace anim
