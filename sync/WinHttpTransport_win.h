// The program's transport: WinHTTP, with the system's certificates and TLS and the user's proxy
// settings. winhttp.dll is loaded on the first request, not at start.
#pragma once

#include <memory>

#include "sync/Http.h"

namespace rilo {

std::unique_ptr<HttpTransport> MakeWinHttpTransport(const HttpCredentials& credentials,
                                                    const HttpTimeouts& timeouts = HttpTimeouts());

}  // namespace rilo
