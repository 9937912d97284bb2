#pragma once

#include "scene/SceneContext.h"
#include "scene/SceneDescription.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace pap {

// A scene read and checked once, at build time, and kept in a binary form that
// the browser's start reads without parsing JSON or checking the scene again:
// the resolved SceneDescription, its categories and pictures. A prepared scene
// holds the scene as it is without the family's photos; with photos the scene
// file is read as ever.
//
// It serves only the program and the scene it was made for: its head carries
// the format's version, a fingerprint of the component classes it was checked
// against (each class's fields and methods, the cards' class and click method)
// and one of the scene file and every category file it read. The reader refuses
// anything else, and every count, index and reference in the body is checked
// before it is used.
//
// The layout, little-endian: "PAPSCENE", the version (u32), the two
// fingerprints (u64), the files it was made from (relative to the scene's
// folder), then the body: a table of texts, the pictures' colours, the
// pictures, the categories and icons, the sounds, the photo category's id and
// the objects in tree order. Counts and indexes are LEB128 varints (signed ones
// zigzagged), numbers as their bits, texts as indexes into the table. What rows
// of cards and cells repeat is written once: a name may count on from the
// previous sibling's, a placement's parts come from a sibling or from the same
// child of the parent's previous sibling, and a set of components (its object
// references counted from the object) is written once and named again.
constexpr std::uint32_t preparedSceneVersion = 1;

// A prepared scene the reader refuses: what is wrong, and where in the file.
class PreparedSceneError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The scene's description in the prepared form. Throws PreparedSceneError for a
// description that holds photos, whose pictures lie outside its folder or that
// this form cannot give back as it is.
std::string writePreparedScene(const SceneDescription& scene, const SceneContext& context);

// The description kept in bytes, read from file (named in messages) for the
// scene file sceneFile read against context: the version and both fingerprints
// must match, every emoji must be drawable by the context's pictures, and
// every count and reference must hold. Throws PreparedSceneError naming what
// was wrong and where.
SceneDescription readPreparedScene(std::string_view bytes, const std::filesystem::path& file,
                                   const std::filesystem::path& sceneFile, const SceneContext& context);

// Whether a scene read against this context would be the prepared form's: one
// read without the family's photos (none given, or none there).
bool preparedSceneServes(const SceneContext& context);

// The prepared scene in preparedFile when it serves this context and matches
// the scene file; none otherwise, with one line on the context's log saying why
// (a debug line when the scene is read with photos, which it holds without).
std::optional<SceneDescription> readPreparedSceneFile(const std::filesystem::path& preparedFile,
                                                      const std::filesystem::path& sceneFile,
                                                      const SceneContext& context);

} // namespace pap
