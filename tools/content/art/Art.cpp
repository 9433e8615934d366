/*
 * Shared helpers that hand finished atlases and animation archives to the output, build
 * still-picture timelines and draw the pointing arrow. The two writers follow one path: build the
 * bytes, add them as files, then register what addFile returned as a resource.
 */
#include "art/Art.h"

namespace content::art {

void writeAtlas(Output& out, const std::string& resourceName, const AtlasBuilder& atlas) {
    AtlasFiles files = atlas.build();
    std::string xml = out.addFile(atlas.imageName(), "xml", files.xml);
    std::string png = out.addFile(atlas.imageName(), "png", files.png);
    out.addResource(resourceName, {xml, png});
}

void writeArchive(Output& out, const AnimArchive& archive) {
    out.addResource(archive.assetId(), {out.addFile(archive.assetId(), "zip", archive.build())});
}

void stillFrames(AnimTimeline& timeline, const std::vector<std::string>& regions, double x, double y) {
    for (std::size_t i = 0; i < regions.size(); ++i) {
        int instance = timeline.texture(regions[i]);
        // Frames count from 1 while the list counts from 0, hence the + 1.
        timeline.frame(static_cast<int>(i) + 1, {Place{instance, Matrix::at(x, y)}});
        timeline.stopAt(static_cast<int>(i) + 1);
    }
}

CanvasPtr drawPointingArrow(const PointingArrowLook& look) {
    const double w = 90, h = 110, in = look.inset;
    CanvasPtr c = makeCanvas(static_cast<int>(w), static_cast<int>(h));
    cairo_t* cr = c->cr();
    cairo_move_to(cr, 28, 4);
    cairo_line_to(cr, 62, 4);
    cairo_line_to(cr, 62, 56);
    cairo_line_to(cr, w - in, 56);
    cairo_line_to(cr, 45, h - in);
    cairo_line_to(cr, in, 56);
    cairo_line_to(cr, 28, 56);
    cairo_close_path(cr);
    // The path has to survive this fill, because the stroke below outlines the same arrow. With
    // the default inset the tip lies at y = 106.
    fillVertical(cr, 4, h - in, look.top, look.bottom, true);
    cairo_set_line_width(cr, look.lineWidth);
    if (look.roundJoins) cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    setColor(cr, look.outline);
    cairo_stroke(cr);
    return c;
}

}  // namespace content::art
