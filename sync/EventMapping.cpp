#include "sync/EventMapping.h"

#include <libical/ical.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <random>

#include "base/TextCodec.h"
#include "calendar/LunarCalendar.h"
#include "reminders/ReminderRules.h"
#include "reminders/Scheduling.h"

namespace rilo {
namespace {

// An occurrence search walks at most this many steps of a rule.
constexpr int kMaxRecurrenceSteps = 200000;

const char* const kActionNames[] = {"", "LOCK", "LOGOFF", "RESTART", "SHUTDOWN", "RUN"};

class Owned {
public:
    explicit Owned(icalcomponent* c = nullptr) : c_(c) {}
    ~Owned() {
        if (c_) icalcomponent_free(c_);
    }
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;
    icalcomponent* get() const { return c_; }
    void reset(icalcomponent* c) {
        if (c_) icalcomponent_free(c_);
        c_ = c;
    }

private:
    icalcomponent* c_;
};

std::string Text(const char* s) { return s ? std::string(s) : std::string(); }

TimeValue UtcSeconds(const icaltimetype& t) {
    return static_cast<TimeValue>(DaysFromCivil(t.year, t.month, t.day)) * 86400 + t.hour * 3600 + t.minute * 60 +
           t.second;
}

icaltimetype UtcTime(TimeValue t) {
    icaltimetype r = icaltime_null_time();
    std::int64_t days = t / 86400;
    std::int64_t rest = t % 86400;
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    CivilFromDays(days, &r.year, &r.month, &r.day);
    r.hour = static_cast<int>(rest / 3600);
    r.minute = static_cast<int>(rest / 60 % 60);
    r.second = static_cast<int>(rest % 60);
    r.zone = icaltimezone_get_utc_timezone();
    return r;
}

// The local wall-clock time of `t` without a zone: a floating time.
icaltimetype Floating(TimeValue t) {
    icaltimetype r = icaltime_null_time();
    std::tm tm{};
    if (!ToLocalTime(t, &tm)) return r;
    r.year = tm.tm_year + 1900;
    r.month = tm.tm_mon + 1;
    r.day = tm.tm_mday;
    r.hour = tm.tm_hour;
    r.minute = tm.tm_min;
    r.second = tm.tm_sec;
    return r;
}

icaltimezone* ZoneOf(icalcomponent* calendar, icalproperty* p) {
    icalparameter* tz = icalproperty_get_first_parameter(p, ICAL_TZID_PARAMETER);
    const char* id = tz ? icalparameter_get_tzid(tz) : nullptr;
    if (!id || !*id) return nullptr;
    icaltimezone* zone = calendar ? icalcomponent_get_timezone(calendar, id) : nullptr;
    return zone ? zone : icaltimezone_get_builtin_timezone(id);
}

// The zone a time names must be defined once, each of its parts with a start and both offsets,
// none a day or more off UTC: libical reads other texts and writes them back as another zone
// (two of one name swap places; an offset past a day comes back as another offset).
bool ZoneIsSound(icalcomponent* calendar, icalproperty* p) {
    icalparameter* tz = icalproperty_get_first_parameter(p, ICAL_TZID_PARAMETER);
    const char* named = tz ? icalparameter_get_tzid(tz) : nullptr;
    if (!named || !calendar) return true;
    // Spaces around a name come and go as libical writes it again.
    auto trimmed = [](std::string t) {
        t.erase(0, t.find_first_not_of(" \t"));
        t.erase(t.find_last_not_of(" \t") + 1);
        return t;
    };
    const std::string id = trimmed(named);
    int definitions = 0;
    for (icalcomponent* zone = icalcomponent_get_first_component(calendar, ICAL_VTIMEZONE_COMPONENT); zone;
         zone = icalcomponent_get_next_component(calendar, ICAL_VTIMEZONE_COMPONENT)) {
        icalproperty* name = icalcomponent_get_first_property(zone, ICAL_TZID_PROPERTY);
        if (!name || trimmed(Text(icalproperty_get_tzid(name))) != id) continue;
        ++definitions;
        for (icalcomponent* part = icalcomponent_get_first_component(zone, ICAL_ANY_COMPONENT); part;
             part = icalcomponent_get_next_component(zone, ICAL_ANY_COMPONENT)) {
            int starts = 0, offsets = 0;
            for (icalproperty* o = icalcomponent_get_first_property(part, ICAL_ANY_PROPERTY); o;
                 o = icalcomponent_get_next_property(part, ICAL_ANY_PROPERTY)) {
                const icalproperty_kind kind = icalproperty_isa(o);
                if (kind == ICAL_DTSTART_PROPERTY) ++starts;
                if (kind != ICAL_TZOFFSETTO_PROPERTY && kind != ICAL_TZOFFSETFROM_PROPERTY) continue;
                ++offsets;
                const int offset = kind == ICAL_TZOFFSETTO_PROPERTY ? icalproperty_get_tzoffsetto(o)
                                                                    : icalproperty_get_tzoffsetfrom(o);
                if (offset <= -86400 || offset >= 86400) return false;
            }
            if (starts != 1 || offsets != 2) return false;
        }
    }
    return definitions <= 1;
}

// A date is its local midnight; a time in a zone is converted; a floating time is local.
TimeValue ToTime(icaltimetype t, icaltimezone* zone) {
    if (t.year < 1900 || t.year > 2200 || t.month < 1 || t.month > 12 || t.day < 1 || t.day > 31) return -1;
    if (t.is_date) return LocalTime(t.year, t.month, t.day);
    if (icaltime_is_utc(t)) return UtcSeconds(t);
    if (zone) {
        icaltimezone_convert_time(&t, zone, icaltimezone_get_utc_timezone());
        return UtcSeconds(t);
    }
    return LocalTime(t.year, t.month, t.day, t.hour, t.minute, t.second);
}

// `t` in the form of `like`: in its zone, in UTC, or floating.
icaltimetype InFormOf(TimeValue t, const icaltimetype& like, icaltimezone* zone) {
    if (icaltime_is_utc(like)) return UtcTime(t);
    if (zone) {
        icaltimetype u = UtcTime(t);
        icaltimezone_convert_time(&u, icaltimezone_get_utc_timezone(), zone);
        u.zone = nullptr;
        return u;
    }
    return Floating(t);
}

int CountProperties(icalcomponent* c, icalproperty_kind kind) {
    int n = 0;
    for (icalproperty* p = icalcomponent_get_first_property(c, kind); p; p = icalcomponent_get_next_property(c, kind)) ++n;
    return n;
}

std::vector<icalproperty*> Properties(icalcomponent* c, icalproperty_kind kind) {
    std::vector<icalproperty*> found;
    for (icalproperty* p = icalcomponent_get_first_property(c, kind); p; p = icalcomponent_get_next_property(c, kind)) {
        found.push_back(p);
    }
    return found;
}

void RemoveProperties(icalcomponent* c, icalproperty_kind kind) {
    for (icalproperty* p : Properties(c, kind)) {
        icalcomponent_remove_property(c, p);
        icalproperty_free(p);
    }
}

// An X- value as written, with the TEXT escapes that writers (libical among them) add taken off.
std::string XValue(icalproperty* p) {
    const std::string raw = Text(icalproperty_get_value_as_string(p));
    std::string out;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] == '\\' && i + 1 < raw.size()) {
            const char next = raw[++i];
            out += next == 'n' || next == 'N' ? '\n' : next;
        } else {
            out += raw[i];
        }
    }
    return out;
}

// The X- properties of that name, in order.
std::vector<icalproperty*> XProperties(icalcomponent* c, const char* name) {
    std::vector<icalproperty*> found;
    for (icalproperty* p : Properties(c, ICAL_X_PROPERTY)) {
        const char* x = icalproperty_get_x_name(p);
        if (x && strcasecmp(x, name) == 0) found.push_back(p);
    }
    return found;
}

void RemoveX(icalcomponent* c, const char* name) {
    for (icalproperty* p : XProperties(c, name)) {
        icalcomponent_remove_property(c, p);
        icalproperty_free(p);
    }
}

void AddX(icalcomponent* c, const char* name, const std::string& value) {
    icalproperty* p = icalproperty_new_x(value.c_str());
    icalproperty_set_x_name(p, name);
    icalcomponent_add_property(c, p);
}

bool ArrayEmpty(const short* a) { return a[0] == ICAL_RECURRENCE_ARRAY_MAX; }
int ArrayLength(const short* a, int size) {
    int n = 0;
    while (n < size && a[n] != ICAL_RECURRENCE_ARRAY_MAX) ++n;
    return n;
}

// ---- occurrences -------------------------------------------------------------------------------

struct Occurrences {
    icalcomponent* calendar;
    icalcomponent* event;
    icaltimetype start;
    icaltimezone* zone;
    TimeValue startTime;
};

bool Excluded(const Occurrences& o, TimeValue t) {
    for (icalproperty* p : Properties(o.event, ICAL_EXDATE_PROPERTY)) {
        const icaltimetype x = icalproperty_get_exdate(p);
        const TimeValue e = ToTime(x, ZoneOf(o.calendar, p));
        if (e == t || (x.is_date && t >= e && t < e + 86400)) return true;
    }
    return false;
}

// The first occurrence at or after `after` (RRULE, RDATE and DTSTART less EXDATE), -1 for none.
TimeValue NextOccurrence(const Occurrences& o, TimeValue after) {
    TimeValue best = -1;
    auto consider = [&](TimeValue t) {
        if (t >= after && (best < 0 || t < best) && !Excluded(o, t)) best = t;
    };
    const std::vector<icalproperty*> rules = Properties(o.event, ICAL_RRULE_PROPERTY);
    for (icalproperty* p : rules) {
        const icalrecurrencetype rule = icalproperty_get_rrule(p);
        icalrecur_iterator* it = icalrecur_iterator_new(rule, o.start);
        if (!it) continue;
        // Without a COUNT the walk may begin shortly before `after` instead of at DTSTART.
        if (rule.count == 0 && after - 2 * 86400 > o.startTime) {
            icalrecur_iterator_set_start(it, InFormOf(after - 2 * 86400, o.start, o.zone));
        }
        for (int step = 0; step < kMaxRecurrenceSteps; ++step) {
            const icaltimetype next = icalrecur_iterator_next(it);
            if (icaltime_is_null_time(next)) break;
            const TimeValue t = ToTime(next, o.zone);
            if (t < 0 || (best >= 0 && t >= best)) break;
            if (t >= after && !Excluded(o, t)) {
                best = t;
                break;
            }
        }
        icalrecur_iterator_free(it);
    }
    for (icalproperty* p : Properties(o.event, ICAL_RDATE_PROPERTY)) {
        const icaldatetimeperiodtype d = icalproperty_get_rdate(p);
        const icaltimetype t = icaltime_is_null_time(d.time) ? d.period.start : d.time;
        consider(ToTime(t, ZoneOf(o.calendar, p)));
    }
    if (rules.empty()) consider(o.startTime);
    return best;
}

// ---- reading -----------------------------------------------------------------------------------

struct LunarRule {
    int month = 0, day = 0, leap = 0;
    TimeValue until = 0;  // 0: open
};

bool ParseNumberField(const std::string& text, int* value) {
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos) return false;
    *value = std::atoi(text.c_str());
    return true;
}

// "MONTH=8;DAY=30;LEAP=0[;UNTIL=YYYYMMDDTHHMMSS]"
bool ParseLunar(const std::string& value, LunarRule* rule) {
    LunarRule r;
    bool month = false, day = false;
    std::size_t at = 0;
    while (at <= value.size()) {
        std::size_t end = value.find(';', at);
        if (end == std::string::npos) end = value.size();
        const std::string part = value.substr(at, end - at);
        const std::size_t eq = part.find('=');
        if (eq == std::string::npos) return false;
        const std::string key = part.substr(0, eq), v = part.substr(eq + 1);
        if (key == "MONTH") month = ParseNumberField(v, &r.month);
        else if (key == "DAY") day = ParseNumberField(v, &r.day);
        else if (key == "LEAP") {
            if (!ParseNumberField(v, &r.leap) || r.leap > 1) return false;
        } else if (key == "UNTIL") {
            const icaltimetype t = icaltime_from_string(v.c_str());
            if (icaltime_is_null_time(t)) return false;
            r.until = ToTime(t, nullptr);
            if (r.until <= 0) return false;
        }
        at = end + 1;
    }
    if (!month || !day || r.month < 1 || r.month > 12 || r.day < 1 || r.day > 30) return false;
    if (r.leap && !LunarMonthCanBeLeap(r.month)) return false;
    *rule = r;
    return true;
}

int CategoryOf(icalcomponent* event) {
    for (icalproperty* p : Properties(event, ICAL_CATEGORIES_PROPERTY)) {
        const std::string all = Text(icalproperty_get_categories(p));
        std::size_t at = 0;
        while (at <= all.size()) {
            std::size_t end = all.find(',', at);
            if (end == std::string::npos) end = all.size();
            const std::string name = Utf8ToGbk(all.substr(at, end - at));
            for (int i = 0; i < kReminderClassCount; ++i) {
                if (name == ReminderClassNames[i]) return i;
            }
            at = end + 1;
        }
    }
    return kReminderClassCount - 1;  // "其它"
}

EventActions ActionsOf(icalcomponent* event) {
    EventActions a;
    for (icalproperty* p : XProperties(event, "X-RILO-ACTION")) {
        const std::string name = XValue(p);
        for (int i = 1; i <= kActionRunProgram; ++i) {
            if (name == kActionNames[i]) a.action = i;
        }
    }
    for (icalproperty* p : XProperties(event, "X-RILO-CONFIRM")) a.confirm = XValue(p) == "1" ? 1 : 0;
    for (icalproperty* p : XProperties(event, "X-RILO-PROGRAM")) {
        a.programPath = TruncateGbk(Utf8ToGbk(XValue(p)), kReminderPathBytes);
    }
    return a;
}

// Our frequency for a rule, when it has one; the rule's end is read by the caller.
bool Express(const icalrecurrencetype& rule, const std::tm& start, ReminderRecord* r) {
    if (rule.count != 0 || (rule.rscale && *rule.rscale)) return false;
    if (!ArrayEmpty(rule.by_second) || !ArrayEmpty(rule.by_minute) || !ArrayEmpty(rule.by_hour) ||
        !ArrayEmpty(rule.by_year_day) || !ArrayEmpty(rule.by_week_no) || !ArrayEmpty(rule.by_set_pos)) {
        return false;
    }
    const int interval = rule.interval < 1 ? 1 : rule.interval;
    const bool noDay = ArrayEmpty(rule.by_day), noMonthDay = ArrayEmpty(rule.by_month_day),
               noMonth = ArrayEmpty(rule.by_month);
    const int monthDays = ArrayLength(rule.by_month_day, ICAL_BY_MONTHDAY_SIZE);
    const int months = ArrayLength(rule.by_month, ICAL_BY_MONTH_SIZE);
    switch (rule.freq) {
        case ICAL_HOURLY_RECURRENCE:
            if (interval != 1 || !noDay || !noMonthDay || !noMonth) return false;
            r->frequency = kReminderHourly;
            r->minute = static_cast<std::uint8_t>(start.tm_min);
            return true;
        case ICAL_DAILY_RECURRENCE:
            if (interval > 30 || !noDay || !noMonthDay || !noMonth) return false;
            r->frequency = kReminderDaily;
            r->dayInterval = static_cast<std::uint8_t>(interval);
            return true;
        case ICAL_WEEKLY_RECURRENCE: {
            if (interval > 52 || !noMonthDay || !noMonth) return false;
            std::array<std::uint8_t, 7> flags{};
            for (int i = 0; i < ICAL_BY_DAY_SIZE && rule.by_day[i] != ICAL_RECURRENCE_ARRAY_MAX; ++i) {
                if (icalrecurrencetype_day_position(rule.by_day[i]) != 0) return false;
                const int w = static_cast<int>(icalrecurrencetype_day_day_of_week(rule.by_day[i])) - 1;
                if (w < 0 || w > 6) return false;
                flags[w] = 1;
            }
            if (noDay) flags[start.tm_wday] = 1;
            // Our weeks run Sunday to Saturday: a rule of every N > 1 weeks counted from another
            // day groups a Sunday with other days differently.
            const int flagged = static_cast<int>(std::count(flags.begin(), flags.end(), 1));
            if (interval > 1 && rule.week_start != ICAL_SUNDAY_WEEKDAY && flags[0] && flagged > 1) return false;
            r->frequency = kReminderWeekly;
            r->weekInterval = static_cast<std::uint8_t>(interval);
            r->weekdays = flags;
            return true;
        }
        case ICAL_MONTHLY_RECURRENCE:
            if (interval > 11 || !noDay || !noMonth) return false;
            if (!noMonthDay && (monthDays != 1 || rule.by_month_day[0] != start.tm_mday)) return false;
            r->frequency = kReminderMonthly;
            r->monthInterval = static_cast<std::uint8_t>(interval);
            r->day = static_cast<std::uint8_t>(start.tm_mday);
            return true;
        case ICAL_YEARLY_RECURRENCE:
            if (interval != 1 || !noDay) return false;
            if (!noMonth && (months != 1 || rule.by_month[0] != start.tm_mon + 1)) return false;
            if (!noMonthDay && (monthDays != 1 || rule.by_month_day[0] != start.tm_mday)) return false;
            r->frequency = kReminderYearly;
            r->month = static_cast<std::uint8_t>(start.tm_mon + 1);
            r->day = static_cast<std::uint8_t>(start.tm_mday);
            return true;
        default: return false;
    }
}

TimeValue UntilOf(const icalrecurrencetype& rule, icaltimezone* zone) {
    if (icaltime_is_null_time(rule.until)) return OpenEndTime();
    if (rule.until.is_date) return LocalTime(rule.until.year, rule.until.month, rule.until.day, 23, 59, 59);
    const TimeValue t = ToTime(rule.until, zone);
    return t < 0 ? OpenEndTime() : t;
}

void ReadEvent(icalcomponent* calendar, icalcomponent* event, bool exceptions, TimeValue now, EventReading* out) {
    // A refused event is named by its subject too.
    const std::string subject = TruncateGbk(Utf8ToGbk(Text(icalcomponent_get_summary(event))), kReminderSubjectBytes);
    out->record.subject = subject;
    icalproperty* dtstart = icalcomponent_get_first_property(event, ICAL_DTSTART_PROPERTY);
    if (!dtstart) {
        out->refusal = "the event has no start (DTSTART)";
        return;
    }
    if (!ZoneIsSound(calendar, dtstart)) {
        out->refusal = "the event's time zone is malformed";
        return;
    }
    Occurrences o{calendar, event, icalproperty_get_dtstart(dtstart), ZoneOf(calendar, dtstart), 0};
    if (icaltime_is_null_time(o.start) || !icaltime_is_valid_time(o.start)) {
        out->refusal = "the event's start is malformed";
        return;
    }
    o.startTime = ToTime(o.start, o.zone);
    if (o.startTime < LocalTime(1970, 1, 2) || o.startTime > OpenEndTime()) {
        out->refusal = "the event starts outside 1970 ... 2100";
        return;
    }
    ReminderRecord& r = out->record;
    r = NewReminderDefaults(now);
    r.weekdays = {};
    r.subject = subject;
    r.body = TruncateGbk(Utf8ToGbk(Text(icalcomponent_get_description(event))), kReminderBodyBytes);
    r.category = static_cast<std::uint8_t>(CategoryOf(event));
    out->actions = ActionsOf(event);

    std::tm lt{};
    ToLocalTime(o.startTime, &lt);
    r.timeOfDay = lt.tm_hour * 3600 + lt.tm_min * 60 + lt.tm_sec;
    r.year = static_cast<std::uint16_t>(lt.tm_year + 1900);
    r.month = static_cast<std::uint8_t>(lt.tm_mon + 1);
    r.day = static_cast<std::uint8_t>(lt.tm_mday);
    r.startTime = LocalTime(lt.tm_year + 1900, lt.tm_mon + 1, lt.tm_mday);

    const int rrules = CountProperties(event, ICAL_RRULE_PROPERTY);
    const int rdates = CountProperties(event, ICAL_RDATE_PROPERTY);
    const bool plain = CountProperties(event, ICAL_EXDATE_PROPERTY) == 0 &&
                       CountProperties(event, ICAL_EXRULE_PROPERTY) == 0 && !exceptions;
    LunarRule lunar;
    bool isLunar = false;
    const std::vector<icalproperty*> lunarProps = XProperties(event, "X-RILO-LUNAR");
    if (plain && rrules == 0 && lunarProps.size() == 1 && ParseLunar(XValue(lunarProps[0]), &lunar)) {
        // Trusted only while the start is still a day of the rule: a move elsewhere made it a
        // list of dates.
        const LunarDate ld = SolarToLunar(lt.tm_year + 1900, lt.tm_mon + 1, lt.tm_mday);
        isLunar = ld.month != 0 && LunarYearlyAlarm(ld.year, lunar.month, lunar.day, lunar.leap, lt.tm_hour,
                                                    lt.tm_min, lt.tm_sec) == o.startTime;
    }

    if (isLunar) {
        r.frequency = kReminderLunarYearly;
        r.month = static_cast<std::uint8_t>(lunar.month);
        r.day = static_cast<std::uint8_t>(lunar.day);
        r.leapMonth = static_cast<std::uint8_t>(lunar.leap);
        r.endTime = lunar.until ? lunar.until : OpenEndTime();
        AlarmRule rule;
        rule.frequency = kReminderLunarYearly;
        rule.lunarMonth = lunar.month;
        rule.lunarDay = lunar.day;
        rule.lunarLeap = lunar.leap;
        rule.hour = lt.tm_hour;
        rule.minute = lt.tm_min;
        rule.second = lt.tm_sec;
        TimeValue alarm = 0;
        // Not before the event's own start.
        const TimeValue from = now > o.startTime ? now : o.startTime - 1;
        const bool found = FirstAlarmTime(rule, from, &alarm);
        r.alarmTime = found ? alarm : o.startTime;
        r.enabled = found && alarm <= r.endTime ? 1 : 0;
        return;
    }
    if (plain && rrules == 0 && rdates == 0) {
        r.frequency = kReminderOnce;
        r.alarmTime = o.startTime;
        r.endTime = o.startTime + 86400;
        r.enabled = o.startTime >= now ? 1 : 0;
        return;
    }
    icalproperty* rrule = rrules == 1 ? icalcomponent_get_first_property(event, ICAL_RRULE_PROPERTY) : nullptr;
    if (plain && rrule && rdates == 0 && Express(icalproperty_get_rrule(rrule), lt, &r)) {
        r.endTime = UntilOf(icalproperty_get_rrule(rrule), o.zone);
        const TimeValue next = NextOccurrence(o, now);
        r.alarmTime = next >= 0 ? next : o.startTime;
        r.enabled = next >= 0 && next <= r.endTime ? 1 : 0;
        return;
    }
    // A rule of the other program's: its next occurrence, once, kept as it came.
    out->readOnly = true;
    r.frequency = kReminderOnce;
    const TimeValue next = NextOccurrence(o, now);
    r.alarmTime = next >= 0 ? next : o.startTime;
    r.endTime = r.alarmTime + 86400;
    r.enabled = next >= 0 ? 1 : 0;
    if (next >= 0) {
        std::tm nt{};
        ToLocalTime(next, &nt);
        r.year = static_cast<std::uint16_t>(nt.tm_year + 1900);
        r.month = static_cast<std::uint8_t>(nt.tm_mon + 1);
        r.day = static_cast<std::uint8_t>(nt.tm_mday);
        r.timeOfDay = nt.tm_hour * 3600 + nt.tm_min * 60 + nt.tm_sec;
    }
}

std::string AsText(icalcomponent* c) {
    char* text = icalcomponent_as_ical_string_r(c);
    std::string out = Text(text);
    icalmemory_free_buffer(text);
    return out;
}

void CollectCalendars(icalcomponent* root, std::vector<icalcomponent*>* calendars) {
    if (icalcomponent_isa(root) == ICAL_VCALENDAR_COMPONENT) {
        calendars->push_back(root);
        return;
    }
    if (icalcomponent_isa(root) != ICAL_XROOT_COMPONENT) return;
    for (icalcomponent* c = icalcomponent_get_first_component(root, ICAL_VCALENDAR_COMPONENT); c;
         c = icalcomponent_get_next_component(root, ICAL_VCALENDAR_COMPONENT)) {
        calendars->push_back(c);
    }
}

std::vector<icalcomponent*> Components(icalcomponent* c, icalcomponent_kind kind) {
    std::vector<icalcomponent*> found;
    for (icalcomponent* k = icalcomponent_get_first_component(c, kind); k; k = icalcomponent_get_next_component(c, kind)) {
        found.push_back(k);
    }
    return found;
}

// ---- writing -----------------------------------------------------------------------------------

std::uint64_t Fnv(const std::string& text) {
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

std::string Number(long long v) { return std::to_string(v); }

// The fields of the rule group, as one text that changes when the rule does.
std::string RuleKey(const ReminderRecord& r) {
    std::string k = "f" + Number(r.frequency);
    const std::string time = "t" + Number(r.timeOfDay);
    const std::string end = r.endTime >= OpenEndTime() ? std::string("e-") : "e" + Number(r.endTime);
    switch (r.frequency) {
        case kReminderHourly: k += "m" + Number(r.minute) + end; break;
        case kReminderDaily: k += "i" + Number(r.dayInterval) + time + end; break;
        case kReminderWeekly: k += "i" + Number(r.weekInterval) + "w" + WeekdayFlagsText(r.weekdays) + time + end; break;
        case kReminderMonthly: k += "i" + Number(r.monthInterval) + "d" + Number(r.day) + time + end; break;
        case kReminderYearly: k += "d" + Number(r.month) + "-" + Number(r.day) + time + end; break;
        case kReminderLunarYearly:
            k += "d" + Number(r.month) + "-" + Number(r.day) + "l" + Number(r.leapMonth) + time + end;
            break;
        default: k = "f0a" + Number(r.alarmTime); break;
    }
    return k;
}

std::string ActionKey(const ReminderRecord& r) {
    if (r.action == kActionNone) return "a0";
    return "a" + Number(r.action) + "c" + Number(r.confirm) + (r.action == kActionRunProgram ? "p" + r.programPath : "");
}

void SetText(icalcomponent* event, icalproperty_kind kind, const std::string& gbk) {
    RemoveProperties(event, kind);
    if (gbk.empty() && kind != ICAL_SUMMARY_PROPERTY) return;
    const std::string utf8 = GbkToUtf8(gbk);
    icalproperty* p = kind == ICAL_SUMMARY_PROPERTY       ? icalproperty_new_summary(utf8.c_str())
                      : kind == ICAL_DESCRIPTION_PROPERTY ? icalproperty_new_description(utf8.c_str())
                                                          : icalproperty_new_categories(utf8.c_str());
    icalcomponent_add_property(event, p);
}

void WriteRule(icalcomponent* event, const ReminderRecord& r) {
    // An event that lasted keeps its length.
    icalproperty* oldStart = icalcomponent_get_first_property(event, ICAL_DTSTART_PROPERTY);
    icalproperty* oldEnd = icalcomponent_get_first_property(event, ICAL_DTEND_PROPERTY);
    bool lasting = false;
    icaldurationtype length = icaldurationtype_null_duration();
    if (oldStart && oldEnd) {
        const icaltimetype s = icalproperty_get_dtstart(oldStart), e = icalproperty_get_dtend(oldEnd);
        if (!s.is_date && !e.is_date) {
            const TimeValue span = ToTime(e, nullptr) - ToTime(s, nullptr);
            if (span > 0 && span < 366LL * 86400) {
                length = icaldurationtype_from_int(static_cast<int>(span));
                lasting = true;
            }
        }
    }
    for (icalproperty_kind kind : {ICAL_DTSTART_PROPERTY, ICAL_DTEND_PROPERTY, ICAL_RRULE_PROPERTY,
                                   ICAL_RDATE_PROPERTY, ICAL_EXDATE_PROPERTY, ICAL_EXRULE_PROPERTY}) {
        RemoveProperties(event, kind);
    }
    if (lasting) {
        RemoveProperties(event, ICAL_DURATION_PROPERTY);
        icalcomponent_add_property(event, icalproperty_new_duration(length));
    }
    RemoveX(event, "X-RILO-LUNAR");
    icalcomponent_add_property(event, icalproperty_new_dtstart(Floating(r.alarmTime)));

    const bool open = r.endTime >= OpenEndTime();
    if (r.frequency == kReminderLunarYearly) {
        char value[96];
        std::snprintf(value, sizeof value, "MONTH=%d;DAY=%d;LEAP=%d", r.month, r.day, r.leapMonth ? 1 : 0);
        std::string lunar = value;
        if (!open) lunar += ";UNTIL=" + Text(icaltime_as_ical_string(Floating(r.endTime)));
        AddX(event, "X-RILO-LUNAR", lunar);
        std::tm first{};
        ToLocalTime(r.alarmTime, &first);
        const LunarDate ld = SolarToLunar(first.tm_year + 1900, first.tm_mon + 1, first.tm_mday);
        for (int year = ld.month != 0 ? ld.year : kLunarFirstYear; year <= kLunarLastYear; ++year) {
            const TimeValue t = LunarYearlyAlarm(year, r.month, r.day, r.leapMonth, r.timeOfDay / 3600,
                                                 r.timeOfDay / 60 % 60, r.timeOfDay % 60);
            if (t <= r.alarmTime) continue;
            if (t < 0 || t > r.endTime) break;
            icaldatetimeperiodtype d;
            d.time = Floating(t);
            d.period = icalperiodtype_null_period();
            icalcomponent_add_property(event, icalproperty_new_rdate(d));
        }
        return;
    }
    if (r.frequency < kReminderHourly || r.frequency > kReminderYearly) return;
    icalrecurrencetype rule;
    icalrecurrencetype_clear(&rule);
    rule.interval = 1;
    switch (r.frequency) {
        case kReminderHourly: rule.freq = ICAL_HOURLY_RECURRENCE; break;
        case kReminderDaily:
            rule.freq = ICAL_DAILY_RECURRENCE;
            rule.interval = r.dayInterval ? r.dayInterval : 1;
            break;
        case kReminderWeekly: {
            rule.freq = ICAL_WEEKLY_RECURRENCE;
            rule.interval = r.weekInterval ? r.weekInterval : 1;
            rule.week_start = ICAL_SUNDAY_WEEKDAY;
            int n = 0;
            for (int w = 0; w < 7; ++w) {
                if (r.weekdays[w]) rule.by_day[n++] = static_cast<short>(w + 1);
            }
            rule.by_day[n] = ICAL_RECURRENCE_ARRAY_MAX;
            break;
        }
        case kReminderMonthly:
            rule.freq = ICAL_MONTHLY_RECURRENCE;
            rule.interval = r.monthInterval ? r.monthInterval : 1;
            break;
        default: rule.freq = ICAL_YEARLY_RECURRENCE; break;
    }
    if (!open) rule.until = Floating(r.endTime);
    icalcomponent_add_property(event, icalproperty_new_rrule(rule));
}

void WriteActions(icalcomponent* event, const ReminderRecord& r, int agreedAction) {
    if (r.action == kActionNone && agreedAction == kActionNone) return;  // another device's stay
    for (const char* name : {"X-RILO-ACTION", "X-RILO-CONFIRM", "X-RILO-PROGRAM"}) RemoveX(event, name);
    if (r.action == kActionNone || r.action > kActionRunProgram) return;
    AddX(event, "X-RILO-ACTION", kActionNames[r.action]);
    AddX(event, "X-RILO-CONFIRM", r.confirm ? "1" : "0");
    if (r.action == kActionRunProgram) AddX(event, "X-RILO-PROGRAM", GbkToUtf8(r.programPath));
}

void EnsureAlarm(icalcomponent* event, const ReminderRecord& r) {
    if (icalcomponent_get_first_component(event, ICAL_VALARM_COMPONENT)) return;
    icalcomponent* alarm = icalcomponent_new_valarm();
    icalcomponent_add_property(alarm, icalproperty_new_action(ICAL_ACTION_DISPLAY));
    icaltriggertype trigger;
    trigger.time = icaltime_null_time();
    trigger.duration = icaldurationtype_null_duration();
    icalcomponent_add_property(alarm, icalproperty_new_trigger(trigger));
    const std::string text = GbkToUtf8(r.subject.empty() ? std::string("提醒") : r.subject);
    icalcomponent_add_property(alarm, icalproperty_new_description(text.c_str()));
    icalcomponent_add_component(event, alarm);
}

icalcomponent* NewCalendar() {
    icalcomponent* calendar = icalcomponent_new_vcalendar();
    icalcomponent_add_property(calendar, icalproperty_new_version("2.0"));
    icalcomponent_add_property(calendar, icalproperty_new_prodid("-//RiloCalendar//RiloCalendar//ZH"));
    return calendar;
}

}  // namespace

TimeValue OpenEndTime() { return LocalTime(kLunarLastYear, 12, 31, 23, 59, 59); }

bool ReadCalendar(const std::string& text, TimeValue now, std::vector<EventReading>* events, std::string* error) {
    events->clear();
    if (text.find("BEGIN:VCALENDAR") == std::string::npos && text.find("begin:vcalendar") == std::string::npos) {
        *error = "not an iCalendar file (no BEGIN:VCALENDAR)";
        return false;
    }
    Owned root(icalparser_parse_string(text.c_str()));
    std::vector<icalcomponent*> calendars;
    if (root.get()) CollectCalendars(root.get(), &calendars);
    if (calendars.empty()) {
        *error = "not an iCalendar file (no calendar object could be read)";
        return false;
    }
    for (icalcomponent* calendar : calendars) {
        // A series and its exceptions share one UID: they are one reminder.
        std::vector<std::string> order;
        std::map<std::string, std::vector<icalcomponent*>> byUid;
        for (icalcomponent* event : Components(calendar, ICAL_VEVENT_COMPONENT)) {
            const std::string uid = Text(icalcomponent_get_uid(event));
            if (uid.empty()) {
                EventReading reading;
                reading.refusal = "the event has no UID";
                reading.record.subject = TruncateGbk(Utf8ToGbk(Text(icalcomponent_get_summary(event))), kReminderSubjectBytes);
                events->push_back(reading);
                continue;
            }
            if (byUid.find(uid) == byUid.end()) order.push_back(uid);
            byUid[uid].push_back(event);
        }
        for (const std::string& uid : order) {
            const std::vector<icalcomponent*>& parts = byUid[uid];
            EventReading reading;
            reading.uid = uid;
            icalcomponent* master = nullptr;
            for (icalcomponent* part : parts) {
                if (!icalcomponent_get_first_property(part, ICAL_RECURRENCEID_PROPERTY)) {
                    master = part;
                    break;
                }
            }
            Owned source(NewCalendar());
            for (icalcomponent* zone : Components(calendar, ICAL_VTIMEZONE_COMPONENT)) {
                icalcomponent_add_component(source.get(), icalcomponent_new_clone(zone));
            }
            for (icalcomponent* part : parts) icalcomponent_add_component(source.get(), icalcomponent_new_clone(part));
            reading.source = AsText(source.get());
            if (!master) {
                reading.refusal = "only changed occurrences of a series, without the series";
            } else {
                // Read from the text that is kept and sent back, as libical writes it: a stray
                // byte or line that it mends on the way out reads the same the next time.
                Owned kept(icalparser_parse_string(reading.source.c_str()));
                icalcomponent* keptMaster = nullptr;
                if (kept.get() && icalcomponent_isa(kept.get()) == ICAL_VCALENDAR_COMPONENT) {
                    for (icalcomponent* part : Components(kept.get(), ICAL_VEVENT_COMPONENT)) {
                        if (!icalcomponent_get_first_property(part, ICAL_RECURRENCEID_PROPERTY)) {
                            keptMaster = part;
                            break;
                        }
                    }
                }
                // The zone is looked at as it came too: libical mends some faults of it on the way.
                icalproperty* start = icalcomponent_get_first_property(master, ICAL_DTSTART_PROPERTY);
                if (start && !ZoneIsSound(calendar, start)) {
                    reading.refusal = "the event's time zone is malformed";
                } else if (keptMaster && Text(icalcomponent_get_uid(keptMaster)) == uid) {
                    ReadEvent(kept.get(), keptMaster, parts.size() > 1, now, &reading);
                } else {
                    reading.refusal = "the event cannot be written back as it came";
                }
            }
            events->push_back(std::move(reading));
        }
    }
    return true;
}

std::string WriteEvent(const ReminderRecord& local, const std::string& uid, const std::string& base,
                       const EventReading* agreed, int agreedAction, TimeValue now) {
    Owned root;
    icalcomponent* calendar = nullptr;
    icalcomponent* event = nullptr;
    if (!base.empty()) {
        root.reset(icalparser_parse_string(base.c_str()));
        std::vector<icalcomponent*> calendars;
        if (root.get()) CollectCalendars(root.get(), &calendars);
        for (icalcomponent* c : calendars) {
            for (icalcomponent* e : Components(c, ICAL_VEVENT_COMPONENT)) {
                if (Text(icalcomponent_get_uid(e)) == uid && !icalcomponent_get_first_property(e, ICAL_RECURRENCEID_PROPERTY)) {
                    calendar = c;
                    event = e;
                }
            }
        }
        if (calendar && calendar != root.get()) {
            // One calendar object goes to the server.
            icalcomponent_remove_component(root.get(), calendar);
            root.reset(calendar);
        }
    }
    if (!event) {
        root.reset(NewCalendar());
        calendar = root.get();
        event = icalcomponent_new_vevent();
        icalcomponent_add_property(event, icalproperty_new_uid(uid.c_str()));
        icalcomponent_add_component(calendar, event);
        agreed = nullptr;
        agreedAction = kActionNone;
    }
    const ReminderRecord* a = agreed ? &agreed->record : nullptr;
    if (!a || a->subject != local.subject) SetText(event, ICAL_SUMMARY_PROPERTY, local.subject);
    if (!a || a->body != local.body) SetText(event, ICAL_DESCRIPTION_PROPERTY, local.body);
    if (!a || a->category != local.category) SetText(event, ICAL_CATEGORIES_PROPERTY, ReminderClassName(local.category));
    if (!a || agreed->readOnly || RuleKey(*a) != RuleKey(local)) {
        WriteRule(event, local);
        if (a) {
            icalproperty* sequence = icalcomponent_get_first_property(event, ICAL_SEQUENCE_PROPERTY);
            const int next = sequence ? icalproperty_get_sequence(sequence) + 1 : 1;
            RemoveProperties(event, ICAL_SEQUENCE_PROPERTY);
            icalcomponent_add_property(event, icalproperty_new_sequence(next));
        }
    }
    WriteActions(event, local, agreedAction);
    EnsureAlarm(event, local);
    RemoveProperties(event, ICAL_DTSTAMP_PROPERTY);
    RemoveProperties(event, ICAL_LASTMODIFIED_PROPERTY);
    icalcomponent_add_property(event, icalproperty_new_dtstamp(UtcTime(now)));
    icalcomponent_add_property(event, icalproperty_new_lastmodified(UtcTime(now)));
    return AsText(calendar);
}

EventActions ActionFromServer(const EventActions& remote, const ReminderRecord* local) {
    EventActions kept;
    if (!local || local->action == kActionNone || local->action != remote.action) return kept;
    if (remote.action == kActionRunProgram && local->programPath != remote.programPath) return kept;
    kept.action = local->action;
    kept.confirm = local->confirm;
    kept.programPath = local->programPath;
    return kept;
}

std::string SyncMark(const ReminderRecord& r) {
    const std::string key = "c" + Number(r.category) + "|s" + r.subject + "|b" + r.body + "|" + RuleKey(r) + "|" + ActionKey(r);
    char text[40];
    std::snprintf(text, sizeof text, "%016llx:%d", static_cast<unsigned long long>(Fnv(key)), r.action);
    return text;
}

int MarkAction(const std::string& mark) {
    const std::size_t colon = mark.find(':');
    return colon == std::string::npos ? kActionNone : std::atoi(mark.c_str() + colon + 1);
}

std::string EventObjectName(const std::string& uid) {
    std::string name = uid;
    const std::size_t at = name.find("@rilocalendar");
    if (at != std::string::npos) name.erase(at);
    const bool plain = !name.empty() && name.size() <= 120 && name[0] != '.' &&
                       name.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_.") ==
                           std::string::npos;
    if (!plain) {
        char hex[17];
        std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(Fnv(uid)));
        name = hex;
    }
    return name + ".ics";
}

std::string NewEventUid() {
    std::random_device device;
    std::string uid;
    char part[9];
    for (int i = 0; i < 4; ++i) {
        std::snprintf(part, sizeof part, "%08x", static_cast<unsigned>(device()));
        uid += part;
    }
    return uid + "@rilocalendar";
}

}  // namespace rilo
