// When the program syncs by itself, and how a sync's outcome reads to the user.
#pragma once

#include <string>

#include "base/Clock.h"
#include "sync/Sync.h"

namespace rilo {

constexpr int kSyncPeriodSeconds = 15 * 60;
// After this many failures in a row the program waits an hour between tries, so that a server
// that is away or refuses is not asked again and again.
constexpr int kSyncFailuresBeforeBackoff = 3;
constexpr int kSyncBackoffSeconds = 60 * 60;
// The first sync waits for the start to be over.
constexpr int kSyncFirstDelaySeconds = 30;

class CalendarSyncSchedule {
public:
    explicit CalendarSyncSchedule(TimeValue start) : next_(start + kSyncFirstDelaySeconds) {}

    bool Due(TimeValue now) const { return now >= next_; }
    // A sync ended at `now`: the next one a period later, or an hour after repeated failures.
    void Ended(bool ok, TimeValue now);
    TimeValue next() const { return next_; }
    int failuresInARow() const { return failures_; }

private:
    TimeValue next_;
    int failures_ = 0;
};

// "" when an account may be stored, else why not (GBK). `url` and `user` as typed (UTF-8).
std::string ValidateSyncAccount(const std::string& url, const std::string& user, bool enabled);

// The reason of a failed sync in the user's words (GBK): wrong password, refused, no network,
// certificate not trusted, ...
std::string SyncFailureWords(const SyncOutcome& outcome);

// A sync's result as the settings show it (GBK): 「同步成功: 发送 1, 接收 2, 删除 0, 冲突 0」 or
// 「同步失败: 用户名或密码错误」.
std::string SyncResultLine(const SyncOutcome& outcome);
// The same from what the database keeps of the last sync ("ok: sent ..." / "failed: ...").
std::string StoredSyncResultLine(const std::string& stored);

// What an import brought (GBK): the counts, then each refusal with its reason, at most
// `maxRefusals` of them and a line saying how many more.
std::string ImportSummaryText(const ImportOutcome& outcome, std::size_t maxRefusals = 10);

}  // namespace rilo
