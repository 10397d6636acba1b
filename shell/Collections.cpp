#include "shell/Collections.h"

#include "festivals/Festivals.h"
#include "notes/Notes.h"
#include "reminders/Reminders.h"
#include "store/Skins.h"

namespace rilo {

void FreeCollections() {
    FreeFestivals();
    FreeReminders();
    FreeNotes();
    Skins().Clear();
}

}  // namespace rilo
