// Calendar subscriptions: a feed address (webcal://, https://, http://) fetched daily, whose
// events are shown beside the day's own texts as a layer of their own, never copied into the
// reminders. Each subscription is a row of `subscription`; the events of its last good fetch are
// rows of `subevent`, each the event's calendar text (the event, its changed instances and the
// time zones they name, UTF-8 as fetched) so that it is expanded for the days shown. The name and
// the result are GBK, as the program's other records.
//
// A fetch is a conditional GET (the server's ETag and Last-Modified from the last good one): 304
// keeps what is there; a new body replaces the feed's events all or nothing. A failure of any
// kind (no network, an error status, a page that is no calendar) keeps the previous events and
// stores the failure in words.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/Clock.h"
#include "sync/Http.h"

namespace rilo {

// A day's fetch; after failures in a row the tries back off from an hour, doubling, up to a day.
constexpr int kSubscriptionPeriodSeconds = 24 * 60 * 60;
constexpr int kSubscriptionRetrySeconds = 60 * 60;
// A feed is one calendar of holidays, a team's or a league's dates: bigger is not one.
constexpr std::size_t kMaxFeedBytes = 8u << 20;
constexpr int kMaxFeedEvents = 20000;
// An event longer than this is shown on its first days only.
constexpr int kMaxEventDays = 366;

struct SubscriptionRecord {
    std::int32_t id = 0;
    std::string name;  // GBK
    std::string url;   // UTF-8, as the user typed it
    std::uint32_t colour = 0x00C08000;  // 0x00BBGGRR
    bool enabled = true;
    TimeValue lastFetch = 0;  // when the last try ended; 0: never
    bool lastOk = false;
    std::string lastResult;  // GBK words: the count and whether it changed, or why it failed
    int events = 0;          // kept from the last good fetch
    std::string etag, lastModified;
    int failures = 0;  // in a row
};

// The address a feed is fetched from: webcal:// and webcals:// mean https://, http:// and
// https:// stay. "" when `typed` may be fetched, else why not (GBK).
std::string SubscriptionFetchUrl(const std::string& typed, std::string* fetchUrl);

// The subscriptions of the main database (its schema mended), in id order.
std::vector<SubscriptionRecord> LoadSubscriptions();
// Adds (id 0, given the new id) or changes name, address, colour and on/off. A changed address
// forgets the old feed's events and validators. False with `error` (GBK) on a refused address
// or a database that refused.
bool SaveSubscription(SubscriptionRecord* record, std::string* error);
bool RemoveSubscription(std::int32_t id);

struct FeedFetchOutcome {
    bool ok = false;
    bool changed = false;  // new events were stored
    int events = 0;
    std::string words;  // GBK, as stored in the record
};

// Fetches subscription `id` through `transport` and stores the outcome in its row.
FeedFetchOutcome FetchSubscription(HttpTransport& transport, std::int32_t id, TimeValue now);

// When subscription `record` is fetched next: a day after a good fetch, sooner after failures.
TimeValue NextSubscriptionFetch(const SubscriptionRecord& record);

// The events of a feed's body, each as its own calendar text. False with `error` (UTF-8) when the
// body is no calendar.
struct FeedEvent {
    std::string uid;
    std::string calendar;  // VCALENDAR with the event, its instances and the zones they use
};
bool ReadFeed(const std::string& body, std::vector<FeedEvent>* events, std::string* error);

struct LayerOccurrence {
    TimeValue start = 0, end = 0;  // end > start; an all-day event from and to local midnights
    bool allDay = false;
    std::string summary;  // UTF-8
};

// An event's calendar text made ready for expansion.
class FeedEventSeries {
public:
    explicit FeedEventSeries(const std::string& calendar);
    ~FeedEventSeries();
    FeedEventSeries(const FeedEventSeries&) = delete;
    FeedEventSeries& operator=(const FeedEventSeries&) = delete;
    bool valid() const { return calendar_ != nullptr; }
    // The occurrences that overlap [from, to), in start order (RRULE, RDATE and DTSTART less
    // EXDATE, changed instances in their changed form). The rules' walk takes at most `steps`
    // steps, which it counts down (nullptr: a bound of its own).
    std::vector<LayerOccurrence> Between(TimeValue from, TimeValue to, long* steps = nullptr) const;

private:
    void* calendar_ = nullptr;
};

// One subscribed event on a day, as the grid and the tooltips show it.
struct LayerEntry {
    std::int32_t subscription = 0;
    std::string subscriptionName;  // GBK
    std::uint32_t colour = 0;
    bool allDay = false;
    TimeValue start = 0;  // of the occurrence
    std::string subject;  // GBK
};

// The day's entries as the tooltip's last part: a grey rule, then a line each, 「[09:30] 开会」 or
// 「[全天] 元旦」 in the subscription's colour followed by its name in grey; "" without entries.
std::string LayerMarkup(const std::vector<LayerEntry>& entries);

// The enabled subscriptions' events as the windows show them: read once from the database and
// expanded a month at a time.
class SubscriptionLayer {
public:
    // Reads the subscriptions and their events again from the main database, when a day is next
    // asked for: a start with no window showing the layer reads nothing.
    void Reload();
    // Forgets them, as when no database is open.
    void Clear();
    // The day's entries: all-day ones first, then by time, in subscription order.
    std::vector<LayerEntry> Day(int year, int month, int day);
    // The colours of the subscriptions with an event on the day, in subscription order, once each.
    std::vector<std::uint32_t> DayColours(int year, int month, int day);

private:
    struct Feed {
        SubscriptionRecord record;
        std::vector<std::unique_ptr<FeedEventSeries>> events;
    };
    void Load();
    void Expand(int year, int month);
    bool stale_ = false;  // the database has changed since feeds_ was read
    std::vector<Feed> feeds_;
    int year_ = 0, month_ = 0;
    std::map<int, std::vector<LayerEntry>> days_;  // of the month expanded
};

// The program's layer (windows' thread).
SubscriptionLayer& Subscriptions();

}  // namespace rilo
