#include "native/ExpansionFileService.h"

namespace native {

std::string DesktopExpansionFileService::fileName(const ExpansionFile& file) {
    // The store's naming: <kind>.<version>.<package>.obb
    return file.kind + "." + std::to_string(file.version) + ".velkaro.obb";
}

}  // namespace native
