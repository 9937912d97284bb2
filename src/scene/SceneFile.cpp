/*
 * Turns values of a parsed scene into plain numbers, pairs and positions, and stops at the first
 * one that does not fit by throwing a SceneError. Each reader checks the JSON type and range
 * before it returns, so callers use the result without further tests. The place and the note are
 * passed down from the caller, since a JSON value does not know where it stands in the file. The
 * free functions word the messages.
 */
#include "scene/SceneFile.h"

#include "scene/SceneError.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace pap {

namespace {

// Counts the single-character insertions, removals and replacements that turn a into b, keeping
// one row of the usual table. Before a cell is overwritten its old value is saved in above,
// because the next column needs it as its diagonal.
std::size_t editDistance(const std::string& a, const std::string& b) {
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

} // namespace

std::string suggestion(const std::string& written, const std::vector<std::string>& names) {
    std::string best;
    // One more than the edits allowed, as the test below is a strict less-than: two edits for
    // names up to 11 bytes, three from 12. "colums" is one edit from "columns" and gets the hint.
    // On a tie the earlier name wins.
    std::size_t bestDistance = std::max<std::size_t>(2, written.size() / 4) + 1;
    for (const auto& name : names) {
        const std::size_t d = editDistance(written, name);
        if (d < bestDistance) bestDistance = d, best = name;
    }
    return best.empty() ? "" : " (did you mean \"" + best + "\"?)";
}

std::string typeName(const Json& json) {
    if (json.is_array()) return "an array";
    if (json.is_object()) return "an object";
    std::string shown = json.dump();
    // 37 bytes and three dots keep the shown value at 40.
    if (shown.size() > 40) shown = shown.substr(0, 37) + "...";
    return json.is_string() ? "the text " + shown : shown;
}

std::string kindName(FieldKind kind) {
    switch (kind) {
    case FieldKind::Int:
        return "a whole number";
    case FieldKind::Float:
    case FieldKind::Double:
        return "a number";
    case FieldKind::Bool:
        return "true or false";
    case FieldKind::Text:
        return "a text";
    case FieldKind::Object:
        return "the path of an object";
    case FieldKind::ObjectArray:
        return "an array of object paths";
    case FieldKind::Component:
        return "a component: an object path or {\"object\": path, \"component\": class}";
    case FieldKind::ComponentArray:
        return "an array of components";
    case FieldKind::Picture:
        return "a picture: {\"category\": id, \"picture\": name} or {\"icon\": name}";
    case FieldKind::PictureList:
        return "a picture list: {\"category\": id} or an array of pictures";
    case FieldKind::Sound:
        return "the name of a sound";
    }
    return "a value";
}

void SceneFile::fail(const std::string& place, const std::string& problem, const std::string& note) const {
    throw SceneError(path_, place, note.empty() ? problem : problem + " " + note);
}

void SceneFile::checkKeys(const Json& json, const std::string& place, const Keys& keys,
                          const std::string& note, const std::string& unknown) const {
    for (const auto& item : json.items())
        if (std::find(keys.begin(), keys.end(), item.key()) == keys.end())
            fail(jsonPlace(place, item.key()),
                 unknown + " \"" + item.key() + "\"" + suggestion(item.key(), keys), note);
}

const Json& SceneFile::require(const Json& json, const char* key, const std::string& place,
                               const std::string& what, const std::string& note) const {
    // The reference returned points into json, so it lives no longer than that document.
    const auto it = json.find(key);
    if (it == json.end()) fail(place, what + " needs \"" + key + "\"", note);
    return *it;
}

Vec3 SceneFile::readPosition(const Json& json, const std::string& place, const std::string& note) const {
    // The size test also guards the array below, which has room for three; with two numbers z
    // stays 0.
    if (!json.is_array() || json.size() < 2 || json.size() > 3)
        fail(place, "a position is [x, y] or [x, y, z]", note);
    float v[3] = {0, 0, 0};
    for (std::size_t i = 0; i < json.size(); ++i) {
        if (!json[i].is_number() || !std::isfinite(json[i].get<double>()))
            fail(place, "a position holds numbers only", note);
        v[i] = json[i].get<float>();
    }
    return {v[0], v[1], v[2]};
}

Vec2 SceneFile::readPair(const Json& json, const char* what, bool positive, const std::string& place,
                         const std::string& note) const {
    const std::string a = std::string("a ") + what;
    if (!json.is_array() || json.size() != 2) fail(place, a + " is [width, height]", note);
    float v[2];
    for (std::size_t i = 0; i < 2; ++i) {
        if (!json[i].is_number() || !std::isfinite(json[i].get<double>()))
            fail(place, a + " holds numbers only", note);
        v[i] = json[i].get<float>();
        // Tested after narrowing to float, so a tiny width such as 1e-50, which becomes 0, is
        // refused where a positive one is needed. A spacing or step may be 0.
        if (positive ? !(v[i] > 0) : v[i] < 0)
            fail(place, a + (positive ? " must be greater than 0" : " may not be negative"), note);
    }
    return {v[0], v[1]};
}

int SceneFile::readCount(const Json& json, int least, const std::string& place,
                         const std::string& note) const {
    // A number written with a fraction, even 9.0, is not an integer here and is refused.
    if (!json.is_number_integer()) fail(place, "must be a whole number", note);
    const auto value = json.get<long long>();
    // The upper bound keeps the cast to int exact and the callers' products of counts small.
    if (value < least || value > 100000)
        fail(place, "must be a whole number from " + std::to_string(least), note);
    return static_cast<int>(value);
}

double SceneFile::readNumber(const Json& json, bool positive, const std::string& place,
                             const std::string& note) const {
    if (!json.is_number() || !std::isfinite(json.get<double>())) fail(place, "must be a number", note);
    const double value = json.get<double>();
    if (positive ? !(value > 0) : value < 0)
        fail(place, positive ? "must be greater than 0" : "may not be negative", note);
    return value;
}

} // namespace pap
