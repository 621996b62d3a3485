// Whatever is typed into the research window's boxes.

#include "FuzzSupport.h"

#include "tools/ToolInput.h"

#include <cstddef>
#include <cstdint>
#include <string>

using namespace velmotra;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzz::QuietNotifier notifier;
    const std::string text(reinterpret_cast<const char*>(data), size);
    // The first '|' separates the two request boxes. The address box gets the first two
    // characters, or fewer on shorter text.
    const auto split = text.find('|');
    ParseUnitAddress(text.substr(0, 2), notifier);
    // With no '|', the whole text goes into the first box and the second box is left empty.
    ParseResearchRequest(text.substr(0, split), split == std::string::npos ? "" : text.substr(split + 1),
                         notifier);
    return 0;
}
