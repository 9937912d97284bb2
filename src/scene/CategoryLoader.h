#pragma once

#include "scene/Category.h"
#include "scene/JsonFile.h"

#include <functional>

#include <filesystem>
#include <memory>
#include <string>

namespace pap {

class PictureCoverage;

// Reads the picture sets of one scene: its categories from
// <assets>/categories/<id>.json and the icons written in the scene file. A name is
// the key of the picture's seen flag: pictures of one name, in one category or in
// several, share that flag, so a name may come back; but each must pass the game's own
// rule for names (no level key's form). Emoji must be drawable by the platform's
// pictures; image files must lie inside the assets folder.
// Throws SceneError naming the file and the place.
class CategoryLoader {
public:
    using NameRule = std::function<std::string(const std::string& name)>;
    CategoryLoader(std::filesystem::path assetsDir, const PictureCoverage& pictures, NameRule nameProblem);
    ~CategoryLoader();

    // A category by its id; the id has been checked to be a plain file name.
    Category loadCategory(const std::string& id);
    // The icons of the scene: a JSON array of pictures at place in the scene file.
    Category loadIcons(const Json& icons, const std::filesystem::path& sceneFile, const std::string& place);

    // Why a picture may not carry this name (empty, control characters, the
    // game's own rule); empty when it may. Every picture name passes it.
    std::string nameProblem(const std::string& name) const;

    // Whether an id can name a category file: letters, digits, '-' and '_'.
    static bool isCategoryId(const std::string& id);

private:
    enum class Role { Picture, CardBack, Icon };

    PictureRef readPicture(const Json& json, const std::filesystem::path& file, const std::string& place,
                           Role role);
    static void checkSpokenNames(const Json& json, const std::filesystem::path& file,
                                 const std::string& place);
    void checkName(const std::string& name, const std::filesystem::path& file,
                   const std::string& place) const;
    std::string checkedImage(const Json& json, const std::filesystem::path& file, const std::string& place);
    void checkEmoji(const std::string& emoji, const std::filesystem::path& file, const std::string& place);

    std::filesystem::path assetsDir_;
    const PictureCoverage& pictures_;
    NameRule nameProblem_;
};

} // namespace pap
