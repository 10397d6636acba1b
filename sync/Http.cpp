#include "sync/Http.h"

#include <cctype>

namespace rilo {
namespace {

bool SameName(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::string HttpResponse::Header(const std::string& name) const {
    for (const auto& header : headers) {
        if (SameName(header.first, name)) return header.second;
    }
    return std::string();
}

const char* HttpFailureText(HttpFailure failure) {
    switch (failure) {
        case HttpFailure::kNone: return "no failure";
        case HttpFailure::kNetwork: return "no network connection to the server";
        case HttpFailure::kTimeout: return "the server did not answer in time";
        case HttpFailure::kCertificate: return "the server's certificate is not trusted";
        case HttpFailure::kBadAnswer: return "the server's answer was cut off or malformed";
    }
    return "unknown failure";
}

}  // namespace rilo
