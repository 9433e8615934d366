#pragma once

#include <filesystem>

#include "backend/fake/IFakeLevelSource.h"

namespace game {

// The level-storage service's answers from a folder: "structure.json" for
// the catalogue and "<island>/<level>.1.json" for each level file. Answers
// in the same call. Only those two requests, with whole numbers, are served.
class FolderFakeLevelSource final : public IFakeLevelSource {
public:
    static constexpr std::size_t MAX_BYTES = 8u << 20;
    explicit FolderFakeLevelSource(std::filesystem::path folder) : folder_(std::move(folder)) {}
    void fetch(const std::string& request, Answer answer) override;
    std::string address() const override { return "file://" + folder_.generic_string(); }

private:
    std::filesystem::path folder_;
};

}  // namespace game
