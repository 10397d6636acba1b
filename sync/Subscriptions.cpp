#include "sync/Subscriptions.h"

#include <libical/ical.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "base/TextCodec.h"
#include "calendar/LunarCalendar.h"
#include "render/Markup.h"
#include "store/Database.h"
#include "sync/EventMapping.h"

namespace rilo {
namespace {

constexpr std::size_t kMaxUrlBytes = 2000;
// A subject as long as a reminder's may be, and a name: the tooltips and the desktop stay narrow.
constexpr std::size_t kMaxSubjectBytes = 63;
// A rule is walked at most this many steps for one window of days, and a month of all the feeds'
// rules at most kMaxMonthWalk: a feed of many second-by-second rules must not hold the windows.
constexpr long kMaxWalk = 100000;
constexpr long kMaxMonthWalk = 2000000;

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// A component's properties of a kind, taken at once: libical keeps one walking position per
// component, which any other walk over it (a look at its EXDATEs) would move.
std::vector<icalproperty*> All(icalcomponent* c, icalproperty_kind kind) {
    std::vector<icalproperty*> found;
    for (icalproperty* p = icalcomponent_get_first_property(c, kind); p; p = icalcomponent_get_next_property(c, kind)) {
        found.push_back(p);
    }
    return found;
}

// ---- times -------------------------------------------------------------------------------------

icaltimezone* NamedZone(icalcomponent* calendar, icalproperty* p) {
    icalparameter* tz = p ? icalproperty_get_first_parameter(p, ICAL_TZID_PARAMETER) : nullptr;
    const char* id = tz ? icalparameter_get_tzid(tz) : nullptr;
    if (!id || !*id) return nullptr;
    if (icaltimezone* own = icalcomponent_get_timezone(calendar, id)) return own;
    return icaltimezone_get_builtin_timezone(id);
}

bool Plausible(const icaltimetype& t) {
    return t.year >= 1900 && t.year <= 2200 && t.month >= 1 && t.month <= 12 && t.day >= 1 && t.day <= 31;
}

// The instant of `t`: UTC as it is, a zone's time through the zone, a floating time or a date in
// this machine's local time.
TimeValue Instant(icaltimetype t, icaltimezone* zone) {
    if (!Plausible(t)) return -1;
    if (t.is_date) return LocalTime(t.year, t.month, t.day);
    if (!icaltime_is_utc(t) && zone) icaltimezone_convert_time(&t, zone, icaltimezone_get_utc_timezone());
    if (icaltime_is_utc(t) || zone) {
        return static_cast<TimeValue>(DaysFromCivil(t.year, t.month, t.day)) * 86400 + t.hour * 3600 +
               t.minute * 60 + t.second;
    }
    return LocalTime(t.year, t.month, t.day, t.hour, t.minute, t.second);
}

// The same wall time `days` later, for a date or a floating time; an instant moves by seconds.
icaltimetype DaysLater(icaltimetype t, int days) {
    icaltimetype r = t;
    std::int64_t n = DaysFromCivil(t.year, t.month, t.day) + days;
    CivilFromDays(n, &r.year, &r.month, &r.day);
    return r;
}

struct Span {
    icaltimetype start{};
    icaltimezone* zone = nullptr;
    bool allDay = false;
    int days = 1;              // all-day: how many
    TimeValue seconds = 0;     // timed: the length
};

// DTSTART with its length from DTEND or DURATION.
bool SpanOf(icalcomponent* calendar, icalcomponent* event, Span* span) {
    icalproperty* start = icalcomponent_get_first_property(event, ICAL_DTSTART_PROPERTY);
    if (!start) return false;
    span->start = icalproperty_get_dtstart(start);
    if (!Plausible(span->start)) return false;
    span->zone = NamedZone(calendar, start);
    span->allDay = span->start.is_date != 0;
    const TimeValue begins = Instant(span->start, span->zone);
    if (begins < 0) return false;
    TimeValue length = -1;
    if (icalproperty* end = icalcomponent_get_first_property(event, ICAL_DTEND_PROPERTY)) {
        const icaltimetype e = icalproperty_get_dtend(end);
        if (span->allDay && e.is_date && Plausible(e)) {
            span->days = static_cast<int>(DaysFromCivil(e.year, e.month, e.day) -
                                          DaysFromCivil(span->start.year, span->start.month, span->start.day));
        } else {
            const TimeValue ends = Instant(e, NamedZone(calendar, end));
            if (ends >= begins) length = ends - begins;
        }
    } else if (icalproperty* d = icalcomponent_get_first_property(event, ICAL_DURATION_PROPERTY)) {
        const int s = icaldurationtype_as_int(icalproperty_get_duration(d));
        if (span->allDay) span->days = s / 86400;
        else if (s >= 0) length = s;
    }
    span->days = std::max(1, std::min(span->days, kMaxEventDays));
    span->seconds = std::max<TimeValue>(0, std::min<TimeValue>(length, TimeValue{kMaxEventDays} * 86400));
    return true;
}

struct Found {
    TimeValue start, end;
    icaltimetype at;  // the occurrence's own time, as the rule gave it
};

Found Occurrence(const Span& span, const icaltimetype& at) {
    Found f{Instant(at, span.zone), 0, at};
    if (span.allDay) {
        const icaltimetype last = DaysLater(at, span.days);
        f.end = LocalTime(last.year, last.month, last.day);
    } else {
        f.end = f.start + span.seconds;
    }
    return f;
}

bool Overlaps(const Found& f, TimeValue from, TimeValue to) {
    if (f.start < 0) return false;
    // An event without a length still falls on its moment.
    return f.start < to && (f.end > from || (f.end == f.start && f.start >= from));
}

bool Excluded(icalcomponent* calendar, icalcomponent* event, const Found& f) {
    for (icalproperty* p : All(event, ICAL_EXDATE_PROPERTY)) {
        const icaltimetype x = icalproperty_get_exdate(p);
        if (x.is_date || f.at.is_date) {
            if (x.year == f.at.year && x.month == f.at.month && x.day == f.at.day) return true;
        } else if (Instant(x, NamedZone(calendar, p)) == f.start) {
            return true;
        }
    }
    return false;
}

bool Cancelled(icalcomponent* event) {
    icalproperty* p = icalcomponent_get_first_property(event, ICAL_STATUS_PROPERTY);
    return p && icalproperty_get_status(p) == ICAL_STATUS_CANCELLED;
}

std::string Summary(icalcomponent* event) {
    const char* s = icalcomponent_get_summary(event);
    return s ? std::string(s) : std::string();
}

// The master's own occurrences that overlap [from, to).
std::vector<Found> MasterOccurrences(icalcomponent* calendar, icalcomponent* master, const Span& span,
                                     TimeValue from, TimeValue to, long* steps) {
    std::vector<Found> found;
    auto take = [&](const Found& f) {
        if (Overlaps(f, from, to) && !Excluded(calendar, master, f)) found.push_back(f);
    };
    const TimeValue longest = span.allDay ? TimeValue{span.days + 1} * 86400 : span.seconds + 86400;
    for (icalproperty* p : All(master, ICAL_RRULE_PROPERTY)) {
        const icalrecurrencetype rule = icalproperty_get_rrule(p);
        const icaltimetype begin = span.start;
        icalrecur_iterator* it = icalrecur_iterator_new(rule, begin);
        if (!it) continue;
        // Without a COUNT the walk may begin just before the window instead of at DTSTART.
        const TimeValue first = Instant(span.start, span.zone);
        if (rule.count == 0 && from - longest - 2 * 86400 > first) {
            const int skip = static_cast<int>((from - longest - 2 * 86400 - first) / 86400);
            icalrecur_iterator_set_start(it, DaysLater(begin, skip));
        }
        for (long step = 0; step < kMaxWalk && *steps > 0; ++step, --*steps) {
            const icaltimetype next = icalrecur_iterator_next(it);
            if (icaltime_is_null_time(next)) break;
            const Found f = Occurrence(span, next);
            if (f.start < 0 || f.start >= to) break;
            take(f);
        }
        icalrecur_iterator_free(it);
    }
    for (icalproperty* p : All(master, ICAL_RDATE_PROPERTY)) {
        const icaldatetimeperiodtype d = icalproperty_get_rdate(p);
        icaltimetype t = icaltime_is_null_time(d.time) ? d.period.start : d.time;
        if (!Plausible(t)) continue;
        Span own = span;
        own.zone = NamedZone(calendar, p);
        take(Occurrence(own, t));
    }
    // DTSTART is the first occurrence whether or not the rule gives it, and without a rule the only
    // one besides the RDATEs; the rule's own copy of it goes with the duplicates.
    take(Occurrence(span, span.start));
    std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) { return a.start < b.start; });
    found.erase(std::unique(found.begin(), found.end(), [](const Found& a, const Found& b) { return a.start == b.start; }),
                found.end());
    return found;
}

// ---- the database ------------------------------------------------------------------------------

const char kSubscriptionColumns[] =
    "u_id,u_name,u_url,u_colour,u_enabled,u_lastfetch,u_lastok,u_result,u_events,u_etag,u_lastmodified,u_failures";

SubscriptionRecord RecordFrom(const SqlTable& t, int row) {
    SubscriptionRecord r;
    r.id = t.Int(row, 0);
    r.name = t.Text(row, 1);
    r.url = t.Text(row, 2);
    r.colour = static_cast<std::uint32_t>(t.Int64(row, 3)) & 0x00FFFFFF;
    r.enabled = t.Int(row, 4) != 0;
    r.lastFetch = t.Int64(row, 5);
    r.lastOk = t.Int(row, 6) != 0;
    r.lastResult = t.Text(row, 7);
    r.events = t.Int(row, 8);
    r.etag = t.Text(row, 9);
    r.lastModified = t.Text(row, 10);
    r.failures = t.Int(row, 11);
    return r;
}

bool LoadOne(std::int32_t id, SubscriptionRecord* record) {
    SqlTable t;
    if (!QueryTable(std::string("SELECT ") + kSubscriptionColumns + " FROM subscription WHERE u_id=?", {id}, &t) ||
        t.rows() != 1) {
        return false;
    }
    *record = RecordFrom(t, 0);
    return true;
}

void StoreFailure(const SubscriptionRecord& record, const std::string& words, TimeValue now) {
    ExecuteStatement("UPDATE subscription SET u_lastfetch=?,u_lastok=0,u_result=?,u_failures=? WHERE u_id=?",
                     {static_cast<long long>(now), words, record.failures + 1, record.id});
}

std::string TransportWords(HttpFailure failure) {
    switch (failure) {
        case HttpFailure::kNetwork: return "没有网络连接, 或找不到服务器";
        case HttpFailure::kTimeout: return "服务器没有及时回答";
        case HttpFailure::kCertificate: return "服务器的证书不受信任";
        case HttpFailure::kBadAnswer: return "服务器的回答不完整或太大";
        case HttpFailure::kNone: break;
    }
    return "没有取到订阅";
}

std::string CountWords(int events) { return std::to_string(events) + " 个事件"; }

}  // namespace

std::string SubscriptionFetchUrl(const std::string& typed, std::string* fetchUrl) {
    const std::string url = TrimSpaces(typed);
    if (url.empty()) return "请填写订阅的网址";
    if (url.size() > kMaxUrlBytes) return "订阅的网址太长";
    for (unsigned char c : url) {
        if (c <= 0x20 || c >= 0x7F || c == '\\' || c == '"' || c == '<' || c == '>') {
            return "订阅的网址含有不允许的字符 (空格、汉字或引号); 请用编码后的网址";
        }
    }
    const std::size_t colon = url.find("://");
    if (colon == std::string::npos) return "订阅的网址应以 webcal://、https:// 或 http:// 开头";
    const std::string scheme = Lower(url.substr(0, colon));
    std::string target;
    if (scheme == "webcal" || scheme == "webcals" || scheme == "https") {
        target = "https";
    } else if (scheme == "http") {
        target = "http";
    } else {
        return "只能订阅 webcal://、https:// 或 http:// 的网址";
    }
    const std::string rest = url.substr(colon + 3);
    const std::size_t end = rest.find_first_of("/?#");
    const std::string authority = rest.substr(0, end);
    if (authority.find('@') != std::string::npos) {
        return "订阅的网址里不能带用户名或密码";
    }
    std::string host = authority, port;
    if (!host.empty() && host[0] == '[') {
        const std::size_t close = host.find(']');
        if (close == std::string::npos || close == 1) return "订阅的网址里的服务器地址不对";
        port = host.substr(close + 1);
        host = host.substr(0, close + 1);
        if (!port.empty() && port[0] != ':') return "订阅的网址里的服务器地址不对";
        if (!port.empty()) port.erase(0, 1);
    } else if (const std::size_t c = host.find(':'); c != std::string::npos) {
        port = host.substr(c + 1);
        host = host.substr(0, c);
    }
    if (host.empty() || host.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.-[]:") !=
                            std::string::npos) {
        return "订阅的网址里的服务器地址不对";
    }
    if (!port.empty() && (port.size() > 5 || port.find_first_not_of("0123456789") != std::string::npos ||
                          std::atoi(port.c_str()) < 1 || std::atoi(port.c_str()) > 65535)) {
        return "订阅的网址里的端口不对";
    }
    std::string path = end == std::string::npos ? "/" : rest.substr(end);
    if (path[0] != '/') path = "/" + path;
    // The fragment is the page's, never sent.
    path = path.substr(0, path.find('#'));
    *fetchUrl = target + "://" + authority + path;
    return std::string();
}

std::vector<SubscriptionRecord> LoadSubscriptions() {
    std::vector<SubscriptionRecord> all;
    SqlTable t;
    if (!QueryTable(std::string("SELECT ") + kSubscriptionColumns + " FROM subscription ORDER BY u_id", {}, &t)) return all;
    for (int row = 0; row < t.rows(); ++row) all.push_back(RecordFrom(t, row));
    return all;
}

bool SaveSubscription(SubscriptionRecord* record, std::string* error) {
    std::string fetchUrl;
    *error = SubscriptionFetchUrl(record->url, &fetchUrl);
    if (!error->empty()) return false;
    record->url = TrimSpaces(record->url);
    record->name = TrimSpaces(record->name);
    if (record->name.empty()) {
        *error = "请填写订阅的名称";
        return false;
    }
    record->colour &= 0x00FFFFFF;
    const long long colour = record->colour;
    if (record->id == 0) {
        if (ExecuteStatement("INSERT INTO subscription(u_name,u_url,u_colour,u_enabled,u_lastfetch,u_lastok,u_result,"
                             "u_events,u_etag,u_lastmodified,u_failures) VALUES(?,?,?,?,0,0,'',0,'','',0)",
                             {record->name, record->url, colour, record->enabled ? 1 : 0}) != 1) {
            *error = "订阅没有保存到数据文件";
            return false;
        }
        record->id = static_cast<std::int32_t>(MainDatabase().LastInsertRowId());
        return true;
    }
    SubscriptionRecord stored;
    if (!LoadOne(record->id, &stored)) {
        *error = "这个订阅已经不在了";
        return false;
    }
    bool ok = ExecuteStatement("BEGIN") == 1;
    ok = ok && ExecuteStatement("UPDATE subscription SET u_name=?,u_url=?,u_colour=?,u_enabled=? WHERE u_id=?",
                                {record->name, record->url, colour, record->enabled ? 1 : 0, record->id}) == 1;
    if (ok && stored.url != record->url) {
        // Another feed: the old one's events and validators mean nothing for it.
        ok = ExecuteStatement("DELETE FROM subevent WHERE e_sub=?", {record->id}) == 1 &&
             ExecuteStatement("UPDATE subscription SET u_lastfetch=0,u_lastok=0,u_result='',u_events=0,u_etag='',"
                              "u_lastmodified='',u_failures=0 WHERE u_id=?", {record->id}) == 1;
    }
    if (!ok || ExecuteStatement("COMMIT") != 1) {
        ExecuteStatement("ROLLBACK");
        *error = "订阅没有保存到数据文件";
        return false;
    }
    return true;
}

bool RemoveSubscription(std::int32_t id) {
    if (ExecuteStatement("BEGIN") != 1) return false;
    if (ExecuteStatement("DELETE FROM subevent WHERE e_sub=?", {id}) == 1 &&
        ExecuteStatement("DELETE FROM subscription WHERE u_id=?", {id}) == 1 && ExecuteStatement("COMMIT") == 1) {
        return true;
    }
    ExecuteStatement("ROLLBACK");
    return false;
}

bool ReadFeed(const std::string& body, std::vector<FeedEvent>* events, std::string* error) {
    events->clear();
    // The reader takes a calendar out of any text; a page that merely mentions one is no feed.
    std::size_t at = 0;
    if (body.size() >= 3 && body.compare(0, 3, "\xEF\xBB\xBF") == 0) at = 3;
    at = body.find_first_not_of(" \t\r\n", at);
    if (at == std::string::npos || Lower(body.substr(at, 15)) != "begin:vcalendar") {
        *error = "not an iCalendar feed";
        return false;
    }
    std::vector<EventReading> readings;
    if (!ReadCalendar(body, 0, &readings, error)) return false;
    for (const EventReading& r : readings) {
        if (r.uid.empty() || r.source.empty()) continue;
        FeedEvent e;
        e.uid = r.uid;
        e.calendar = r.source;
        FeedEventSeries series(e.calendar);
        if (!series.valid()) continue;
        events->push_back(std::move(e));
        if (events->size() > static_cast<std::size_t>(kMaxFeedEvents)) {
            *error = "more than " + std::to_string(kMaxFeedEvents) + " events";
            return false;
        }
    }
    return true;
}

FeedFetchOutcome FetchSubscription(HttpTransport& transport, std::int32_t id, TimeValue now) {
    FeedFetchOutcome outcome;
    SubscriptionRecord record;
    if (!LoadOne(id, &record)) {
        outcome.words = "这个订阅已经不在了";
        return outcome;
    }
    std::string url;
    const std::string refusal = SubscriptionFetchUrl(record.url, &url);
    if (!refusal.empty()) {
        outcome.words = refusal;
        StoreFailure(record, outcome.words, now);
        return outcome;
    }
    HttpRequest request;
    request.method = "GET";
    request.url = url;
    request.headers.push_back({"Accept", "text/calendar, */*;q=0.5"});
    // Validators only while events of that version are here to keep.
    if (record.lastOk || record.events > 0) {
        if (!record.etag.empty()) request.headers.push_back({"If-None-Match", record.etag});
        if (!record.lastModified.empty()) request.headers.push_back({"If-Modified-Since", record.lastModified});
    }
    HttpResponse response;
    HttpFailure failure = HttpFailure::kNone;
    std::string error;
    if (!transport.Send(request, &response, &failure, &error)) {
        outcome.words = TransportWords(failure);
        StoreFailure(record, outcome.words, now);
        return outcome;
    }
    if (response.status == 304) {
        outcome.ok = true;
        outcome.events = record.events;
        outcome.words = "没有变化, " + CountWords(record.events);
        ExecuteStatement("UPDATE subscription SET u_lastfetch=?,u_lastok=1,u_result=?,u_failures=0 WHERE u_id=?",
                         {static_cast<long long>(now), outcome.words, id});
        return outcome;
    }
    if (response.status != 200) {
        char words[64];
        std::snprintf(words, sizeof words, "服务器回答 %d", response.status);
        outcome.words = words;
        if (response.status == 404 || response.status == 410) outcome.words += ", 订阅的日历不存在";
        else if (response.status == 401 || response.status == 403) outcome.words += ", 不允许访问";
        else if (response.status >= 500) outcome.words += ", 服务器出错";
        StoreFailure(record, outcome.words, now);
        return outcome;
    }
    std::vector<FeedEvent> events;
    if (response.body.size() > kMaxFeedBytes) {
        outcome.words = "订阅的日历太大";
        StoreFailure(record, outcome.words, now);
        return outcome;
    }
    if (!ReadFeed(response.body, &events, &error)) {
        const std::string type = Lower(response.Header("Content-Type"));
        outcome.words = type.find("html") != std::string::npos ? "服务器送来的是网页, 不是日历"
                                                               : "服务器送来的不是日历";
        StoreFailure(record, outcome.words, now);
        return outcome;
    }
    bool ok = ExecuteStatement("BEGIN") == 1;
    ok = ok && ExecuteStatement("DELETE FROM subevent WHERE e_sub=?", {id}) == 1;
    for (std::size_t i = 0; ok && i < events.size(); ++i) {
        ok = ExecuteStatement("INSERT INTO subevent(e_sub,e_uid,e_ical) VALUES(?,?,?)",
                              {id, events[i].uid, events[i].calendar}) == 1;
    }
    outcome.events = static_cast<int>(events.size());
    outcome.words = "更新成功, " + CountWords(outcome.events);
    ok = ok && ExecuteStatement("UPDATE subscription SET u_lastfetch=?,u_lastok=1,u_result=?,u_events=?,u_etag=?,"
                                "u_lastmodified=?,u_failures=0 WHERE u_id=?",
                                {static_cast<long long>(now), outcome.words, outcome.events, response.Header("ETag"),
                                 response.Header("Last-Modified"), id}) == 1;
    if (!ok || ExecuteStatement("COMMIT") != 1) {
        ExecuteStatement("ROLLBACK");
        outcome = FeedFetchOutcome();
        outcome.words = "订阅的事件没有保存到数据文件";
        StoreFailure(record, outcome.words, now);
        return outcome;
    }
    outcome.ok = true;
    outcome.changed = true;
    return outcome;
}

TimeValue NextSubscriptionFetch(const SubscriptionRecord& record) {
    if (record.lastFetch <= 0) return 0;
    if (record.failures <= 0) return record.lastFetch + kSubscriptionPeriodSeconds;
    TimeValue wait = kSubscriptionRetrySeconds;
    for (int i = 1; i < record.failures && wait < kSubscriptionPeriodSeconds; ++i) wait *= 2;
    return record.lastFetch + std::min<TimeValue>(wait, kSubscriptionPeriodSeconds);
}

// ---- expansion ---------------------------------------------------------------------------------

FeedEventSeries::FeedEventSeries(const std::string& calendar) {
    icalcomponent* root = icalparser_parse_string(calendar.c_str());
    if (!root) return;
    if (icalcomponent_isa(root) != ICAL_VCALENDAR_COMPONENT ||
        !icalcomponent_get_first_component(root, ICAL_VEVENT_COMPONENT)) {
        icalcomponent_free(root);
        return;
    }
    calendar_ = root;
}

FeedEventSeries::~FeedEventSeries() {
    if (calendar_) icalcomponent_free(static_cast<icalcomponent*>(calendar_));
}

std::vector<LayerOccurrence> FeedEventSeries::Between(TimeValue from, TimeValue to, long* steps) const {
    long own = kMaxWalk;
    if (!steps) steps = &own;
    std::vector<LayerOccurrence> out;
    icalcomponent* calendar = static_cast<icalcomponent*>(calendar_);
    if (!calendar || from >= to) return out;
    icalcomponent* master = nullptr;
    std::vector<icalcomponent*> changed;
    for (icalcomponent* e = icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT); e;
         e = icalcomponent_get_next_component(calendar, ICAL_VEVENT_COMPONENT)) {
        if (icalcomponent_get_first_property(e, ICAL_RECURRENCEID_PROPERTY)) changed.push_back(e);
        else if (!master) master = e;
    }
    // The instants a changed instance replaces, and its new form when it is still on.
    std::vector<TimeValue> replaced;
    for (icalcomponent* e : changed) {
        icalproperty* rid = icalcomponent_get_first_property(e, ICAL_RECURRENCEID_PROPERTY);
        replaced.push_back(Instant(icalproperty_get_recurrenceid(rid), NamedZone(calendar, rid)));
        Span span;
        if (Cancelled(e) || !SpanOf(calendar, e, &span)) continue;
        const Found f = Occurrence(span, span.start);
        if (Overlaps(f, from, to)) out.push_back({f.start, f.end, span.allDay, Summary(e)});
    }
    Span span;
    if (master && !Cancelled(master) && SpanOf(calendar, master, &span)) {
        const std::string summary = Summary(master);
        for (const Found& f : MasterOccurrences(calendar, master, span, from, to, steps)) {
            if (std::find(replaced.begin(), replaced.end(), f.start) != replaced.end()) continue;
            out.push_back({f.start, f.end, span.allDay, summary});
        }
    }
    std::sort(out.begin(), out.end(), [](const LayerOccurrence& a, const LayerOccurrence& b) { return a.start < b.start; });
    return out;
}

void SubscriptionLayer::Clear() {
    stale_ = false;
    feeds_.clear();
    days_.clear();
    year_ = month_ = 0;
}

void SubscriptionLayer::Reload() {
    Clear();
    stale_ = true;
}

void SubscriptionLayer::Load() {
    stale_ = false;
    for (const SubscriptionRecord& record : LoadSubscriptions()) {
        if (!record.enabled) continue;
        Feed feed;
        feed.record = record;
        SqlTable t;
        if (QueryTable("SELECT e_ical FROM subevent WHERE e_sub=? ORDER BY rowid", {record.id}, &t)) {
            for (int row = 0; row < t.rows(); ++row) {
                auto series = std::make_unique<FeedEventSeries>(t.Text(row, 0));
                if (series->valid()) feed.events.push_back(std::move(series));
            }
        }
        feeds_.push_back(std::move(feed));
    }
}

void SubscriptionLayer::Expand(int year, int month) {
    if (year == year_ && month == month_) return;
    year_ = year;
    month_ = month;
    days_.clear();
    const int days = DaysInMonth(year, month);
    std::vector<TimeValue> midnights;
    for (int d = 1; d <= days + 1; ++d) midnights.push_back(LocalTime(year, month, d));
    const TimeValue from = midnights.front(), to = midnights.back();
    long steps = kMaxMonthWalk;
    for (const Feed& feed : feeds_) {
        const std::string name = feed.record.name;
        for (const auto& series : feed.events) {
            for (const LayerOccurrence& o : series->Between(from, to, &steps)) {
                for (int d = 1; d <= days; ++d) {
                    const TimeValue dayStart = midnights[d - 1], dayEnd = midnights[d];
                    const bool on = o.end > o.start ? o.start < dayEnd && o.end > dayStart
                                                    : o.start >= dayStart && o.start < dayEnd;
                    if (!on) continue;
                    LayerEntry entry;
                    entry.subscription = feed.record.id;
                    entry.subscriptionName = name;
                    entry.colour = feed.record.colour;
                    // A timed event that began on an earlier day reads as lasting all of this one.
                    entry.allDay = o.allDay || o.start < dayStart;
                    entry.start = o.start;
                    entry.subject = TruncateGbk(Utf8ToGbk(o.summary), kMaxSubjectBytes);
                    days_[d].push_back(entry);
                }
            }
        }
    }
    for (auto& day : days_) {
        std::stable_sort(day.second.begin(), day.second.end(), [](const LayerEntry& a, const LayerEntry& b) {
            if (a.allDay != b.allDay) return a.allDay;
            return !a.allDay && a.start < b.start;
        });
    }
}

std::vector<LayerEntry> SubscriptionLayer::Day(int year, int month, int day) {
    if (stale_) Load();
    if (feeds_.empty()) return {};
    Expand(year, month);
    const auto found = days_.find(day);
    return found == days_.end() ? std::vector<LayerEntry>() : found->second;
}

std::vector<std::uint32_t> SubscriptionLayer::DayColours(int year, int month, int day) {
    std::vector<std::uint32_t> colours;
    std::vector<std::int32_t> seen;
    for (const LayerEntry& e : Day(year, month, day)) {
        if (std::find(seen.begin(), seen.end(), e.subscription) != seen.end()) continue;
        seen.push_back(e.subscription);
        colours.push_back(e.colour);
    }
    // In subscription order, whatever the events' times.
    std::vector<std::uint32_t> ordered;
    for (const Feed& feed : feeds_) {
        const auto at = std::find(seen.begin(), seen.end(), feed.record.id);
        if (at != seen.end()) ordered.push_back(colours[at - seen.begin()]);
    }
    return ordered;
}

std::string LayerMarkup(const std::vector<LayerEntry>& entries) {
    if (entries.empty()) return std::string();
    std::string text = "<hr color=gray><br>";
    for (const LayerEntry& e : entries) {
        char colour[16];
        std::snprintf(colour, sizeof colour, "#%02X%02X%02X", e.colour & 0xFF, (e.colour >> 8) & 0xFF,
                      (e.colour >> 16) & 0xFF);
        std::string when = "全天";
        std::tm tm{};
        if (!e.allDay && ToLocalTime(e.start, &tm)) {
            char hm[8];
            std::snprintf(hm, sizeof hm, "%02d:%02d", tm.tm_hour, tm.tm_min);
            when = hm;
        }
        text += std::string("<font color=") + colour + ">[" + when + "] " + EscapeMarkupText(e.subject) +
                "</font> <font color=gray>(" + EscapeMarkupText(e.subscriptionName) + ")</font><br>";
    }
    return text;
}

SubscriptionLayer& Subscriptions() {
    static SubscriptionLayer layer;
    return layer;
}

}  // namespace rilo
