#pragma once

#include "engine/Registry.h"
#include "platform/Math.h"
#include "scene/JsonFile.h"

#include <filesystem>
#include <string>
#include <vector>

namespace pap {

// The most objects a scene file may make: some twenty times what the game's own
// scene makes, a bound for grids within grids.
inline constexpr long mostObjects = 100000;

// The scene file being read, as each part of its reader sees it: the one way a
// fault is reported (the file, the place in it, the problem, and where a
// template was being filled in), the keys an object may hold, and the plain
// numbers, pairs and positions that places and layouts are written in.
class SceneFile {
public:
    using Keys = std::vector<std::string>;

    explicit SceneFile(std::filesystem::path path) : path_(std::move(path)) {}

    const std::filesystem::path& path() const { return path_; }

    [[noreturn]] void fail(const std::string& place, const std::string& problem,
                           const std::string& note = {}) const;
    // Refuses the first key of a JSON object that is not among keys, in the words
    // of unknown ("unknown key", "UiText has no field") and with the nearest key.
    void checkKeys(const Json& json, const std::string& place, const Keys& keys, const std::string& note,
                   const std::string& unknown = "unknown key") const;
    const Json& require(const Json& json, const char* key, const std::string& place, const std::string& what,
                        const std::string& note) const;

    // [x, y] or [x, y, z].
    Vec3 readPosition(const Json& json, const std::string& place, const std::string& note) const;
    // [width, height] of what ("size", "cell size"), above 0 when positive, else not negative.
    Vec2 readPair(const Json& json, const char* what, bool positive, const std::string& place,
                  const std::string& note) const;
    int readCount(const Json& json, int least, const std::string& place, const std::string& note) const;
    double readNumber(const Json& json, bool positive, const std::string& place,
                      const std::string& note) const;

private:
    std::filesystem::path path_;
};

// " (did you mean "X"?)" for a near miss among the names a place allows.
std::string suggestion(const std::string& written, const std::vector<std::string>& names);
// A value as a message names it: 9.5, true, the text "nine", an array.
std::string typeName(const Json& json);
// What a field of that kind is written as, as a message says it.
std::string kindName(FieldKind kind);

} // namespace pap
