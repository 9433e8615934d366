#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "configuration/IslandsStorage.h"
#include "display/Bitmap.h"
#include "runtime/Json.h"

namespace game {

// The thirteen island screens of the map as the application packs them: one
// document per screen in map order naming the island's background resource
// ("bad"), its route clip ("route"), the decor between it and the next island
// ("intermediateObjects") and the settings of its tappable decor ("interactive").
class MapIslandViewDataContainer {
public:
    static constexpr uint32_t ISLANDS_COUNT = 13;
    // The packed documents, relative to the install folder, in map order.
    static const std::vector<std::string>& packedPaths();

    // The record of island `island` (from 1); a number beyond the list (or 0)
    // answers the nearest end. Read from the packed documents on first use.
    static const runtime::Json& getIslandData(uint32_t island);
    static std::string resForIsland(uint32_t island);
    // Every "bad" name once, in map order.
    static std::vector<std::string> resourcesList();
    // The stem of a background clip: "lake_island" gives "LakeIslandBg".
    static std::string backgroundClipName(const std::string& bad);

    // Parses one document; a document that is not an object with the two names
    // is refused with what is wrong. Outside data is bounded: at most 256 decor
    // entries and 256 tappable decor settings.
    static runtime::Json parseDocument(const std::string& text, std::string* error);
    // Replaces the records (tests; an empty list reads the packed documents again).
    static void setRecords(std::vector<runtime::Json> records);

    // The default avatar packed with the application, relative to the install folder.
    static constexpr const char* DEFAULT_AVATAR_PATH = "content/packed/boot/default_avatar.png";
    // Its pixels, read once (the picture never changes); none, with a warning,
    // when the file is missing, larger than 1 MiB or no image.
    static std::shared_ptr<const display::Bitmap> DEFAULT_AVATAR();

private:
    static std::vector<runtime::Json>& records();
};

// A placeholder island for a map screen beyond the server's islands: eighteen
// free levels, drawn locked like any other island.
class NotAvailableIsland : public Island {
public:
    NotAvailableIsland(uint32_t id, bool firstUnavailableIsland, bool coinsGame = true);
    bool isFirstUnavailableIsland() const { return firstUnavailableIsland_; }

private:
    bool firstUnavailableIsland_;
};

}  // namespace game
