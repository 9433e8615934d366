#include "art/Art.h"

namespace content::art {
void makeButtons(Output&) {}
}
