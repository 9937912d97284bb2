/*
 * Holds the reckonings on which the prepared scene's writer and reader must agree: the print of
 * the component classes, the paths that may be named, the order of a placement's parts and the
 * next name in a row. Nothing is kept between calls. A change in what one of these functions
 * returns can make existing prepared scenes unreadable or misread, so it calls for a new
 * preparedSceneVersion.
 */
#include "scene/PreparedSceneForm.h"

#include "engine/Registry.h"
#include "scene/JsonFile.h"
#include "scene/SceneError.h"

#include <cctype>
#include <cstring>

namespace pap::prepared {

namespace fs = std::filesystem;

std::uint64_t classesFingerprint(const SceneContext& context) {
    Fingerprint print;
    print.addNumber(preparedSceneVersion);
    print.add(context.cardClass);
    print.add(context.cardClick);
    for (const std::string& name : context.registry.names()) {
        const ClassInfo& info = *context.registry.find(name);
        print.add(info.name);
        for (const FieldInfo& field : info.fields) {
            print.add(field.name);
            // The kind goes in as its number, the same number the reader casts back, so reordering
            // FieldKind can change the print though no class changed.
            print.addNumber(static_cast<std::uint64_t>(field.kind));
        }
        for (const MethodInfo& method : info.methods) {
            print.add(method.name);
            print.addNumber(method.takesText ? 1 : 0);
        }
    }
    return print.value();
}

// Judged by the text alone, without looking at the disk: "a/../b" is normalised to "b" and passes,
// "a/../../b" keeps a ".." and is refused.
bool staysInside(const fs::path& relative) {
    if (relative.empty() || relative.is_absolute() || relative.has_root_name()) return false;
    for (const fs::path& part : relative.lexically_normal())
        if (part == "..") return false;
    return true;
}

fs::path folderOf(const fs::path& sceneFile) {
    return sceneFile.parent_path().empty() ? fs::path(".") : sceneFile.parent_path();
}

std::optional<std::string> fileBytes(const fs::path& file) {
    try {
        return readFileBytes(file);
    } catch (const SceneError&) {
        return std::nullopt; // each caller names the file it could not read
    }
}

std::uint32_t bitsOf(float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

float& partOf(Placement& p, int part) {
    float* parts[] = {&p.position.x, &p.position.y, &p.position.z, &p.size.x, &p.size.y};
    return *parts[part];
}
float partOf(const Placement& p, int part) {
    const float parts[] = {p.position.x, p.position.y, p.position.z, p.size.x, p.size.y};
    return parts[part];
}

// In "Level9Mode" the digits are "9": the loop turns them to "0" and runs out, and the last line
// puts a "1" before them.
std::string nextName(const std::string& name) {
    const std::size_t end = name.find_last_of("0123456789");
    if (end == std::string::npos) return {};
    std::size_t begin = end;
    while (begin > 0 && std::isdigit(static_cast<unsigned char>(name[begin - 1]))) --begin;
    std::string digits = name.substr(begin, end + 1 - begin);
    if (digits.size() > 1 && digits[0] == '0') return {}; // "Card07": no count of the game's
    for (std::size_t i = digits.size(); i-- > 0;) {
        if (digits[i] != '9') {
            ++digits[i];
            return name.substr(0, begin) + digits + name.substr(end + 1);
        }
        digits[i] = '0';
    }
    return name.substr(0, begin) + "1" + digits + name.substr(end + 1);
}

} // namespace pap::prepared
