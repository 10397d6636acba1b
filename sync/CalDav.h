// A CalDAV client (RFC 4791) over an HttpTransport: finding the user's calendars from a server
// address, making one, and listing, writing and deleting the events of one calendar.
#pragma once

#include <string>
#include <vector>

#include "sync/Http.h"

namespace rilo {

// Why a request failed, as the user is told.
enum class DavFailure {
    kNone,
    kTransport,  // no whole answer (HttpFailure says which)
    kAuth,       // 401: the user name or password is wrong
    kProxyAuth,  // 407: the proxy in the user's settings wants a login of its own
    kRefused,    // any other status the request did not expect
    kBadAnswer,  // an answer that could not be read
};

struct DavCalendar {
    std::string url;  // absolute
    std::string displayName;
};

struct DavObject {
    std::string href;  // as the server names it
    std::string etag;
    std::string data;  // the iCalendar text
};

enum class DavWrite { kDone, kChanged, kFailed };  // kChanged: 412, the ETag no longer holds

class CalDavClient {
public:
    explicit CalDavClient(HttpTransport& transport) : transport_(transport) {}

    // From any address the user gives (the server, a principal, a home or a calendar): the
    // calendar home through the current-user-principal and calendar-home-set, with
    // /.well-known/caldav when the address itself tells nothing. A calendar address is
    // its own home's only calendar: `calendar` is set to it.
    bool FindHome(const std::string& url, std::string* home, std::string* calendar);
    bool ListCalendars(const std::string& home, std::vector<DavCalendar>* calendars);
    // MKCALENDAR of an event calendar with that display name at `url`.
    bool MakeCalendar(const std::string& url, const std::string& displayName);
    // Every event object of the calendar with its ETag and text.
    bool ListObjects(const std::string& calendar, std::vector<DavObject>* objects);
    bool GetObject(const std::string& url, DavObject* object);
    // `etag` "" writes a new object (If-None-Match: *), else replaces that version (If-Match).
    // `newEtag` is the server's ETag of what was written, asked for when the answer lacks one.
    DavWrite PutObject(const std::string& url, const std::string& text, const std::string& etag, std::string* newEtag);
    // kDone also when the object is gone already.
    DavWrite DeleteObject(const std::string& url, const std::string& etag);

    DavFailure failure() const { return failure_; }
    // With kTransport: why no whole answer came.
    HttpFailure transportFailure() const { return transportFailure_; }
    const std::string& error() const { return error_; }
    int requests() const { return requests_; }

private:
    bool Request(const std::string& method, const std::string& url, const HttpHeaders& headers,
                 const std::string& body, HttpResponse* response);
    bool Propfind(const std::string& url, int depth, const std::string& props, std::string* base,
                  std::vector<struct DavResponse>* responses);
    bool Refused(const std::string& what, const HttpResponse& response);

    HttpTransport& transport_;
    DavFailure failure_ = DavFailure::kNone;
    HttpFailure transportFailure_ = HttpFailure::kNone;
    std::string error_;
    int requests_ = 0;
};

// ---- addresses ---------------------------------------------------------------------------------

// "scheme://host[:port]" of an absolute http(s) URL; "" for anything else.
std::string UrlOrigin(const std::string& url);
// `href` (absolute, an absolute path or relative) as an absolute URL seen from `base`.
std::string ResolveHref(const std::string& base, const std::string& href);
// The path of an href or URL with %XX decoded, the form two names of one object share.
std::string HrefKey(const std::string& href);
// A collection URL ends with a slash.
std::string AsCollection(const std::string& url);

}  // namespace rilo
