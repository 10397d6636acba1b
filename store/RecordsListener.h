// Records announce their changes: a window that shows records subscribes and redraws when told,
// so no dialog refreshes other windows by hand.
#pragma once

#include "store/Listeners.h"

namespace rilo {

enum class RecordKind { Reminders, Festivals, Notes, Cities, Subscriptions };

class RecordsListener {
public:
    virtual ~RecordsListener() = default;
    // After a write of `kind` took effect: the table and the collection hold the change.
    virtual void OnRecordsChanged(RecordKind kind) = 0;
};
void AddRecordsListener(RecordsListener* listener);
void RemoveRecordsListener(RecordsListener* listener);

// The stores call this after an add, update or delete that changed a row or the collection; a
// refused write changed neither and announces nothing.
void RaiseRecordsChanged(RecordKind kind);

// While it lives, this thread's changes are told to listeners of its own (none: the windows
// of the windows' thread are never called from a worker).
class ThreadRecordsListenersScope {
public:
    ThreadRecordsListenersScope();
    ~ThreadRecordsListenersScope();
    ThreadRecordsListenersScope(const ThreadRecordsListenersScope&) = delete;
    ThreadRecordsListenersScope& operator=(const ThreadRecordsListenersScope&) = delete;

private:
    ListenerList<RecordsListener> own_;
    ListenerList<RecordsListener>* previous_;
};

}  // namespace rilo
