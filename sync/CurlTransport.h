// The native builds' transport: libcurl, with the system's certificates.
#pragma once

#include <memory>

#include "sync/Http.h"

namespace rilo {

std::unique_ptr<HttpTransport> MakeCurlTransport(const HttpCredentials& credentials,
                                                 const HttpTimeouts& timeouts = HttpTimeouts());

}  // namespace rilo
