#pragma once

#include "core/Atlas.h"
#include "core/Canvas.h"
#include "core/Fonts.h"
#include "core/Output.h"

#include <string>

// One function per screen's art. Each draws its pictures, writes its atlases,
// animation archives, fonts or sounds into the output and registers them as
// resources under the names the game asks for.
namespace content::art {

void makeFonts(Output& out);
void makeCards(Output& out);
void makeButtons(Output& out);
void makeDialogs(Output& out);
void makeLoading(Output& out);
void makeSounds(Output& out);

// Writes an atlas as one resource of two files (description, then image).
void writeAtlas(Output& out, const std::string& resourceName, const AtlasBuilder& atlas);

}  // namespace content::art
