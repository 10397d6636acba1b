#include "store/RecordsListener.h"

#include "store/Listeners.h"

namespace rilo {
namespace {

ListenerList<RecordsListener>& Listeners() {
    static ListenerList<RecordsListener> listeners;
    return listeners;
}

}  // namespace

void AddRecordsListener(RecordsListener* listener) { Listeners().Add(listener); }

void RemoveRecordsListener(RecordsListener* listener) { Listeners().Remove(listener); }

void RaiseRecordsChanged(RecordKind kind) {
    Listeners().TellEach([kind](RecordsListener& listener) { listener.OnRecordsChanged(kind); });
}

}  // namespace rilo
