#include "scene/SceneError.h"

#include <cstdio>

namespace pap {

namespace {

// The whole file is the place "/".
std::string placeOrRoot(std::string place) {
    return place.empty() ? "/" : place;
}

// A message is one line, whatever the bad value holds: control characters are
// written as JSON writes them (\n, \t, \u001b, ...).
std::string oneLine(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
        case '\n':
            out += "\\n";
            continue;
        case '\r':
            out += "\\r";
            continue;
        case '\t':
            out += "\\t";
            continue;
        default:
            break;
        }
        if (byte < 0x20 || byte == 0x7f) {
            char code[8];
            std::snprintf(code, sizeof code, "\\u%04x", byte);
            out += code;
            continue;
        }
        out += c;
    }
    return out;
}

} // namespace

SceneError::SceneError(const std::filesystem::path& file, std::string place, std::string problem)
    : std::runtime_error(oneLine(file.string()) + ": " + oneLine(placeOrRoot(place)) + ": " +
                         oneLine(problem)),
      file_(file.string()), place_(placeOrRoot(std::move(place))), problem_(std::move(problem)) {}

} // namespace pap
