#include "art/Art.h"

namespace content::art {
void makeDialogs(Output&) {}
}
