// A pending progress file of any bytes: read whole or refused with a reason,
// never a crash; what is read is written again as the same values.

#include "platform/linux/PendingProgress.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const pap::PendingProgress::Contents read = pap::PendingProgress::decode(text);
    if (!read.problem.empty()) {
        if (!read.values.empty()) {
            std::fprintf(stderr, "a refused file still gave values: %s\n", read.problem.c_str());
            std::abort();
        }
        return 0;
    }
    const pap::PendingProgress::Contents again =
        pap::PendingProgress::decode(pap::PendingProgress::encode(read.values));
    if (!again.problem.empty() || again.values != read.values) {
        std::fprintf(stderr, "the values read do not survive being written again: %s\n",
                     again.problem.c_str());
        std::abort();
    }
    return 0;
}
