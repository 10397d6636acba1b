// The mini clock's skin list, read once at start, keyed by position (kind, then id).
#pragma once

#include <cstdint>
#include <string>

#include "store/RecordCollection.h"

namespace rilo {

struct SkinRecord {
    std::int32_t id = 0;
    std::int32_t kind = 0;
    std::string name;  // at most 259 bytes
    std::string file;  // at most 259 bytes, relative to the skin directory
};

RecordCollection<SkinRecord>& Skins();
int LoadSkins();
const SkinRecord* FindSkinById(std::int32_t id);
const SkinRecord* FindSkinByPosition(std::int32_t position);

}  // namespace rilo
