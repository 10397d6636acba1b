// The windows told of a store's changes, in the order they subscribed.
#pragma once

#include <algorithm>
#include <vector>

namespace rilo {

template <typename Listener>
class ListenerList {
public:
    void Add(Listener* listener) {
        if (listener && std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end()) {
            listeners_.push_back(listener);
        }
    }
    void Remove(Listener* listener) {
        listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
    }
    // Tells each one with `tell(listener)`. From a copy: a listener's window may go (and
    // unsubscribe itself or another) while it is told; one gone by then is not told.
    template <typename Tell>
    void TellEach(Tell tell) const {
        const std::vector<Listener*> listeners = listeners_;
        for (Listener* listener : listeners) {
            if (std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end()) tell(*listener);
        }
    }

private:
    std::vector<Listener*> listeners_;
};

}  // namespace rilo
