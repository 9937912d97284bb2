#include "platform/linux/ChildEnvironment.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <utility>

extern char** environ;

namespace pap {

namespace {

struct Earlier {
    std::string name;
    std::optional<std::string> value; // none: the name was not set
};

// What the names set for this process alone held before. The environment is the
// process's own shared state; this is the little the game keeps beside it.
std::vector<Earlier>& earlierValues() {
    static std::vector<Earlier> earlier;
    return earlier;
}

std::string nameOf(const std::string& entry) {
    return entry.substr(0, entry.find('='));
}

const Earlier* earlierOf(const std::string& name) {
    const auto& earlier = earlierValues();
    const auto it =
        std::find_if(earlier.begin(), earlier.end(), [&](const Earlier& e) { return e.name == name; });
    return it == earlier.end() ? nullptr : &*it;
}

} // namespace

void ChildEnvironment::setForThisProcess(const std::string& name, const std::string& value) {
    if (!earlierOf(name)) {
        const char* now = std::getenv(name.c_str());
        earlierValues().push_back({name, now ? std::optional<std::string>(now) : std::nullopt});
    }
    setenv(name.c_str(), value.c_str(), 1);
}

std::vector<std::string> ChildEnvironment::entries() {
    std::vector<std::string> out;
    for (char** entry = environ; entry && *entry; ++entry) {
        const std::string text = *entry;
        if (const Earlier* earlier = earlierOf(nameOf(text))) {
            if (earlier->value) out.push_back(earlier->name + "=" + *earlier->value);
            continue;
        }
        out.push_back(text);
    }
    return out;
}

} // namespace pap
