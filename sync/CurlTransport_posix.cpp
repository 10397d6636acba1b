#include "sync/CurlTransport.h"

#include <curl/curl.h>

#include <chrono>
#include <cstring>
#include <mutex>

namespace rilo {
namespace {

struct Answer {
    HttpResponse* response;
    bool tooLarge = false;
    // A stalled answer: no byte either way for the stall time-out.
    long stallSeconds = 30;
    curl_off_t seen = -1;
    std::chrono::steady_clock::time_point lastByte = std::chrono::steady_clock::now();
    bool stalled = false;
};

int WatchProgress(void* user, curl_off_t, curl_off_t down, curl_off_t, curl_off_t up) {
    Answer* answer = static_cast<Answer*>(user);
    const auto now = std::chrono::steady_clock::now();
    if (down + up != answer->seen) {
        answer->seen = down + up;
        answer->lastByte = now;
        return 0;
    }
    if (now - answer->lastByte > std::chrono::seconds(answer->stallSeconds)) {
        answer->stalled = true;
        return 1;  // curl stops with CURLE_ABORTED_BY_CALLBACK
    }
    return 0;
}

size_t TakeBody(char* data, size_t size, size_t count, void* user) {
    Answer* answer = static_cast<Answer*>(user);
    const size_t n = size * count;
    if (answer->response->body.size() + n > kMaxAnswerBytes) {
        answer->tooLarge = true;
        return 0;  // curl stops with a write error
    }
    answer->response->body.append(data, n);
    return n;
}

// Headers of the last answer only: a redirect or an authentication round starts them again.
size_t TakeHeader(char* data, size_t size, size_t count, void* user) {
    Answer* answer = static_cast<Answer*>(user);
    const size_t n = size * count;
    std::string line(data, n);
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
    if (line.compare(0, 5, "HTTP/") == 0) {
        answer->response->headers.clear();
        return n;
    }
    const std::size_t colon = line.find(':');
    if (colon == std::string::npos) return n;
    std::string value = line.substr(colon + 1);
    value.erase(0, value.find_first_not_of(" \t"));
    answer->response->headers.emplace_back(line.substr(0, colon), value);
    return n;
}

HttpFailure FailureOf(CURLcode code) {
    switch (code) {
        case CURLE_OPERATION_TIMEDOUT: return HttpFailure::kTimeout;
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
        case CURLE_COULDNT_CONNECT:
        case CURLE_SEND_ERROR:
            return HttpFailure::kNetwork;
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_SSL_CERTPROBLEM:
            return HttpFailure::kCertificate;
        default: return HttpFailure::kBadAnswer;
    }
}

class CurlTransport : public HttpTransport {
public:
    CurlTransport(const HttpCredentials& credentials, const HttpTimeouts& timeouts)
        : credentials_(credentials), timeouts_(timeouts) {
        static std::once_flag once;
        std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    }

    bool Send(const HttpRequest& request, HttpResponse* response, HttpFailure* failure,
              std::string* error) override {
        *response = HttpResponse();
        *failure = HttpFailure::kNone;
        CURL* curl = curl_easy_init();
        if (!curl) {
            *failure = HttpFailure::kNetwork;
            *error = "libcurl could not start";
            return false;
        }
        curl_slist* headers = nullptr;
        for (const auto& h : request.headers) headers = curl_slist_append(headers, (h.first + ": " + h.second).c_str());
        // libcurl would otherwise wait for a "100 Continue" before sending a body.
        headers = curl_slist_append(headers, "Expect:");
        Answer answer{response};
        answer.stallSeconds = timeouts_.stallSeconds;
        char message[CURL_ERROR_SIZE] = {0};
        curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
        curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, request.method.c_str());
        if (request.method == "GET") curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
        if (!request.body.empty() || request.method == "PUT") {
            curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.data());
            curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
        }
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(curl, CURLOPT_MAXREDIRS, static_cast<long>(kMaxRedirects));
        // A redirected PROPFIND or REPORT stays what it was.
        curl_easy_setopt(curl, CURLOPT_POSTREDIR, static_cast<long>(CURL_REDIR_POST_ALL));
        if (!credentials_.user.empty()) {
            curl_easy_setopt(curl, CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_BASIC | CURLAUTH_DIGEST));
            curl_easy_setopt(curl, CURLOPT_USERNAME, credentials_.user.c_str());
            curl_easy_setopt(curl, CURLOPT_PASSWORD, credentials_.password.c_str());
        }
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, timeouts_.connectSeconds);
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, WatchProgress);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &answer);
        curl_easy_setopt(curl, CURLOPT_TIMEOUT, timeouts_.totalSeconds);
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, TakeBody);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &answer);
        curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, TakeHeader);
        curl_easy_setopt(curl, CURLOPT_HEADERDATA, &answer);
        curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, message);
        curl_easy_setopt(curl, CURLOPT_USERAGENT, "RiloCalendar");
        const CURLcode code = curl_easy_perform(curl);
        long status = 0;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        char* where = nullptr;
        if (curl_easy_getinfo(curl, CURLINFO_EFFECTIVE_URL, &where) == CURLE_OK && where) response->url = where;
        curl_slist_free_all(headers);
        curl_easy_cleanup(curl);
        if (code != CURLE_OK) {
            *failure = answer.tooLarge ? HttpFailure::kBadAnswer
                       : answer.stalled ? HttpFailure::kTimeout
                                        : FailureOf(code);
            *error = answer.tooLarge  ? std::string("the answer is larger than 64 MiB")
                     : answer.stalled ? "nothing came for " + std::to_string(timeouts_.stallSeconds) + " s"
                                      : std::string(message[0] ? message : curl_easy_strerror(code));
            return false;
        }
        response->status = static_cast<int>(status);
        return true;
    }

private:
    HttpCredentials credentials_;
    HttpTimeouts timeouts_;
};

}  // namespace

std::unique_ptr<HttpTransport> MakeCurlTransport(const HttpCredentials& credentials, const HttpTimeouts& timeouts) {
    return std::make_unique<CurlTransport>(credentials, timeouts);
}

}  // namespace rilo
