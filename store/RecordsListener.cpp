#include "store/RecordsListener.h"

#include "store/Listeners.h"

namespace rilo {
namespace {

thread_local ListenerList<RecordsListener>* t_threadListeners = nullptr;

ListenerList<RecordsListener>& Listeners() {
    static ListenerList<RecordsListener> listeners;
    return t_threadListeners ? *t_threadListeners : listeners;
}

}  // namespace

ThreadRecordsListenersScope::ThreadRecordsListenersScope() : previous_(t_threadListeners) {
    t_threadListeners = &own_;
}

ThreadRecordsListenersScope::~ThreadRecordsListenersScope() { t_threadListeners = previous_; }

void AddRecordsListener(RecordsListener* listener) { Listeners().Add(listener); }

void RemoveRecordsListener(RecordsListener* listener) { Listeners().Remove(listener); }

void RaiseRecordsChanged(RecordKind kind) {
    Listeners().TellEach([kind](RecordsListener& listener) { listener.OnRecordsChanged(kind); });
}

}  // namespace rilo
