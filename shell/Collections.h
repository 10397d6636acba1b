// Shutdown of the in-memory records: festivals, reminders, notes and skins.
#pragma once

namespace rilo {

// Frees every record of the four collections and empties them; runs before the
// connection is closed.
void FreeCollections();

}  // namespace rilo
