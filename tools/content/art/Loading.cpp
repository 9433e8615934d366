#include "art/Art.h"

namespace content::art {
void makeLoading(Output&) {}
}
