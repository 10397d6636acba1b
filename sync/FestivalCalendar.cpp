#include "sync/FestivalCalendar.h"

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <map>
#include <set>

#include "calendar/LunarCalendar.h"

namespace rilo {
namespace {

constexpr const char* kDigestProperty = "X-RILO-DIGEST:";

// FNV-1a: a change of any byte of the event gives another digest.
std::string Digest(const std::string& text) {
    std::uint64_t hash = 1469598103934665603ull;
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    char out[17];
    std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(hash));
    return out;
}

// The value of a short unfolded property line ("NAME:value"), "" when there is none.
std::string LineValue(const std::string& text, const std::string& nameColon) {
    std::size_t at = 0;
    while ((at = text.find(nameColon, at)) != std::string::npos) {
        if (at == 0 || text[at - 1] == '\n') {
            const std::size_t begin = at + nameColon.size();
            const std::size_t end = text.find_first_of("\r\n", begin);
            return text.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
        }
        at += nameColon.size();
    }
    return std::string();
}

// The calendar's address in `home`: by its name, else made under a name of our own.
bool FindFestivalCalendar(CalDavClient& client, const std::string& home, std::string* calendar) {
    std::vector<DavCalendar> calendars;
    if (!client.ListCalendars(home, &calendars)) return false;
    for (const DavCalendar& c : calendars) {
        if (c.displayName == kFestivalCalendarName) {
            *calendar = c.url;
            return true;
        }
    }
    *calendar = AsCollection(ResolveHref(home, "RiloCalendar-festivals"));
    return client.MakeCalendar(*calendar, kFestivalCalendarName);
}

}  // namespace

std::vector<ExportEvent> FestivalUploadEvents(TimeValue now) {
    std::tm local{};
    ToLocalTime(now, &local);
    const int year = local.tm_year + 1900;
    return FestivalEvents(DaysFromCivil(year, 1, 1), DaysFromCivil(year + 1, 12, 31));
}

std::string FestivalObjectText(const ExportEvent& event) {
    std::string text = CalendarText({event});
    const std::size_t end = text.find("END:VEVENT\r\n");
    text.insert(end, std::string(kDigestProperty) + Digest(text) + "\r\n");
    return text;
}

std::string FestivalObjectName(const ExportEvent& event) {
    // The export's UID without its "@": "festival-ID-YEAR-rilocalendar.ics".
    std::string name = LineValue(CalendarText({event}), "UID:");
    for (char& c : name) {
        if (c == '@') c = '-';
    }
    return name + ".ics";
}

bool UploadFestivals(CalDavClient& client, const std::string& home, const std::vector<ExportEvent>& events,
                     FestivalUploadCounts* counts) {
    std::string calendar;
    if (!FindFestivalCalendar(client, home, &calendar)) return false;
    std::vector<DavObject> objects;
    if (!client.ListObjects(calendar, &objects)) return false;
    std::map<std::string, const DavObject*> server;  // by the object's URL
    for (const DavObject& o : objects) server[HrefKey(ResolveHref(calendar, o.href))] = &o;

    std::set<std::string> wanted;
    for (const ExportEvent& e : events) {
        const std::string url = ResolveHref(calendar, FestivalObjectName(e));
        const std::string key = HrefKey(url);
        if (!wanted.insert(key).second) continue;
        const std::string text = FestivalObjectText(e);
        const auto found = server.find(key);
        // The server may write the text its own way; the digest it keeps tells it unchanged.
        if (found != server.end() &&
            LineValue(found->second->data, kDigestProperty) == LineValue(text, kDigestProperty)) {
            continue;
        }
        std::string etag;
        if (client.PutObject(url, text, found != server.end() ? found->second->etag : std::string(), &etag) !=
            DavWrite::kDone) {
            return false;
        }
        ++counts->sent;
    }
    for (const auto& entry : server) {
        if (wanted.count(entry.first)) continue;
        // Only our occurrences go; anything else someone put there stays.
        if (LineValue(entry.second->data, "UID:").rfind("festival-", 0) != 0) continue;
        if (client.DeleteObject(ResolveHref(calendar, entry.second->href), entry.second->etag) != DavWrite::kDone) {
            return false;
        }
        ++counts->deleted;
    }
    return true;
}

}  // namespace rilo
