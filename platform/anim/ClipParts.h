#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "anim/TimelineData.h"
#include "display/DisplayObjectContainer.h"
#include "display/Mesh.h"
#include "ui/TextInput.h"

namespace anim {

display::Matrix toDisplay(const Matrix& m);
Matrix fromDisplay(const display::Matrix& m);

// What a clip needs of each of its parts (images, text fields, nested clips).
class ClipPart {
public:
    virtual ~ClipPart() = default;
    // Applied before the frame matrix when the clip places the part.
    virtual Matrix pivotMatrix() const = 0;
    // The frame's filter settings (null: none) at the timeline's scale.
    virtual void setFilterConfig(const FilterSettings& settings, double scale) {}
    // Whether the part applies frame filters even while they are switched off globally.
    virtual void setLocalFiltersEnabled(bool value) {}
    virtual bool supportsLocalFilters() const { return false; }
    std::optional<Size> maxSize;
};

// Keeps the filter a part was last given, and rebuilds it only when the settings change.
class FilterState {
public:
    void apply(display::DisplayObject& target, const FilterSettings& settings, double scale);
    bool localFiltersEnabled = false;
    const FilterSettings& settings() const { return settings_; }

private:
    FilterSettings settings_;
    double scale_ = -1;
    bool applied_ = false;
};

// The texture of a region with the extras its archive gives it.
struct PartTexture {
    std::string region;
    std::shared_ptr<display::Texture> texture;
    Matrix pivot;
    std::optional<Rect> scale9Grid;
};

// An image part: a region of the archive's atlases (or the application's).
class ClipImage : public display::Image, public ClipPart {
public:
    explicit ClipImage(PartTexture texture);
    const PartTexture& partTexture() const { return partTexture_; }
    std::shared_ptr<ClipImage> copy() const;

    Matrix pivotMatrix() const override;
    void setFilterConfig(const FilterSettings& settings, double scale) override;
    void setLocalFiltersEnabled(bool value) override { filters_.localFiltersEnabled = value; }
    bool supportsLocalFilters() const override { return !partTexture_.scale9Grid; }
    bool localFiltersEnabled() const { return filters_.localFiltersEnabled; }
    const FilterSettings& filterSettings() const { return filters_.settings(); }

    // A caller-set pivot replaces the translation of the texture's pivot.
    void setPartPivot(double x, double y);

    const std::string& maskName() const { return maskName_; }
    void setMaskName(std::string name) { maskName_ = std::move(name); }
    void dispose() override;

private:
    PartTexture partTexture_;
    FilterState filters_;
    std::optional<std::pair<double, double>> pivot_;
    std::string maskName_;
};

// A text-field part: the settings of the timeline and the text shown.
// Text is drawn by a child made by `Settings`' text renderer factory, when
// one is set (the bitmap-font text field of the display list). A field the
// timeline marks editable or selectable is a text input instead: the bitmap-font
// editor, drawn in the font the factory chooses, which takes the focus on a tap
// and then the keys of the window (caret, selection, typing within the field's
// allowed characters and length); what is typed becomes the field's text.
class ClipTextField : public display::Sprite, public ClipPart {
public:
    ClipTextField(TextFieldSettings settings, double scale, double contentScaleFactor);

    const TextFieldSettings& settings() const { return settings_; }
    const std::string& text() const { return text_; }
    void setText(std::string text);
    // "top", "middle", "bottom".
    const std::string& verticalAlign() const { return verticalAlign_; }
    void setVerticalAlign(std::string v);
    double fieldWidth() const { return width_; }
    double fieldHeight() const { return height_; }
    void setFieldSize(double width, double height);

    // The configured text format; callers may change it and call setTextFormat.
    TextFormatSettings& getTextFormat() { return format_; }
    void setTextFormat(const TextFormatSettings& format);

    Matrix pivotMatrix() const override;
    void setFilterConfig(const FilterSettings& settings, double scale) override;
    const FilterSettings& filtersData() const { return filterSettings_; }
    void setPartPivot(double x, double y) { pivot_ = std::make_pair(x, y); }

    std::shared_ptr<ClipTextField> copy() const;

    // The child that draws the text, rebuilt when text, format or size change.
    const std::shared_ptr<display::DisplayObject>& renderer() const { return renderer_; }
    // Makes the drawing child of a field: by default a bitmap-font text field
    // of the field's size, text and format (fonts by name from the display list's registry).
    static std::function<std::shared_ptr<display::DisplayObject>(ClipTextField&)> rendererFactory;
    // Draws this one field through `factory` instead of the shared factory
    // above (an empty one goes back to it); the field is drawn again at once.
    void setOwnRendererFactory(std::function<std::shared_ptr<display::DisplayObject>(ClipTextField&)> factory);
    // The width and height of the text as drawn, unwrapped for the width.
    double textWidth();
    double textHeight();

    // The editor of an editable or selectable field, else null.
    const std::shared_ptr<ui::TextInput>& input() const { return input_; }
    bool isInput() const { return settings_.editable || settings_.selectable; }

private:
    void refresh();
    void refreshInput();
    display::TextField* drawnText() const;
    TextFieldSettings settings_;
    TextFormatSettings format_;
    double scale_, contentScaleFactor_;
    std::string text_;
    std::string verticalAlign_ = "top";
    double width_, height_;
    FilterSettings filterSettings_;
    std::optional<std::pair<double, double>> pivot_;
    std::shared_ptr<display::DisplayObject> renderer_;
    std::shared_ptr<ui::TextInput> input_;
    std::function<std::shared_ptr<display::DisplayObject>(ClipTextField&)> ownRendererFactory_;
};

}  // namespace anim
