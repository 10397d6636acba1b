// Any server body as XML and as a multistatus: read or refused with a reason, never a crash;
// every response read names its object.

#include <string>
#include <vector>

#include "sync/DavXml.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<rilo::DavResponse> responses;
    std::string error;
    if (!rilo::ParseMultistatus(text, &responses, &error)) {
        FUZZ_CHECK(!error.empty());
        return 0;
    }
    for (const rilo::DavResponse& r : responses) {
        FUZZ_CHECK(!r.href.empty());
        for (const rilo::XmlElement& prop : r.props) FUZZ_CHECK(!prop.name.empty());
    }
    return 0;
}
