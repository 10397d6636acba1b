// The native builds' transport: libcurl, with the system's certificates.
#pragma once

#include <memory>

#include "sync/Http.h"

namespace rilo {

struct CurlTimeouts {
    long connectSeconds = 15;
    // An answer that stalls (no byte either way) for this long is given up.
    long stallSeconds = 30;
    long totalSeconds = 300;
};

// The largest answer taken; a calendar of that size is not one person's reminders.
constexpr std::size_t kMaxAnswerBytes = 64u << 20;

std::unique_ptr<HttpTransport> MakeCurlTransport(const HttpCredentials& credentials,
                                                 const CurlTimeouts& timeouts = CurlTimeouts());

}  // namespace rilo
