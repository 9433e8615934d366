#pragma once

// The generated art the frame benchmarks draw: animation archives that the
// content generator wrote beside the program, decoded into the shared storage.
#include <filesystem>
#include <memory>
#include <string>

#include "screen/graphics/GafStorage.h"
#include "runtime/Files.h"

namespace bench {

inline std::filesystem::path binDir() { return std::filesystem::read_symlink("/proc/self/exe").parent_path(); }

// Decodes the first packed archive whose name begins with `prefix`; false when
// there is none or it does not decode.
inline bool loadArchive(const std::string& prefix) {
    namespace fs = std::filesystem;
    const fs::path dir = binDir() / "content" / "packed";
    if (!fs::exists(dir)) return false;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) != 0 || entry.path().extension() != ".zip") continue;
        auto read = runtime::Files::readFile(entry.path());
        if (!read) return false;
        bool ok = false;
        game::GafDecoder::decodeZip(std::make_shared<runtime::Bytes>(std::move(*read)), [&] { ok = true; }, {}, false,
                                    &game::GafStorage::instance(), name);
        return ok;
    }
    return false;
}

}  // namespace bench
