/*
 * Turns a category file or the scene's icon array into a Category, and stops at the first fault,
 * as a rule with a SceneError that holds the file and the place in its JSON. loadCategory and
 * loadIcons check the outer shape and hand each entry to readPicture, whose Role decides which
 * keys the entry may have. readPicture runs the name, spoken-name, emoji and image checks before
 * it makes the Picture, so a Category comes back whole or not at all. The place is extended
 * through jsonPlace at each step down.
 */
#include "scene/CategoryLoader.h"

#include "platform/PictureSource.h"
#include "platform/SystemFont.h"
#include "platform/Voices.h"
#include "scene/SceneError.h"
#include "scene/Utf8.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <initializer_list>

namespace pap {

namespace {

namespace fs = std::filesystem;

bool isColour(const std::string& text) {
    // Seven characters for #RRGGBB, nine with an alpha pair. The hex test on every further
    // character lets parseColour read without checking what sscanf returns.
    if (text.size() != 7 && text.size() != 9) return false;
    if (text[0] != '#') return false;
    return std::all_of(text.begin() + 1, text.end(), [](unsigned char c) { return std::isxdigit(c) != 0; });
}

Color parseColour(const std::string& text) {
    // The text must have passed isColour. Alpha starts at 255, so "#FF8000" comes out opaque as 1,
    // 0.502, 0, 1, while "#FF800080" replaces it with 128, about 0.502.
    unsigned r = 0, g = 0, b = 0, a = 255;
    if (text.size() == 7)
        std::sscanf(text.c_str(), "#%2x%2x%2x", &r, &g, &b);
    else
        std::sscanf(text.c_str(), "#%2x%2x%2x%2x", &r, &g, &b, &a);
    return {r / 255.f, g / 255.f, b / 255.f, a / 255.f};
}

void requireObject(const Json& json, const fs::path& file, const std::string& place, const char* what) {
    if (!json.is_object()) throw SceneError(file, place, std::string(what) + " must be a JSON object");
}

// Refuses a key that no reader would look at, so that a misspelt "cardback" is reported with the
// keys allowed here instead of being passed over.
void allowOnly(const Json& json, std::initializer_list<const char*> keys, const fs::path& file,
               const std::string& place) {
    for (const auto& item : json.items()) {
        const std::string& key = item.key();
        const bool known = std::any_of(keys.begin(), keys.end(), [&](const char* k) { return key == k; });
        if (known) continue;
        std::string list;
        for (const char* k : keys) list += std::string(list.empty() ? "" : ", ") + "\"" + k + "\"";
        throw SceneError(file, jsonPlace(place, key),
                         "unknown key \"" + key + "\" (known here: " + list + ")");
    }
}

// The reference points into json, so it holds only as long as the document does and must not be
// taken from a temporary.
const std::string& requireText(const Json& json, const char* key, const fs::path& file,
                               const std::string& place) {
    const auto it = json.find(key);
    if (it == json.end()) throw SceneError(file, place, std::string("the key \"") + key + "\" is missing");
    if (!it->is_string()) throw SceneError(file, jsonPlace(place, key), "must be a text");
    return it->get_ref<const std::string&>();
}

bool isImageFile(const fs::path& path) {
    std::string ext = path.extension().string();
    // Lower case first, so that "DOG.PNG" counts as a .png. The test looks at the extension, not
    // at the bytes of the file.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == ".png" || ext == ".jpg" || ext == ".jpeg" || ext == ".bmp" || ext == ".webp";
}

// Whether path lies inside folder; both are canonical.
bool isInside(const fs::path& path, const fs::path& folder) {
    // Compares step by step rather than as text, so that /assets-old/a.png is not taken to lie in
    // /assets. For /assets/img/a.png the folder's steps run out with p at "img", which means
    // inside; for the folder itself p is at its end too, which does not.
    auto p = path.begin();
    for (auto f = folder.begin(); f != folder.end(); ++f, ++p) {
        if (f->empty()) continue; // a trailing separator
        if (p == path.end() || *p != *f) return false;
    }
    return p != path.end();
}

} // namespace

// pictures is kept by reference and must outlive the loader. nameProblem may be an empty function;
// the game's own rule is then skipped.
CategoryLoader::CategoryLoader(fs::path assetsDir, const PictureCoverage& pictures, NameRule nameProblem)
    : assetsDir_(std::move(assetsDir)), pictures_(pictures), nameProblem_(std::move(nameProblem)) {}

CategoryLoader::~CategoryLoader() = default;

bool CategoryLoader::isCategoryId(const std::string& id) {
    // With no dots or slashes allowed, an id stays a single file name when it is put into a path.
    return !id.empty() && id.size() <= 64 && std::all_of(id.begin(), id.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '-' || c == '_';
    });
}

Category CategoryLoader::loadCategory(const std::string& id) {
    Category category;
    category.id = id;
    // The id goes into the path as it stands: "animals" reads categories/animals.json under the
    // assets folder. dealtAtLeast keeps its 0 here; a caller that wants the pictures repeated has
    // to set it.
    category.file = assetsDir_ / "categories" / (id + ".json");
    const fs::path& file = category.file;
    std::error_code ec;
    // With ec passed, exists returns false on an error instead of throwing, so a file that cannot
    // be looked up counts as absent.
    if (!fs::exists(file, ec)) throw SceneError(file, "", "no such category file");
    const Json json = readJsonFile(file);
    requireObject(json, file, "", "a category");
    allowOnly(json, {"name", "cardBack", "pictures"}, file, "");

    category.name = requireText(json, "name", file, "");
    if (category.name.empty()) throw SceneError(file, "/name", "a category needs a name");

    const auto back = json.find("cardBack");
    if (back == json.end()) throw SceneError(file, "", "the key \"cardBack\" is missing");
    category.cardBack = readPicture(*back, file, "/cardBack", Role::CardBack);

    const auto pictures = json.find("pictures");
    if (pictures == json.end()) throw SceneError(file, "", "the key \"pictures\" is missing");
    if (!pictures->is_array()) throw SceneError(file, "/pictures", "must be an array of pictures");
    category.pictures.reserve(pictures->size());
    for (std::size_t i = 0; i < pictures->size(); ++i)
        category.pictures.push_back(
            readPicture((*pictures)[i], file, jsonPlace("/pictures", i), Role::Picture));
    return category;
}

// The scene file stands as the set's file, so that a fault in an icon points at the scene. An
// empty array gives a set with no pictures, and cardBack stays null.
Category CategoryLoader::loadIcons(const Json& icons, const fs::path& sceneFile, const std::string& place) {
    Category set;
    set.id = "icons";
    set.file = sceneFile;
    set.name = "Icons";
    if (!icons.is_array()) throw SceneError(sceneFile, place, "must be an array of pictures");
    set.pictures.reserve(icons.size());
    for (std::size_t i = 0; i < icons.size(); ++i)
        set.pictures.push_back(readPicture(icons[i], sceneFile, jsonPlace(place, i), Role::Icon));
    return set;
}

PictureRef CategoryLoader::readPicture(const Json& json, const fs::path& file, const std::string& place,
                                       Role role) {
    requireObject(json, file, place, "a picture");
    // Spoken names belong to the pictures of a category; "say" or "names" on a card back or an
    // icon is an unknown key.
    if (role == Role::Picture)
        allowOnly(json, {"name", "emoji", "image", "background", "say", "names"}, file, place);
    else
        allowOnly(json, {"name", "emoji", "image", "background"}, file, place);
    const std::string& name = requireText(json, "name", file, place);
    checkName(name, file, jsonPlace(place, "name"));
    if (role == Role::Picture) checkSpokenNames(json, file, place);

    PictureLook look;
    const bool hasEmoji = json.contains("emoji");
    const bool hasImage = json.contains("image");
    const bool hasBackground = json.contains("background");
    if (hasEmoji && hasImage)
        throw SceneError(file, place, "a picture is an emoji or an image file, not both");
    // A picture may not be a plain background. A card back or an icon may, by the next test, which
    // asks for at least one of the three.
    if (role == Role::Picture && !hasEmoji && !hasImage)
        throw SceneError(file, place, "a picture needs an \"emoji\" or an \"image\"");
    if (!hasEmoji && !hasImage && !hasBackground)
        throw SceneError(file, place, "needs an \"emoji\", an \"image\" or a \"background\"");
    if (hasEmoji) {
        look.emoji = requireText(json, "emoji", file, place);
        checkEmoji(look.emoji, file, jsonPlace(place, "emoji"));
    }
    if (hasImage) look.imageFile = checkedImage(json, file, place);
    if (hasBackground) {
        const std::string& colour = requireText(json, "background", file, place);
        if (!isColour(colour))
            throw SceneError(file, jsonPlace(place, "background"),
                             "a colour is written #RRGGBB or #RRGGBBAA, not \"" + colour + "\"");
        look.background = parseColour(colour);
    }
    // Each entry becomes an object of its own, so two entries with the same name do not match as
    // cards.
    return std::make_shared<const Picture>(name, std::move(look));
}

// The spoken names are made into voices at build time; here they need only be
// texts a voice can say, in the languages the game speaks.
void CategoryLoader::checkSpokenNames(const Json& json, const fs::path& file, const std::string& place) {
    const auto spoken = [&](const Json& text, const std::string& where) {
        if (!text.is_string() || text.get_ref<const std::string&>().empty())
            throw SceneError(file, where, "a spoken name must be a non-empty text");
        const auto& words = text.get_ref<const std::string&>();
        if (!decodeUtf8(words)) throw SceneError(file, where, "the spoken name is not well-formed UTF-8");
        // Works on bytes: in well-formed UTF-8 the parts of a longer character are 0x80 or above,
        // so accents and other scripts pass.
        if (std::any_of(words.begin(), words.end(), [](unsigned char c) { return c < 0x20 || c == 0x7F; }))
            throw SceneError(file, where, "a spoken name may not hold control characters");
    };
    if (const auto say = json.find("say"); say != json.end()) spoken(*say, jsonPlace(place, "say"));
    const auto names = json.find("names");
    if (names == json.end()) return;
    const std::string where = jsonPlace(place, "names");
    if (!names->is_object())
        throw SceneError(file, where,
                         "the names in other languages are an object such as {\"fr\": \"Chien\"}");
    const auto& languages = spokenLanguages();
    std::string others;
    // Skips the first language, which is taken to be English: its name is the picture's own, so an
    // entry for it under "names" is refused below. The list of languages must not be empty, since
    // begin() + 1 needs a first element.
    for (auto language = languages.begin() + 1; language != languages.end(); ++language)
        others += (others.empty() ? "" : ", ") + *language;
    for (const auto& item : names->items()) {
        const bool known = item.key() != languages.front() &&
                           std::find(languages.begin(), languages.end(), item.key()) != languages.end();
        if (!known)
            throw SceneError(file, jsonPlace(where, item.key()),
                             "no voice speaks \"" + item.key() + "\" (the names are in " + others +
                                 "; English says the name itself, or its \"say\" text)");
        spoken(item.value(), jsonPlace(where, item.key()));
    }
}

std::string CategoryLoader::nameProblem(const std::string& name) const {
    if (name.empty()) return "a picture needs a name";
    if (std::any_of(name.begin(), name.end(), [](unsigned char c) { return c < 0x20 || c == 0x7F; }))
        return "a picture name may not hold control characters";
    return nameProblem_ ? nameProblem_(name) : std::string();
}

void CategoryLoader::checkName(const std::string& name, const fs::path& file,
                               const std::string& place) const {
    if (std::string problem = nameProblem(name); !problem.empty()) throw SceneError(file, place, problem);
}

std::string CategoryLoader::checkedImage(const Json& json, const fs::path& file, const std::string& place) {
    const std::string& written = requireText(json, "image", file, place);
    const std::string where = jsonPlace(place, "image");
    const fs::path relative(written);
    if (written.empty()) throw SceneError(file, where, "an image needs a file name");
    if (relative.is_absolute())
        throw SceneError(file, where,
                         "\"" + written + "\" must be a path inside the assets folder, not an absolute one");
    std::error_code ec;
    const fs::path assets = fs::weakly_canonical(assetsDir_, ec);
    // Resolves ".." and links before the comparison: "img/../dog.png" ends as dog.png inside the
    // folder and passes, while "../dog.png" ends beside the folder and is refused.
    // weakly_canonical accepts a path that does not exist, which leaves a missing file to the test
    // further down with its own message.
    const fs::path full = fs::weakly_canonical(assetsDir_ / relative, ec);
    if (ec || !isInside(full, assets))
        throw SceneError(file, where,
                         "\"" + written + "\" lies outside the assets folder " + assets.string());
    if (!fs::is_regular_file(full, ec))
        throw SceneError(file, where, "no image file \"" + written + "\" in the assets folder");
    if (!isImageFile(full))
        throw SceneError(file, where,
                         "\"" + written + "\" is not a picture file (.png, .jpg, .jpeg, .bmp, .webp)");
    return full.string();
}

void CategoryLoader::checkEmoji(const std::string& emoji, const fs::path& file, const std::string& place) {
    if (emoji.empty()) throw SceneError(file, place, "an emoji needs at least one character");
    const auto codePoints = decodeUtf8(emoji);
    if (!codePoints) throw SceneError(file, place, "the emoji is not well-formed UTF-8");
    // firstMissing gets the code points of the whole emoji, which may be several: one that cannot
    // be drawn is enough to refuse it.
    std::optional<char32_t> missing;
    try {
        missing = pictures_.firstMissing(*codePoints);
    } catch (const FontMissing&) {
        throw; // the system's fault, not the scene's: no file and place to name
    } catch (const std::runtime_error& e) {
        // Other failures of this check are tied to the emoji's place in the file.
        throw SceneError(file, place, e.what());
    }
    if (missing)
        throw SceneError(file, place,
                         "the emoji font has no " + codePointName(*missing) + " of \"" + emoji + "\" (" +
                             pictures_.sourceName() + ")");
}

} // namespace pap
