#include "sync/CalDav.h"

#include "sync/DavXml.h"

namespace rilo {
namespace {

const char kXmlHead[] = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";

bool IsCalendar(const DavResponse& r) {
    const XmlElement* type = r.Prop(kDavNs, "resourcetype");
    return type && type->Child(kCalDavNs, "calendar");
}

// A calendar that says which components it takes must take events.
bool TakesEvents(const DavResponse& r) {
    const XmlElement* set = r.Prop(kCalDavNs, "supported-calendar-component-set");
    if (!set) return true;
    const std::vector<const XmlElement*> comps = set->Children(kCalDavNs, "comp");
    if (comps.empty()) return true;
    for (const XmlElement* comp : comps) {
        if (comp->Attribute("name") == "VEVENT") return true;
    }
    return false;
}

std::string PropHref(const DavResponse& r, const char* ns, const char* name) {
    const XmlElement* prop = r.Prop(ns, name);
    return prop ? prop->Href() : std::string();
}

}  // namespace

std::string UrlOrigin(const std::string& url) {
    const std::size_t scheme = url.find("://");
    if (scheme == std::string::npos) return std::string();
    const std::string name = url.substr(0, scheme);
    if (name != "http" && name != "https") return std::string();
    const std::size_t path = url.find('/', scheme + 3);
    return path == std::string::npos ? url : url.substr(0, path);
}

std::string ResolveHref(const std::string& base, const std::string& href) {
    if (href.compare(0, 7, "http://") == 0 || href.compare(0, 8, "https://") == 0) return href;
    const std::string origin = UrlOrigin(base);
    if (!href.empty() && href[0] == '/') return origin + href;
    std::string dir = base.substr(0, base.find_first_of("?#"));
    if (dir.size() <= origin.size()) dir = origin + "/";
    dir.erase(dir.rfind('/') + 1);
    return dir + href;
}

std::string HrefKey(const std::string& href) {
    std::string path = href;
    const std::string origin = UrlOrigin(href);
    if (!origin.empty()) path.erase(0, origin.size());
    std::string out;
    auto hex = [](char c) {
        return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    };
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (path[i] == '%' && i + 2 < path.size() && hex(path[i + 1]) >= 0 && hex(path[i + 2]) >= 0) {
            out += static_cast<char>(hex(path[i + 1]) * 16 + hex(path[i + 2]));
            i += 2;
        } else {
            out += path[i];
        }
    }
    return out.empty() ? "/" : out;
}

std::string AsCollection(const std::string& url) {
    return !url.empty() && url.back() == '/' ? url : url + "/";
}

bool CalDavClient::Request(const std::string& method, const std::string& url, const HttpHeaders& headers,
                           const std::string& body, HttpResponse* response) {
    HttpRequest request;
    request.method = method;
    request.url = url;
    request.headers = headers;
    request.body = body;
    HttpFailure failure = HttpFailure::kNone;
    std::string error;
    ++requests_;
    if (!transport_.Send(request, response, &failure, &error)) {
        failure_ = DavFailure::kTransport;
        transportFailure_ = failure;
        error_ = std::string(HttpFailureText(failure)) + " (" + method + " " + url + ": " + error + ")";
        return false;
    }
    if (response->status == 401) {
        failure_ = DavFailure::kAuth;
        error_ = "the server refused the user name or password (401)";
        return false;
    }
    if (response->status == 407) {
        // Not retried: a proxy login is the user's to give in the system's settings.
        failure_ = DavFailure::kProxyAuth;
        error_ = "the proxy asks for a login (407)";
        return false;
    }
    return true;
}

bool CalDavClient::Refused(const std::string& what, const HttpResponse& response) {
    failure_ = DavFailure::kRefused;
    error_ = "the server refused " + what + " (" + std::to_string(response.status) + ")";
    return false;
}

bool CalDavClient::Propfind(const std::string& url, int depth, const std::string& props, std::string* base,
                            std::vector<DavResponse>* responses) {
    HttpResponse response;
    const std::string body = std::string(kXmlHead) + "<d:propfind xmlns:d=\"DAV:\" xmlns:c=\"" + kCalDavNs +
                             "\"><d:prop>" + props + "</d:prop></d:propfind>";
    if (!Request("PROPFIND", url,
                 {{"Depth", std::to_string(depth)}, {"Content-Type", "application/xml; charset=utf-8"}}, body,
                 &response)) {
        return false;
    }
    if (response.status != 207) return Refused("PROPFIND " + url, response);
    std::string error;
    if (!ParseMultistatus(response.body, responses, &error)) {
        failure_ = DavFailure::kBadAnswer;
        error_ = "PROPFIND " + url + ": " + error;
        return false;
    }
    *base = response.url.empty() ? url : response.url;
    return true;
}

bool CalDavClient::FindHome(const std::string& url, std::string* home, std::string* calendar) {
    failure_ = DavFailure::kNone;
    home->clear();
    calendar->clear();
    if (UrlOrigin(url).empty()) {
        failure_ = DavFailure::kBadAnswer;
        error_ = "'" + url + "' is not an http:// or https:// address";
        return false;
    }
    const std::string props = "<d:current-user-principal/><d:resourcetype/><c:calendar-home-set/>";
    std::vector<std::string> tries = {url};
    if (HrefKey(url).find("/.well-known/caldav") == std::string::npos) tries.push_back(UrlOrigin(url) + "/.well-known/caldav");
    std::string lastError;
    DavFailure lastFailure = DavFailure::kRefused;
    for (const std::string& start : tries) {
        std::string base;
        std::vector<DavResponse> responses;
        if (!Propfind(start, 0, props, &base, &responses)) {
            if (failure_ == DavFailure::kAuth || failure_ == DavFailure::kProxyAuth || failure_ == DavFailure::kTransport) return false;
            lastError = error_;
            lastFailure = failure_;
            continue;
        }
        std::string principal;
        for (const DavResponse& r : responses) {
            if (IsCalendar(r)) {
                *calendar = AsCollection(ResolveHref(base, r.href));
                *home = *calendar;
                return true;
            }
            const std::string set = PropHref(r, kCalDavNs, "calendar-home-set");
            if (!set.empty()) {
                *home = AsCollection(ResolveHref(base, set));
                return true;
            }
            if (principal.empty()) principal = PropHref(r, kDavNs, "current-user-principal");
        }
        if (principal.empty()) {
            lastError = "'" + start + "' names no current-user-principal";
            lastFailure = DavFailure::kBadAnswer;
            continue;
        }
        const std::string principalUrl = ResolveHref(base, principal);
        if (!Propfind(principalUrl, 0, "<c:calendar-home-set/>", &base, &responses)) return false;
        for (const DavResponse& r : responses) {
            const std::string set = PropHref(r, kCalDavNs, "calendar-home-set");
            if (!set.empty()) {
                *home = AsCollection(ResolveHref(base, set));
                return true;
            }
        }
        failure_ = DavFailure::kBadAnswer;
        error_ = "the principal " + principalUrl + " names no calendar-home-set";
        return false;
    }
    failure_ = lastFailure;
    error_ = "no CalDAV service found at '" + url + "': " + lastError;
    return false;
}

bool CalDavClient::ListCalendars(const std::string& home, std::vector<DavCalendar>* calendars) {
    failure_ = DavFailure::kNone;
    std::string base;
    std::vector<DavResponse> responses;
    if (!Propfind(home, 1, "<d:resourcetype/><d:displayname/><c:supported-calendar-component-set/>", &base,
                  &responses)) {
        return false;
    }
    calendars->clear();
    for (const DavResponse& r : responses) {
        if (!IsCalendar(r) || !TakesEvents(r)) continue;
        DavCalendar c;
        c.url = AsCollection(ResolveHref(base, r.href));
        c.displayName = r.PropText(kDavNs, "displayname");
        calendars->push_back(c);
    }
    return true;
}

bool CalDavClient::MakeCalendar(const std::string& url, const std::string& displayName) {
    failure_ = DavFailure::kNone;
    HttpResponse response;
    const std::string body = std::string(kXmlHead) + "<c:mkcalendar xmlns:d=\"DAV:\" xmlns:c=\"" + kCalDavNs +
                             "\"><d:set><d:prop><d:displayname>" + XmlEscape(displayName) +
                             "</d:displayname><c:supported-calendar-component-set><c:comp name=\"VEVENT\"/>"
                             "</c:supported-calendar-component-set></d:prop></d:set></c:mkcalendar>";
    if (!Request("MKCALENDAR", url, {{"Content-Type", "application/xml; charset=utf-8"}}, body, &response)) return false;
    if (response.status != 201 && response.status != 200) return Refused("MKCALENDAR " + url, response);
    return true;
}

bool CalDavClient::ListObjects(const std::string& calendar, std::vector<DavObject>* objects) {
    failure_ = DavFailure::kNone;
    HttpResponse response;
    const std::string body = std::string(kXmlHead) + "<c:calendar-query xmlns:d=\"DAV:\" xmlns:c=\"" + kCalDavNs +
                             "\"><d:prop><d:getetag/><c:calendar-data/></d:prop><c:filter>"
                             "<c:comp-filter name=\"VCALENDAR\"><c:comp-filter name=\"VEVENT\"/></c:comp-filter>"
                             "</c:filter></c:calendar-query>";
    if (!Request("REPORT", calendar, {{"Depth", "1"}, {"Content-Type", "application/xml; charset=utf-8"}}, body,
                 &response)) {
        return false;
    }
    if (response.status != 207) return Refused("REPORT " + calendar, response);
    std::vector<DavResponse> responses;
    std::string error;
    if (!ParseMultistatus(response.body, &responses, &error)) {
        failure_ = DavFailure::kBadAnswer;
        error_ = "REPORT " + calendar + ": " + error;
        return false;
    }
    objects->clear();
    const std::string self = HrefKey(calendar);
    for (const DavResponse& r : responses) {
        if (HrefKey(AsCollection(r.href)) == self) continue;
        const XmlElement* data = r.Prop(kCalDavNs, "calendar-data");
        if (!data) continue;  // a 404 response, or an object that is no event
        DavObject o;
        o.href = r.href;
        o.etag = r.PropText(kDavNs, "getetag");
        o.data = data->text;
        objects->push_back(o);
    }
    return true;
}

bool CalDavClient::GetObject(const std::string& url, DavObject* object) {
    failure_ = DavFailure::kNone;
    HttpResponse response;
    if (!Request("GET", url, {}, std::string(), &response)) return false;
    if (response.status != 200) return Refused("GET " + url, response);
    object->href = HrefKey(url);
    object->etag = response.Header("ETag");
    object->data = response.body;
    return true;
}

DavWrite CalDavClient::PutObject(const std::string& url, const std::string& text, const std::string& etag,
                                 std::string* newEtag) {
    failure_ = DavFailure::kNone;
    HttpResponse response;
    HttpHeaders headers = {{"Content-Type", "text/calendar; charset=utf-8"}};
    if (etag.empty()) headers.emplace_back("If-None-Match", "*");
    else headers.emplace_back("If-Match", etag);
    if (!Request("PUT", url, headers, text, &response)) return DavWrite::kFailed;
    if (response.status == 412) return DavWrite::kChanged;
    if (response.status != 200 && response.status != 201 && response.status != 204) {
        Refused("PUT " + url, response);
        return DavWrite::kFailed;
    }
    *newEtag = response.Header("ETag");
    if (newEtag->empty()) {
        std::string base;
        std::vector<DavResponse> responses;
        if (!Propfind(url, 0, "<d:getetag/>", &base, &responses)) return DavWrite::kFailed;
        for (const DavResponse& r : responses) *newEtag = r.PropText(kDavNs, "getetag");
    }
    return DavWrite::kDone;
}

DavWrite CalDavClient::DeleteObject(const std::string& url, const std::string& etag) {
    failure_ = DavFailure::kNone;
    HttpResponse response;
    HttpHeaders headers;
    if (!etag.empty()) headers.emplace_back("If-Match", etag);
    if (!Request("DELETE", url, headers, std::string(), &response)) return DavWrite::kFailed;
    if (response.status == 412) return DavWrite::kChanged;
    if (response.status == 404 || response.status == 410 || response.status / 100 == 2) return DavWrite::kDone;
    Refused("DELETE " + url, response);
    return DavWrite::kFailed;
}

}  // namespace rilo
