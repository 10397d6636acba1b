#include "base/Socket.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace rilo {

namespace {

std::atomic<HostLookup> g_lookup{nullptr};

// What a look-up and its caller share; whichever of them finishes last frees it.
struct LookupState {
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    bool resolved = false;
    Ipv4 address = 0;
};

}  // namespace

void SetHostLookup(HostLookup lookup) { g_lookup = lookup; }

bool ResolveIpv4(const std::string& host, Ipv4* address, int timeoutMs) {
    if (host.empty()) return false;
    const HostLookup lookup = g_lookup.load() ? g_lookup.load() : &LookUpIpv4;
    auto state = std::make_shared<LookupState>();
    try {
        std::thread([state, host, lookup] {
            Ipv4 found = 0;
            const bool resolved = lookup(host, &found);
            std::lock_guard<std::mutex> lock(state->mutex);
            state->resolved = resolved;
            state->address = found;
            state->done = true;
            state->finished.notify_all();
        }).detach();
    } catch (...) {  // no thread to be had: no name resolves this time
        return false;
    }
    std::unique_lock<std::mutex> lock(state->mutex);
    if (!state->finished.wait_for(lock, std::chrono::milliseconds(timeoutMs > 0 ? timeoutMs : 0),
                                  [&] { return state->done; })) {
        return false;
    }
    if (state->resolved) *address = state->address;
    return state->resolved;
}

}  // namespace rilo
