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
        timeline.frame(static_cast<int>(i) + 1, {Place{instance, Matrix::at(x, y)}});
        timeline.stopAt(static_cast<int>(i) + 1);
    }
}

}  // namespace content::art
