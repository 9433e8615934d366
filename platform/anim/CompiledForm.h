#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "anim/TimelineData.h"

namespace anim {

// The compiled form of an archive's description (FORMAT.md, "Compiled
// description"): the decoded description with its atlases' region lists, as
// the player holds it after conversion, in a versioned binary layout. The
// content tool writes it at build time so that loading an archive skips the
// JSON and XML parsing; the reader checks every count, size, reference and
// nesting as the description parser does.
namespace compiled {

// The archive entry holding a compiled description ends in this.
inline constexpr const char* EXTENSION = ".anim";
inline constexpr uint32_t FORMAT_VERSION = 1;

// What a reader takes at most; the writer refuses more.
inline constexpr uint32_t MAX_TEXT_BYTES = 1u << 20;
inline constexpr uint32_t MAX_TIMELINES = 1u << 16;
inline constexpr int MAX_FRAMES = 100000;
// Frame instances of all frames together, repeated frames counted each time.
inline constexpr uint64_t MAX_FRAME_INSTANCES = 1u << 22;
// Timelines inside timelines, the outermost counted.
inline constexpr int MAX_NESTING = 64;

}  // namespace compiled

// The compiled form of `asset` (its atlases' regions included; image bytes and
// the asset id are not part of it). Throws FormatError when the asset breaks a
// limit the reader keeps.
std::vector<uint8_t> writeCompiledDescription(const AssetData& asset);

// Reads a compiled description; the asset id is the entry's file name without
// folders and extension. Throws FormatError (what is wrong, and where) for a
// cut, damaged or inconsistent form.
AssetData readCompiledDescription(const std::vector<uint8_t>& bytes, const std::string& assetId);

}  // namespace anim
