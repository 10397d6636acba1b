// The background synchronisation's thread: one run at a time, owning everything it uses (its
// copy of the server list, its options and its clock setter), so that nothing it reads can be
// freed under it; abandoned at quit, it runs out without touching the clock.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "timeservices/NetworkTime.h"

namespace rilo {

class BackgroundTimeSync {
public:
    BackgroundTimeSync();
    ~BackgroundTimeSync();  // abandons a run still going
    BackgroundTimeSync(const BackgroundTimeSync&) = delete;
    BackgroundTimeSync& operator=(const BackgroundTimeSync&) = delete;

    // Starts SyncTimeFromAnyServer on a thread of its own and returns at once. False (nothing
    // started) while the previous run still goes, or when no thread could be had.
    // `ended` (may be empty) runs on the run's thread with its report, unless the run was
    // abandoned; Abandon waits for it as for a clock being set. It must not call back here.
    bool Start(std::vector<std::string> servers, std::unique_ptr<ClockSetter> setter, TimeClientOptions options,
               std::function<void(const SyncReport&)> ended = nullptr);
    bool Running() const;
    // Waits up to `limitMs` for the run to end; true when none runs.
    bool Wait(int limitMs);
    // From now on the run sets no clock; returns once a clock being set this moment is set.
    void Abandon();
    // The last run's report once it ended; false while it runs or before the first.
    bool LastReport(SyncReport* report) const;

private:
    struct Run;
    std::shared_ptr<Run> run_;
};

}  // namespace rilo
