#include "art/Art.h"

namespace content::art {

void writeAtlas(Output& out, const std::string& resourceName, const AtlasBuilder& atlas) {
    AtlasFiles files = atlas.build();
    std::string xml = out.addFile(atlas.imageName(), "xml", files.xml);
    std::string png = out.addFile(atlas.imageName(), "png", files.png);
    out.addResource(resourceName, {xml, png});
}

}  // namespace content::art
