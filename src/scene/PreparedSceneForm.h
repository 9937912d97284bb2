#pragma once

// What the prepared scene's writer and reader share: the form's marks and
// codes, its fingerprints, and how it names files and counts on names.

#include "scene/PreparedScene.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace pap::prepared {

using Desc = SceneDescription;

constexpr std::string_view magic = "PAPSCENE";

// FNV-1a, 64 bits: enough to tell a changed file or class from the one the
// scene was prepared from; not meant to stand against a forger.
class Fingerprint {
public:
    void add(std::string_view bytes) {
        for (const char c : bytes) hash_ = (hash_ ^ static_cast<unsigned char>(c)) * 1099511628211ull;
        addNumber(bytes.size()); // "ab" + "c" is not "a" + "bc"
    }
    void addNumber(std::uint64_t n) {
        for (int i = 0; i < 8; ++i) hash_ = (hash_ ^ ((n >> (8 * i)) & 0xff)) * 1099511628211ull;
    }
    std::uint64_t value() const { return hash_; }

private:
    std::uint64_t hash_ = 14695981039346656037ull;
};

// What the scene was checked against in the program: every class the scene may
// name, with its fields' names and kinds and its methods, and the cards' class
// and click method.
std::uint64_t classesFingerprint(const SceneContext& context);

// A file's name under the scene's folder, as the prepared scene lists it: a
// relative path that stays inside the folder.
bool staysInside(const std::filesystem::path& relative);

// The folder a scene's categories and images are found in, as the scene file's reader takes it.
std::filesystem::path folderOf(const std::filesystem::path& sceneFile);

// The bytes of a file the prepared form names; none for what cannot be read
// (readFileBytes), whose caller then names it.
std::optional<std::string> fileBytes(const std::filesystem::path& file);

// A number's bits: two parts are the same only when these are.
std::uint32_t bitsOf(float value);

// A placement's position and size, part by part, as the form writes them.
constexpr int placementParts = 5;
constexpr std::size_t placesBack = 255;
constexpr std::size_t sameAsCousin = 254; // see the writer's cousinOf
constexpr std::size_t mostSiblingsBack = 253;
// The codes of an object's placements: landscape's parts, then portrait's.
using Codes = std::array<std::uint8_t, 2 * placementParts>;

float& partOf(Placement& p, int part);
float partOf(const Placement& p, int part);

// The name after a sibling's in a row of them: its last number one more
// ("Card11" after "Card10", "Level10Mode" after "Level9Mode"); empty when it has none.
std::string nextName(const std::string& name);

} // namespace pap::prepared
