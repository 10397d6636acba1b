#include "timeservices/BackgroundSync.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace rilo {

struct BackgroundTimeSync::Run {
    std::mutex mutex;
    std::condition_variable ended;
    bool running = true;
    bool abandoned = false;
    SyncReport report;
};

namespace {

// Sets the clock only while the run is not abandoned; the lock makes Abandon wait for a clock
// being set at that moment.
class GuardedSetter : public ClockSetter {
public:
    GuardedSetter(ClockSetter& inner, std::mutex& mutex, const bool& abandoned)
        : inner_(inner), mutex_(mutex), abandoned_(abandoned) {}
    bool SetUtcClock(const UtcTime& utc, std::uint32_t* error) override {
        std::lock_guard<std::mutex> lock(mutex_);
        *error = 0;
        return !abandoned_ && inner_.SetUtcClock(utc, error);
    }
    std::int64_t UtcNowMs() override { return inner_.UtcNowMs(); }

private:
    ClockSetter& inner_;
    std::mutex& mutex_;
    const bool& abandoned_;
};

}  // namespace

BackgroundTimeSync::BackgroundTimeSync() = default;

BackgroundTimeSync::~BackgroundTimeSync() { Abandon(); }

bool BackgroundTimeSync::Start(std::vector<std::string> servers, std::unique_ptr<ClockSetter> setter,
                               TimeClientOptions options, std::function<void(const SyncReport&)> ended) {
    if (Running() || !setter) return false;
    auto run = std::make_shared<Run>();
    try {
        std::thread([run, servers = std::move(servers), setter = std::move(setter), options = std::move(options),
                     ended = std::move(ended)] {
            GuardedSetter guarded(*setter, run->mutex, run->abandoned);
            SyncReport report;
            SyncTimeFromAnyServer(servers, guarded, options, &report);
            std::lock_guard<std::mutex> lock(run->mutex);
            if (ended && !run->abandoned) ended(report);
            run->report = report;
            run->running = false;
            run->ended.notify_all();
        }).detach();
    } catch (...) {  // no thread to be had: the next start tries again
        return false;
    }
    run_ = run;
    return true;
}

bool BackgroundTimeSync::Running() const {
    if (!run_) return false;
    std::lock_guard<std::mutex> lock(run_->mutex);
    return run_->running;
}

bool BackgroundTimeSync::Wait(int limitMs) {
    if (!run_) return true;
    std::unique_lock<std::mutex> lock(run_->mutex);
    return run_->ended.wait_for(lock, std::chrono::milliseconds(limitMs > 0 ? limitMs : 0),
                                [this] { return !run_->running; });
}

void BackgroundTimeSync::Abandon() {
    if (!run_) return;
    std::lock_guard<std::mutex> lock(run_->mutex);
    run_->abandoned = true;
}

bool BackgroundTimeSync::LastReport(SyncReport* report) const {
    if (!run_) return false;
    std::lock_guard<std::mutex> lock(run_->mutex);
    if (run_->running) return false;
    *report = run_->report;
    return true;
}

}  // namespace rilo
