// The program's transport: WinHTTP, with the system's certificates and TLS and the user's proxy
// settings. winhttp.dll is loaded on the first request, not at start.
#pragma once

#include <memory>

#include "sync/Http.h"

namespace rilo {

std::unique_ptr<HttpTransport> MakeWinHttpTransport(const HttpCredentials& credentials,
                                                    const HttpTimeouts& timeouts = HttpTimeouts());

// For the program's end: every request not yet begun, on any thread, fails without a try, so
// that a sync ends at its next request (true), or requests may be sent again (false). A request
// already waiting for its answer runs on: WinHTTP cuts off only asynchronous ones by a close.
void StopWinHttpRequests(bool stop);

}  // namespace rilo
