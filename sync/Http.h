// The HTTP requests of the calendar sync, behind a small transport that each build provides:
// libcurl in the native build; the program brings its own.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace rilo {

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

struct HttpRequest {
    std::string method;  // GET, PUT, DELETE, PROPFIND, REPORT, MKCALENDAR
    std::string url;     // absolute
    HttpHeaders headers;
    std::string body;
};

struct HttpResponse {
    int status = 0;
    HttpHeaders headers;
    std::string body;
    std::string url;  // where the answer came from, after redirects

    // The first header of that name (any case), "" when there is none.
    std::string Header(const std::string& name) const;
};

// Why a request got no answer. An answer with any status, 401 and 500 included, is an answer.
enum class HttpFailure {
    kNone,
    kNetwork,      // no connection: name not found, refused, network down
    kTimeout,      // no answer, or an answer that stalled, within the time-outs
    kCertificate,  // the server's certificate is not trusted
    kBadAnswer,    // cut off, malformed, too large, or too many redirects
};

// The largest answer taken; a calendar of that size is not one person's reminders.
constexpr std::size_t kMaxAnswerBytes = 64u << 20;
// Redirects followed before a request is given up.
constexpr int kMaxRedirects = 5;

struct HttpTimeouts {
    long connectSeconds = 15;
    // An answer that stalls (no byte either way) for this long is given up.
    long stallSeconds = 30;
    long totalSeconds = 300;
};

struct HttpCredentials {
    std::string user;
    std::string password;
};

class HttpTransport {
public:
    virtual ~HttpTransport() = default;
    // Sends the request with the credentials the transport was made with (Basic or Digest, as
    // the server asks), following redirects. False with `failure` and `error` when no whole
    // answer came.
    virtual bool Send(const HttpRequest& request, HttpResponse* response, HttpFailure* failure,
                      std::string* error) = 0;
};

// The words the user reads for a failure.
const char* HttpFailureText(HttpFailure failure);

}  // namespace rilo
