#include "sync/WinHttpTransport_win.h"

#include <winsock2.h>
#include <windows.h>
#include <winhttp.h>
#include <wincrypt.h>

#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "sync/CalDav.h"
#include "ui/LateLibrary_win.h"
#include "ui/WideText_win.h"

namespace rilo {
namespace {

// The WinHTTP functions, looked up once; `ready` is false where winhttp.dll cannot be had.
struct WinHttpApi {
    decltype(&::WinHttpOpen) open = nullptr;
    decltype(&::WinHttpConnect) connect = nullptr;
    decltype(&::WinHttpOpenRequest) openRequest = nullptr;
    decltype(&::WinHttpAddRequestHeaders) addHeaders = nullptr;
    decltype(&::WinHttpSendRequest) send = nullptr;
    decltype(&::WinHttpReceiveResponse) receive = nullptr;
    decltype(&::WinHttpQueryHeaders) queryHeaders = nullptr;
    decltype(&::WinHttpQueryDataAvailable) available = nullptr;
    decltype(&::WinHttpReadData) read = nullptr;
    decltype(&::WinHttpCloseHandle) close = nullptr;
    decltype(&::WinHttpSetTimeouts) setTimeouts = nullptr;
    decltype(&::WinHttpSetOption) setOption = nullptr;
    decltype(&::WinHttpQueryAuthSchemes) authSchemes = nullptr;
    decltype(&::WinHttpSetCredentials) setCredentials = nullptr;
    decltype(&::WinHttpCrackUrl) crackUrl = nullptr;
    decltype(&::WinHttpGetIEProxyConfigForCurrentUser) userProxy = nullptr;
    decltype(&::WinHttpGetProxyForUrl) proxyForUrl = nullptr;
    bool ready = false;
};

const WinHttpApi& Api() {
    static const WinHttpApi api = [] {
        WinHttpApi a;
        const wchar_t* dll = L"winhttp.dll";
        a.open = LateFunction<decltype(a.open)>(dll, "WinHttpOpen");
        a.connect = LateFunction<decltype(a.connect)>(dll, "WinHttpConnect");
        a.openRequest = LateFunction<decltype(a.openRequest)>(dll, "WinHttpOpenRequest");
        a.addHeaders = LateFunction<decltype(a.addHeaders)>(dll, "WinHttpAddRequestHeaders");
        a.send = LateFunction<decltype(a.send)>(dll, "WinHttpSendRequest");
        a.receive = LateFunction<decltype(a.receive)>(dll, "WinHttpReceiveResponse");
        a.queryHeaders = LateFunction<decltype(a.queryHeaders)>(dll, "WinHttpQueryHeaders");
        a.available = LateFunction<decltype(a.available)>(dll, "WinHttpQueryDataAvailable");
        a.read = LateFunction<decltype(a.read)>(dll, "WinHttpReadData");
        a.close = LateFunction<decltype(a.close)>(dll, "WinHttpCloseHandle");
        a.setTimeouts = LateFunction<decltype(a.setTimeouts)>(dll, "WinHttpSetTimeouts");
        a.setOption = LateFunction<decltype(a.setOption)>(dll, "WinHttpSetOption");
        a.authSchemes = LateFunction<decltype(a.authSchemes)>(dll, "WinHttpQueryAuthSchemes");
        a.setCredentials = LateFunction<decltype(a.setCredentials)>(dll, "WinHttpSetCredentials");
        a.crackUrl = LateFunction<decltype(a.crackUrl)>(dll, "WinHttpCrackUrl");
        a.userProxy = LateFunction<decltype(a.userProxy)>(dll, "WinHttpGetIEProxyConfigForCurrentUser");
        a.proxyForUrl = LateFunction<decltype(a.proxyForUrl)>(dll, "WinHttpGetProxyForUrl");
        a.ready = a.open && a.connect && a.openRequest && a.addHeaders && a.send && a.receive && a.queryHeaders &&
                  a.available && a.read && a.close && a.setTimeouts && a.setOption && a.authSchemes &&
                  a.setCredentials && a.crackUrl;
        return a;
    }();
    return api;
}

class Handle {
public:
    explicit Handle(HINTERNET h = nullptr) : h_(h) {}
    ~Handle() {
        if (h_) Api().close(h_);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    HINTERNET get() const { return h_; }
    explicit operator bool() const { return h_ != nullptr; }

private:
    HINTERNET h_;
};

// Set at the program's end: no request is sent any more. Nothing to destroy, so a worker
// still finds it while the end runs.
std::atomic<bool> requestsStopped{false};



// Strings WinHTTP hands over for the caller to free.
class GlobalText {
public:
    explicit GlobalText(wchar_t* text = nullptr) : text_(text) {}
    ~GlobalText() {
        if (text_) GlobalFree(text_);
    }
    GlobalText(const GlobalText&) = delete;
    GlobalText& operator=(const GlobalText&) = delete;
    wchar_t* get() const { return text_; }

private:
    wchar_t* text_;
};

enum class Phase { kConnect, kAnswer, kBody };

HttpFailure FailureOf(DWORD code, Phase phase) {
    switch (code) {
        case ERROR_WINHTTP_TIMEOUT:
        case WSAETIMEDOUT:  // as Wine reports it
            return HttpFailure::kTimeout;
        case ERROR_WINHTTP_SECURE_FAILURE:
        case ERROR_WINHTTP_SECURE_INVALID_CA:
        case ERROR_WINHTTP_SECURE_CERT_DATE_INVALID:
        case ERROR_WINHTTP_SECURE_CERT_CN_INVALID:
        case ERROR_WINHTTP_SECURE_CERT_REVOKED:
        case ERROR_WINHTTP_SECURE_CERT_WRONG_USAGE:
        case ERROR_WINHTTP_SECURE_INVALID_CERT:
        case ERROR_WINHTTP_SECURE_CHANNEL_ERROR:
        case ERROR_WINHTTP_CLIENT_AUTH_CERT_NEEDED:
            return HttpFailure::kCertificate;
        case ERROR_WINHTTP_NAME_NOT_RESOLVED:
        case ERROR_WINHTTP_CANNOT_CONNECT:
        case ERROR_WINHTTP_CONNECTION_ERROR:
            // A connection lost after the request went is an answer cut off.
            return phase == Phase::kConnect ? HttpFailure::kNetwork : HttpFailure::kBadAnswer;
        default:
            return phase == Phase::kConnect ? HttpFailure::kNetwork : HttpFailure::kBadAnswer;
    }
}

bool IsLoopback(const std::wstring& host) {
    return host == L"127.0.0.1" || host == L"localhost" || host == L"::1" || host == L"[::1]";
}

// The server closed the connection before any answer came.
bool IsReset(DWORD code) {
    return code == ERROR_WINHTTP_CONNECTION_ERROR || code == WSAECONNRESET || code == WSAECONNABORTED;
}

bool IsRedirect(int status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// The MD5 digest of `text` in lower-case hex, "" where the system's provider cannot give one.
std::string Md5Hex(const std::string& text) {
    HCRYPTPROV provider = 0;
    if (!CryptAcquireContextW(&provider, nullptr, nullptr, PROV_RSA_FULL, CRYPT_VERIFYCONTEXT)) return std::string();
    std::string hex;
    HCRYPTHASH hash = 0;
    if (CryptCreateHash(provider, CALG_MD5, 0, 0, &hash)) {
        BYTE value[16];
        DWORD size = sizeof value;
        if (CryptHashData(hash, reinterpret_cast<const BYTE*>(text.data()), static_cast<DWORD>(text.size()), 0) &&
            CryptGetHashParam(hash, HP_HASHVAL, value, &size, 0) && size == sizeof value) {
            char two[3];
            for (BYTE b : value) {
                std::snprintf(two, sizeof two, "%02x", b);
                hex += two;
            }
        }
        CryptDestroyHash(hash);
    }
    CryptReleaseContext(provider, 0);
    return hex;
}

// Digest authentication (RFC 7616 with MD5, as servers in use offer it), answered here rather
// than by WinHTTP: not every WinHTTP has it (Wine's answers a Digest challenge with nothing).
class DigestLogin {
public:
    // Takes the Digest challenge among a 401's WWW-Authenticate headers; false when none is
    // there or it asks for what is not spoken here.
    bool Take(const HttpHeaders& headers) {
        for (const auto& h : headers) {
            if (_stricmp(h.first.c_str(), "WWW-Authenticate") != 0 || _strnicmp(h.second.c_str(), "Digest ", 7) != 0) continue;
            std::map<std::string, std::string> fields = Fields(h.second.substr(7));
            const std::string algorithm = fields["algorithm"];
            if (!algorithm.empty() && _stricmp(algorithm.c_str(), "MD5") != 0 && _stricmp(algorithm.c_str(), "MD5-sess") != 0) {
                continue;
            }
            const std::string qop = fields["qop"];
            if (!qop.empty() && ("," + qop + ",").find(",auth,") == std::string::npos) continue;
            realm_ = fields["realm"];
            nonce_ = fields["nonce"];
            opaque_ = fields["opaque"];
            algorithm_ = algorithm;
            qop_ = qop.empty() ? std::string() : "auth";
            count_ = 0;
            return !nonce_.empty();
        }
        return false;
    }
    bool ready() const { return !nonce_.empty(); }

    // The Authorization header's value for one request.
    std::string Answer(const std::string& method, const std::string& uri, const HttpCredentials& who) {
        char nc[9];
        std::snprintf(nc, sizeof nc, "%08x", ++count_);
        const std::string cnonce = Md5Hex(nonce_ + nc + std::to_string(GetTickCount()) + std::to_string(GetCurrentThreadId()))
                                       .substr(0, 16);
        std::string ha1 = Md5Hex(who.user + ":" + realm_ + ":" + who.password);
        if (_stricmp(algorithm_.c_str(), "MD5-sess") == 0) ha1 = Md5Hex(ha1 + ":" + nonce_ + ":" + cnonce);
        const std::string ha2 = Md5Hex(method + ":" + uri);
        const std::string response = qop_.empty() ? Md5Hex(ha1 + ":" + nonce_ + ":" + ha2)
                                                  : Md5Hex(ha1 + ":" + nonce_ + ":" + nc + ":" + cnonce + ":auth:" + ha2);
        std::string value = "Digest username=\"" + who.user + "\", realm=\"" + realm_ + "\", nonce=\"" + nonce_ +
                            "\", uri=\"" + uri + "\", response=\"" + response + "\"";
        if (!algorithm_.empty()) value += ", algorithm=" + algorithm_;
        if (!opaque_.empty()) value += ", opaque=\"" + opaque_ + "\"";
        if (!qop_.empty()) value += ", qop=auth, nc=" + std::string(nc) + ", cnonce=\"" + cnonce + "\"";
        return value;
    }

private:
    // name=value and name="value" pairs, names in lower case.
    static std::map<std::string, std::string> Fields(const std::string& text) {
        std::map<std::string, std::string> fields;
        std::size_t i = 0;
        while (i < text.size()) {
            while (i < text.size() && (text[i] == ' ' || text[i] == ',' || text[i] == '\t')) ++i;
            const std::size_t equals = text.find('=', i);
            if (equals == std::string::npos) break;
            std::string name = text.substr(i, equals - i);
            while (!name.empty() && name.back() == ' ') name.pop_back();
            for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            std::string value;
            i = equals + 1;
            if (i < text.size() && text[i] == '"') {
                for (++i; i < text.size() && text[i] != '"'; ++i) {
                    if (text[i] == '\\' && i + 1 < text.size()) ++i;
                    value += text[i];
                }
                ++i;
            } else {
                const std::size_t end = text.find(',', i);
                value = text.substr(i, end == std::string::npos ? std::string::npos : end - i);
                while (!value.empty() && value.back() == ' ') value.pop_back();
                i = end == std::string::npos ? text.size() : end;
            }
            fields[name] = value;
        }
        return fields;
    }

    std::string realm_, nonce_, opaque_, algorithm_, qop_;
    unsigned count_ = 0;
};

class WinHttpTransport : public HttpTransport {
public:
    WinHttpTransport(const HttpCredentials& credentials, const HttpTimeouts& timeouts)
        : credentials_(credentials), timeouts_(timeouts) {}

    bool Send(const HttpRequest& request, HttpResponse* response, HttpFailure* failure,
              std::string* error) override {
        *response = HttpResponse();
        *failure = HttpFailure::kNone;
        if (!Api().ready) return Fail(failure, error, HttpFailure::kNetwork, "winhttp.dll cannot be loaded");
        if (requestsStopped) return Fail(failure, error, HttpFailure::kNetwork, kEndingWords);
        if (!session_ && !OpenSession()) {
            return Fail(failure, error, HttpFailure::kNetwork, "WinHTTP cannot start (error " + std::to_string(GetLastError()) + ")");
        }
        deadline_ = std::chrono::steady_clock::now() + std::chrono::seconds(timeouts_.totalSeconds);
        std::string url = request.url;
        const std::string origin = UrlOrigin(request.url);
        for (int hop = 0; hop <= kMaxRedirects; ++hop) {
            // The password goes to the server it was given for only, not where a redirect points.
            withCredentials_ = UrlOrigin(url) == origin;
            // A connection the server closed under the request (idle, or reset as it closed after
            // a 401 without reading what was sent) is made again, a few times as a browser would;
            // our writes are conditional, so one sent twice changes nothing twice.
            for (int tries = 0;; ++tries) {
                reset_ = false;
                if (Exchange(request, url, response, failure, error)) break;
                if (!reset_ || tries == kResetRetries) return false;
            }
            const std::string location = response->Header("Location");
            if (!IsRedirect(response->status) || location.empty()) return true;
            url = ResolveHref(url, location);
            if (UrlOrigin(url).empty()) {
                return Fail(failure, error, HttpFailure::kBadAnswer, "redirected to '" + location + "', not http(s)");
            }
        }
        *response = HttpResponse();
        return Fail(failure, error, HttpFailure::kBadAnswer, "more than " + std::to_string(kMaxRedirects) + " redirects");
    }

private:
    static constexpr const char* kEndingWords = "the program is ending";
    static constexpr int kResetRetries = 3;

    static bool Fail(HttpFailure* failure, std::string* error, HttpFailure why, const std::string& words) {
        *failure = why;
        *error = words;
        return false;
    }

    bool OpenSession() {
        const WinHttpApi& api = Api();
        session_.reset(new Handle(api.open(L"RiloCalendar", WINHTTP_ACCESS_TYPE_DEFAULT_PROXY, WINHTTP_NO_PROXY_NAME,
                                           WINHTTP_NO_PROXY_BYPASS, 0)));
        if (!*session_) {
            session_.reset();
            return false;
        }
        const int connectMs = static_cast<int>(timeouts_.connectSeconds * 1000);
        const int stallMs = static_cast<int>(timeouts_.stallSeconds * 1000);
        api.setTimeouts(session_->get(), connectMs, connectMs, stallMs, stallMs);
        // Older systems offer TLS 1.2 only when asked; an option a system lacks is left.
        DWORD protocols = WINHTTP_FLAG_SECURE_PROTOCOL_TLS1 | WINHTTP_FLAG_SECURE_PROTOCOL_TLS1_1 |
                          WINHTTP_FLAG_SECURE_PROTOCOL_TLS1_2 | WINHTTP_FLAG_SECURE_PROTOCOL_TLS1_3;
        if (!api.setOption(session_->get(), WINHTTP_OPTION_SECURE_PROTOCOLS, &protocols, sizeof protocols)) {
            protocols &= ~static_cast<DWORD>(WINHTTP_FLAG_SECURE_PROTOCOL_TLS1_3);
            api.setOption(session_->get(), WINHTTP_OPTION_SECURE_PROTOCOLS, &protocols, sizeof protocols);
        }
        // The user's own proxy settings (those of the browser control panel).
        WINHTTP_CURRENT_USER_IE_PROXY_CONFIG config = {};
        if (api.userProxy && api.userProxy(&config)) {
            GlobalText autoUrl(config.lpszAutoConfigUrl), proxy(config.lpszProxy), bypass(config.lpszProxyBypass);
            autoDetect_ = config.fAutoDetect != FALSE;
            if (autoUrl.get()) autoConfigUrl_ = autoUrl.get();
            if (proxy.get()) proxy_ = proxy.get();
            if (bypass.get()) bypass_ = bypass.get();
        }
        return true;
    }

    // The proxy for one request: none for this machine itself, else the user's.
    void ChooseProxy(HINTERNET request, const std::wstring& host, const std::wstring& url) {
        const WinHttpApi& api = Api();
        WINHTTP_PROXY_INFO info = {};
        if (IsLoopback(host)) {
            info.dwAccessType = WINHTTP_ACCESS_TYPE_NO_PROXY;
            api.setOption(request, WINHTTP_OPTION_PROXY, &info, sizeof info);
            return;
        }
        if ((autoDetect_ || !autoConfigUrl_.empty()) && api.proxyForUrl) {
            WINHTTP_AUTOPROXY_OPTIONS options = {};
            options.dwFlags = autoConfigUrl_.empty() ? WINHTTP_AUTOPROXY_AUTO_DETECT : WINHTTP_AUTOPROXY_CONFIG_URL;
            options.dwAutoDetectFlags = autoConfigUrl_.empty() ? (WINHTTP_AUTO_DETECT_TYPE_DHCP | WINHTTP_AUTO_DETECT_TYPE_DNS_A) : 0;
            options.lpszAutoConfigUrl = autoConfigUrl_.empty() ? nullptr : autoConfigUrl_.c_str();
            options.fAutoLogonIfChallenged = TRUE;
            WINHTTP_PROXY_INFO found = {};
            if (api.proxyForUrl(session_->get(), url.c_str(), &options, &found)) {
                GlobalText proxy(found.lpszProxy), bypass(found.lpszProxyBypass);
                api.setOption(request, WINHTTP_OPTION_PROXY, &found, sizeof found);
                return;
            }
        }
        if (!proxy_.empty()) {
            info.dwAccessType = WINHTTP_ACCESS_TYPE_NAMED_PROXY;
            info.lpszProxy = &proxy_[0];
            info.lpszProxyBypass = bypass_.empty() ? nullptr : &bypass_[0];
            api.setOption(request, WINHTTP_OPTION_PROXY, &info, sizeof info);
        }
    }

    // One request to `url` with the authentication rounds it needs; redirects are the caller's.
    bool Exchange(const HttpRequest& request, const std::string& url, HttpResponse* response, HttpFailure* failure,
                  std::string* error) {
        const WinHttpApi& api = Api();
        *response = HttpResponse();
        response->url = url;
        const std::wstring wideUrl = WideFromUtf8(url);
        URL_COMPONENTS parts = {};
        parts.dwStructSize = sizeof parts;
        parts.dwHostNameLength = static_cast<DWORD>(-1);
        parts.dwUrlPathLength = static_cast<DWORD>(-1);
        parts.dwExtraInfoLength = static_cast<DWORD>(-1);
        if (!api.crackUrl(wideUrl.c_str(), static_cast<DWORD>(wideUrl.size()), 0, &parts) ||
            (parts.nScheme != INTERNET_SCHEME_HTTP && parts.nScheme != INTERNET_SCHEME_HTTPS)) {
            return Fail(failure, error, HttpFailure::kBadAnswer, "'" + url + "' is not an http:// or https:// address");
        }
        const std::wstring host(parts.lpszHostName, parts.dwHostNameLength);
        std::wstring path(parts.lpszUrlPath, parts.dwUrlPathLength);
        // The fragment never goes to the server.
        std::wstring extra(parts.lpszExtraInfo ? parts.lpszExtraInfo : L"", parts.dwExtraInfoLength);
        extra = extra.substr(0, extra.find(L'#'));
        if (path.empty()) path = L"/";
        Handle connection(api.connect(session_->get(), host.c_str(), parts.nPort, 0));
        if (!connection) return Fail(failure, error, HttpFailure::kNetwork, Words("connect", url));
        const bool secure = parts.nScheme == INTERNET_SCHEME_HTTPS;
        Handle handle(api.openRequest(connection.get(), WideFromUtf8(request.method).c_str(), (path + extra).c_str(), nullptr,
                                      WINHTTP_NO_REFERER, WINHTTP_DEFAULT_ACCEPT_TYPES, secure ? WINHTTP_FLAG_SECURE : 0));
        if (!handle) return Fail(failure, error, HttpFailure::kNetwork, Words("open a request to", url));
        // Redirects are followed here, so that a PROPFIND or REPORT stays what it was.
        DWORD feature = WINHTTP_DISABLE_REDIRECTS;
        api.setOption(handle.get(), WINHTTP_OPTION_DISABLE_FEATURE, &feature, sizeof feature);
        // The time-outs again on the request, with the wait for the answer's head among them.
        const int connectMs = static_cast<int>(timeouts_.connectSeconds * 1000);
        DWORD stallMs = static_cast<DWORD>(timeouts_.stallSeconds) * 1000;
        api.setTimeouts(handle.get(), connectMs, connectMs, static_cast<int>(stallMs), static_cast<int>(stallMs));
        api.setOption(handle.get(), WINHTTP_OPTION_RECEIVE_RESPONSE_TIMEOUT, &stallMs, sizeof stallMs);
        ChooseProxy(handle.get(), host, wideUrl);
        std::wstring headers;
        for (const auto& h : request.headers) headers += WideFromUtf8(h.first) + L": " + WideFromUtf8(h.second) + L"\r\n";
        headers += L"User-Agent: RiloCalendar\r\n";
        api.addHeaders(handle.get(), headers.c_str(), static_cast<DWORD>(-1), WINHTTP_ADDREQ_FLAG_ADD | WINHTTP_ADDREQ_FLAG_REPLACE);

        bool triedCredentials = false, credentialsSet = false;
        // Basic sent with the first try and refused: the password is wrong, asking again changes
        // nothing (a Digest challenge may have a new nonce, and is answered once more).
        bool basicUpFront = false;
        const std::string target = Utf8(path + extra);
        for (;;) {
            void* body = request.body.empty() ? WINHTTP_NO_REQUEST_DATA : const_cast<char*>(request.body.data());
            const DWORD size = static_cast<DWORD>(request.body.size());
            if (digest_.ready() && withCredentials_) {
                const std::wstring line = L"Authorization: " + WideFromUtf8(digest_.Answer(request.method, target, credentials_));
                api.addHeaders(handle.get(), line.c_str(), static_cast<DWORD>(-1), WINHTTP_ADDREQ_FLAG_ADD | WINHTTP_ADDREQ_FLAG_REPLACE);
            } else if (scheme_ && !credentialsSet && withCredentials_) {
                // The scheme the server asked for before goes with the first try.
                credentialsSet = api.setCredentials(handle.get(), WINHTTP_AUTH_TARGET_SERVER, scheme_,
                                                    WideFromUtf8(credentials_.user).c_str(),
                                                    WideFromUtf8(credentials_.password).c_str(), nullptr) != FALSE;
                basicUpFront = credentialsSet && !triedCredentials;
            }
            if (!api.send(handle.get(), WINHTTP_NO_ADDITIONAL_HEADERS, 0, body, size, size, 0)) {
                const DWORD code = GetLastError();
                reset_ = IsReset(code);
                return Fail(failure, error, FailureOf(code, Phase::kConnect), Words(request.method, url, code));
            }
            if (!api.receive(handle.get(), nullptr)) {
                const DWORD code = GetLastError();
                reset_ = IsReset(code);
                return Fail(failure, error, FailureOf(code, Phase::kAnswer), Words(request.method, url, code));
            }
            DWORD status = 0, length = sizeof status;
            if (!api.queryHeaders(handle.get(), WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                                  WINHTTP_HEADER_NAME_BY_INDEX, &status, &length, WINHTTP_NO_HEADER_INDEX)) {
                return Fail(failure, error, HttpFailure::kBadAnswer, Words("read the status of", url, GetLastError()));
            }
            response->status = static_cast<int>(status);
            if (status == 401 && !triedCredentials && !basicUpFront && withCredentials_ && !credentials_.user.empty() &&
                OfferCredentials(handle.get(), response)) {
                triedCredentials = true;
                std::string ignored;
                if (!ReadBody(handle.get(), &ignored, url, failure, error)) return false;
                continue;
            }
            break;
        }
        ReadHeaders(handle.get(), response);
        if (!ReadBody(handle.get(), &response->body, url, failure, error)) {
            *response = HttpResponse();
            return false;
        }
        // A body shorter than it said it would be was cut off on the way.
        const std::string declared = response->Header("Content-Length");
        if (!declared.empty() && request.method != "HEAD") {
            char* end = nullptr;
            const unsigned long long expected = std::strtoull(declared.c_str(), &end, 10);
            if (end && *end == '\0' && response->body.size() < expected) {
                *response = HttpResponse();
                return Fail(failure, error, HttpFailure::kBadAnswer,
                            "the answer of " + url + " ended after " + std::to_string(response->body.size()) + " of " +
                                declared + " bytes");
            }
        }
        return true;
    }

    // The stronger scheme the server offers of the two we speak: Digest (answered here), else
    // Basic (by WinHTTP).
    bool OfferCredentials(HINTERNET handle, HttpResponse* response) {
        const WinHttpApi& api = Api();
        ReadHeaders(handle, response);
        const bool digest = digest_.Take(response->headers);
        response->headers.clear();
        if (digest) return true;
        DWORD supported = 0, first = 0, target = 0;
        if (!api.authSchemes(handle, &supported, &first, &target)) return false;
        const std::wstring user = WideFromUtf8(credentials_.user), password = WideFromUtf8(credentials_.password);
        if ((supported & WINHTTP_AUTH_SCHEME_BASIC) &&
            api.setCredentials(handle, target, WINHTTP_AUTH_SCHEME_BASIC, user.c_str(), password.c_str(), nullptr)) {
            if (target == WINHTTP_AUTH_TARGET_SERVER) scheme_ = WINHTTP_AUTH_SCHEME_BASIC;
            return true;
        }
        return false;
    }

    void ReadHeaders(HINTERNET handle, HttpResponse* response) {
        const WinHttpApi& api = Api();
        DWORD bytes = 0;
        api.queryHeaders(handle, WINHTTP_QUERY_RAW_HEADERS_CRLF, WINHTTP_HEADER_NAME_BY_INDEX, WINHTTP_NO_OUTPUT_BUFFER,
                         &bytes, WINHTTP_NO_HEADER_INDEX);
        if (GetLastError() != ERROR_INSUFFICIENT_BUFFER || bytes == 0) return;
        std::wstring raw(bytes / sizeof(wchar_t) + 1, L'\0');
        if (!api.queryHeaders(handle, WINHTTP_QUERY_RAW_HEADERS_CRLF, WINHTTP_HEADER_NAME_BY_INDEX, &raw[0], &bytes,
                              WINHTTP_NO_HEADER_INDEX)) {
            return;
        }
        raw.resize(bytes / sizeof(wchar_t));
        const std::string text = Utf8(raw);
        std::size_t start = text.find("\r\n");  // past the status line
        while (start != std::string::npos && start + 2 < text.size()) {
            start += 2;
            const std::size_t end = text.find("\r\n", start);
            const std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
            start = end;
            const std::size_t colon = line.find(':');
            if (colon == std::string::npos || colon == 0) continue;
            std::string value = line.substr(colon + 1);
            value.erase(0, value.find_first_not_of(" \t"));
            response->headers.emplace_back(line.substr(0, colon), value);
        }
    }

    bool ReadBody(HINTERNET handle, std::string* body, const std::string& url, HttpFailure* failure, std::string* error) {
        const WinHttpApi& api = Api();
        for (;;) {
            if (std::chrono::steady_clock::now() > deadline_) {
                return Fail(failure, error, HttpFailure::kTimeout,
                            "the answer of " + url + " took longer than " + std::to_string(timeouts_.totalSeconds) + " s");
            }
            DWORD available = 0;
            if (!api.available(handle, &available)) {
                const DWORD code = GetLastError();
                return Fail(failure, error, FailureOf(code, Phase::kBody), Words("read the answer of", url, code));
            }
            if (available == 0) return true;
            if (body->size() + available > kMaxAnswerBytes) {
                return Fail(failure, error, HttpFailure::kBadAnswer, "the answer is larger than 64 MiB");
            }
            const std::size_t at = body->size();
            body->resize(at + available);
            DWORD read = 0;
            if (!api.read(handle, &(*body)[at], available, &read)) {
                const DWORD code = GetLastError();
                return Fail(failure, error, FailureOf(code, Phase::kBody), Words("read the answer of", url, code));
            }
            body->resize(at + read);
            if (read == 0) return true;
        }
    }

    // The caller names the request; the words say what went wrong with it.
    static std::string Words(const std::string& what, const std::string& url, DWORD code = 0) {
        return code ? "WinHTTP error " + std::to_string(code) : "cannot " + what + " " + url;
    }

    HttpCredentials credentials_;
    HttpTimeouts timeouts_;
    std::unique_ptr<Handle> session_;
    bool autoDetect_ = false;
    std::wstring autoConfigUrl_, proxy_, bypass_;
    std::chrono::steady_clock::time_point deadline_;
    DWORD scheme_ = 0;    // the authentication scheme the server took (WinHTTP's)
    DigestLogin digest_;  // the server's Digest challenge, once it made one
    bool reset_ = false;  // the last exchange ended on a closed connection
    bool withCredentials_ = true;
};

}  // namespace

std::unique_ptr<HttpTransport> MakeWinHttpTransport(const HttpCredentials& credentials, const HttpTimeouts& timeouts) {
    return std::make_unique<WinHttpTransport>(credentials, timeouts);
}

void StopWinHttpRequests(bool stop) { requestsStopped = stop; }

}  // namespace rilo
