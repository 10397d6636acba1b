#include "store/Skins.h"

#include <memory>

#include "base/TextCodec.h"
#include "store/Database.h"

namespace rilo {

RecordCollection<SkinRecord>& Skins() {
    static RecordCollection<SkinRecord> skins;
    return skins;
}

int LoadSkins() {
    RecordCollection<SkinRecord>& skins = Skins();
    skins.Clear();
    SqlTable table;
    if (!QueryTable("SELECT k_id,k_type,k_name,k_file FROM skin ORDER BY k_type,k_id", {}, &table)) {
        return 1;
    }
    for (int r = 0; r < table.rows(); ++r) {
        auto skin = std::make_unique<SkinRecord>();
        skin->id = table.Int(r, 0);
        skin->kind = table.Int(r, 1);
        skin->name = TruncateGbk(table.Text(r, 2), 259);
        skin->file = TruncateGbk(table.Text(r, 3), 259);
        skins.Insert(r, std::move(skin));
    }
    return 1;
}

const SkinRecord* FindSkinById(std::int32_t id) {
    for (const auto& entry : Skins()) {
        if (entry.second->id == id) return entry.second.get();
    }
    return nullptr;
}

const SkinRecord* FindSkinByPosition(std::int32_t position) { return Skins().Find(position); }

}  // namespace rilo
