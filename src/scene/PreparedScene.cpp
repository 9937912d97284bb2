/*
 * Packs a scene description into one string of bytes and rebuilds the same description from it.
 * Writer makes the body first, because that fills the text table, then puts the head and the texts
 * in front of it. Reader walks the bytes with one cursor in the same order: head, texts, colours,
 * pictures, categories, sounds, objects. The two must therefore change together, with a new
 * preparedSceneVersion when the layout changes. The head carries fingerprints of the program's
 * classes and of the source files, so a stale form is refused. Each refusal here is a
 * PreparedSceneError, which readPreparedSceneFile turns into a log line and an empty result.
 */
#include "scene/PreparedScene.h"

#include "engine/Registry.h"
#include "platform/Log.h"
#include "platform/Photos.h"
#include "platform/PictureSource.h"
#include "scene/Utf8.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cctype>
#include <cstring>
#include <fstream>
#include <iterator>
#include <unordered_map>

namespace pap {

namespace fs = std::filesystem;

namespace {

using Desc = SceneDescription;

// The first eight bytes of the form; being a string_view, it is written and compared without a
// closing zero.
constexpr std::string_view magic = "PAPSCENE";

// FNV-1a, 64 bits: enough to tell a changed file or class from the one the
// scene was prepared from; not meant to stand against a forger.
class Fingerprint {
public:
    void add(std::string_view bytes) {
        // The cast matters: where char is signed, a byte of 0x80 or more would be sign-extended
        // and change all the upper bits of the hash.
        for (const char c : bytes) hash_ = (hash_ ^ static_cast<unsigned char>(c)) * 1099511628211ull;
        addNumber(bytes.size()); // "ab" + "c" is not "a" + "bc"
    }
    // Takes the number's bytes lowest first by shifting, so the result is the same whatever the
    // machine's byte order.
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
std::uint64_t classesFingerprint(const SceneContext& context) {
    // The hash depends on order: the same classes, fields or methods listed in another order give
    // another value, and forms prepared before are then refused.
    Fingerprint print;
    print.addNumber(preparedSceneVersion);
    print.add(context.cardClass);
    print.add(context.cardClick);
    for (const std::string& name : context.registry.names()) {
        // Dereferenced unchecked: this counts on the registry finding each name that it lists
        // itself.
        const ClassInfo& info = *context.registry.find(name);
        print.add(info.name);
        for (const FieldInfo& field : info.fields) {
            print.add(field.name);
            print.addNumber(static_cast<std::uint64_t>(field.kind));
        }
        for (const MethodInfo& method : info.methods) {
            print.add(method.name);
            print.addNumber(method.takesText ? 1 : 0);
        }
    }
    return print.value();
}

// A file's name under the scene's folder, as the prepared scene lists it: a
// relative path that stays inside the folder.
bool staysInside(const fs::path& relative) {
    // The root name is tested on its own because a Windows path such as "C:x" has one without
    // being absolute.
    if (relative.empty() || relative.is_absolute() || relative.has_root_name()) return false;
    // Normalised first, so that "a/../b" passes as "b" while "a/../../b" becomes "../b" and is
    // refused.
    for (const fs::path& part : relative.lexically_normal())
        if (part == "..") return false;
    return true;
}

// The folder a scene's categories and images are found in, as the scene file's reader takes it.
fs::path folderOf(const fs::path& sceneFile) {
    // A bare "scene.json" has an empty parent path; "." gives joins and relative paths a folder to
    // start from.
    return sceneFile.parent_path().empty() ? fs::path(".") : sceneFile.parent_path();
}

// The bytes of a file the prepared form names; none for what is not a readable
// file (a folder opens, but reading it throws).
std::optional<std::string> fileBytes(const fs::path& file) {
    // With an error code, a missing file gives false instead of an exception. An empty file is
    // still a result: an empty string, not nullopt.
    std::error_code error;
    if (!fs::is_regular_file(file, error)) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    try {
        std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        if (in.bad()) return std::nullopt;
        return bytes;
    } catch (const std::ios_base::failure&) {
        return std::nullopt;
    }
}

// A number's bits: two parts are the same only when these are.
std::uint32_t bitsOf(float value) {
    // Comparing with == would take -0.0 and 0.0 for the same and lose the sign when a value is
    // borrowed from a sibling; it would also never match a NaN with itself.
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// A placement's position and size, part by part, as the form writes them.
constexpr int placementParts = 5;
// One byte holds a part's code: 0 for a value written out, 1 to 253 for that many siblings back,
// 254 for the cousin, 255 for the base. Raising mostSiblingsBack would run into the two special
// codes.
constexpr std::size_t placesBack = 255;
constexpr std::size_t sameAsCousin = 254; // see Writer::cousinOf
constexpr std::size_t mostSiblingsBack = 253;
// The codes of an object's placements: landscape's parts, then portrait's.
using Codes = std::array<std::uint8_t, 2 * placementParts>;

// The order x, y, z, width, height is part of the file format: it numbers the codes, the bits of
// the "same" byte and the floats. Both overloads must list the parts alike, and part must be from
// 0 to placementParts - 1.
float& partOf(Placement& p, int part) {
    float* parts[] = {&p.position.x, &p.position.y, &p.position.z, &p.size.x, &p.size.y};
    return *parts[part];
}
float partOf(const Placement& p, int part) {
    const float parts[] = {p.position.x, p.position.y, p.position.z, p.size.x, p.size.y};
    return parts[part];
}

// The name after a sibling's in a row of them: its last number one more
// ("Card11" after "Card10", "Level10Mode" after "Level9Mode"); empty when it has none.
std::string nextName(const std::string& name) {
    // Finds the last digit, then walks back to the start of its number, so text after the number
    // is kept: in "Level9Mode" the number is the "9" at index 5 and "Mode" is the tail.
    const std::size_t end = name.find_last_of("0123456789");
    if (end == std::string::npos) return {};
    std::size_t begin = end;
    while (begin > 0 && std::isdigit(static_cast<unsigned char>(name[begin - 1]))) --begin;
    std::string digits = name.substr(begin, end + 1 - begin);
    // A lone "0" passes, so "Card0" is followed by "Card1".
    if (digits.size() > 1 && digits[0] == '0') return {}; // "Card07": no count of the game's
    // Adds one on the digits themselves, carrying from the right, so the length of the number does
    // not matter: in "129" the 9 becomes 0 and the 2 becomes 3, giving "130".
    for (std::size_t i = digits.size(); i-- > 0;) {
        if (digits[i] != '9') {
            ++digits[i];
            return name.substr(0, begin) + digits + name.substr(end + 1);
        }
        digits[i] = '0';
    }
    // Reached when each digit was a 9: they are all zeros now and a 1 goes in front, so
    // "Level9Mode" gives "Level10Mode".
    return name.substr(0, begin) + "1" + digits + name.substr(end + 1);
}

// ---- Writing ----

class Writer {
public:
    // Both arguments are held by reference and must outlive the writer, which is made for a single
    // run: its tables are not cleared.
    Writer(const Desc& scene, const SceneContext& context) : scene_(scene), context_(context) {}

    std::string run() {
        const fs::path folder = folderOf(scene_.file);
        // The scene file comes first in the list. The reader relies on that: it opens its own
        // scene file for the first entry and joins the later ones to the folder.
        std::vector<fs::path> files{scene_.file.filename()};
        for (const Category& category : scene_.categories) files.push_back(inside(folder, category.file));
        // Must come before texts(): writing the body is what fills the text table, although the
        // table stands before the body in the file.
        writeBody();
        return head(folder, files) + texts() + body_;
    }

private:
    [[noreturn]] void fail(const std::string& problem) const {
        throw PreparedSceneError("cannot prepare " + scene_.file.string() + ": " + problem);
    }

    fs::path inside(const fs::path& folder, const fs::path& file) const {
        // Worked out on the paths' text alone. When no relative path can be formed, as between an
        // absolute and a relative one, the result is empty, and staysInside refuses that too.
        const fs::path relative = file.lexically_relative(folder);
        if (!staysInside(relative))
            fail(file.string() + " lies outside the scene's folder " + folder.string());
        return relative;
    }

    std::string head(const fs::path& folder, const std::vector<fs::path>& files) const {
        Fingerprint sources;
        std::string out(magic);
        // putFixed takes its width from the argument's type and the reader takes 32 bits here, so
        // the version constant must stay a 32-bit type.
        putFixed(out, preparedSceneVersion);
        putFixed(out, classesFingerprint(context_));
        // Gathered apart because the fingerprint stands before the list but is known only when the
        // last file has been read.
        std::string listed;
        putVarint(listed, files.size());
        for (const fs::path& file : files) {
            // Written with forward slashes, so the name and the fingerprint made from it do not
            // vary with the platform's separator.
            const std::string name = file.generic_string();
            const auto bytes = fileBytes(folder / file);
            if (!bytes) fail("cannot read " + (folder / file).string());
            sources.add(name);
            sources.add(*bytes);
            putVarint(listed, name.size());
            listed += name;
        }
        putFixed(out, sources.value());
        return out + listed;
    }

    std::string texts() const {
        std::string out;
        // A text's index is its position in this table, so the order must be the one in which
        // text() handed out the numbers.
        putVarint(out, texts_.size());
        for (const std::string* text : texts_) {
            putVarint(out, text->size());
            out += *text;
        }
        return out;
    }

    void writeBody() {
        // The pictures must be collected before anything refers to them: writeColours goes through
        // the list, and pictureRef looks indices up with at(), which throws for a picture not
        // collected. In the file, too, the pictures precede the categories and objects that name
        // them.
        collectPictures();
        writeColours();
        putVarint(body_, pictures_.size());
        for (const PictureRef& picture : pictures_) writePicture(*picture);
        putVarint(body_, scene_.categories.size());
        for (const Category& category : scene_.categories) writeCategory(category);
        writeCategory(scene_.icons);
        putVarint(body_, scene_.sounds.size());
        for (const std::string& sound : scene_.sounds) text(sound);
        text(scene_.photoCategoryId);
        putVarint(body_, static_cast<std::uint64_t>(scene_.photosMostDealt));
        putVarint(body_, scene_.objects.size());
        for (std::size_t i = 0; i < scene_.objects.size(); ++i) writeObject(i);
    }

    // Every picture once, in the order first met: a reference is its index,
    // so that cards keep matching by the identity of their pictures.
    void collectPictures() {
        // The map is keyed by address, so two pictures that look alike but are separate objects
        // stay two. The index is the list's size before the push, and emplace reports true only at
        // the first meeting; null pictures are passed over.
        const auto add = [&](const PictureRef& picture) {
            if (picture && pictureIndex_.emplace(picture.get(), pictures_.size()).second)
                pictures_.push_back(picture);
        };
        for (const Category* category : allCategories()) {
            add(category->cardBack);
            for (const PictureRef& picture : category->pictures) add(picture);
        }
        // A field may hold a picture that belongs to no category, so the objects' fields are gone
        // through as well.
        for (const auto& object : scene_.objects)
            for (const auto& component : object.components)
                for (const auto& field : component.fields) {
                    if (const auto* picture = std::get_if<PictureRef>(&field.scalar)) add(*picture);
                    for (const PictureRef& picture : field.pictures) add(picture);
                }
    }

    // The pictures' backgrounds, each once: most cards share a few.
    void writeColours() {
        // Colours are told apart by the bytes of their four floats, which spares a hash for Color.
        // The index given is the one the colour gets in the list when it is new.
        std::vector<Color> colours;
        for (const PictureRef& picture : pictures_)
            if (colourIndex_.emplace(colourKey(picture->look().background), colours.size()).second)
                colours.push_back(picture->look().background);
        putVarint(body_, colours.size());
        for (const Color& c : colours)
            for (const float part : {c.r, c.g, c.b, c.a}) putFixed(body_, part);
    }

    static std::string colourKey(const Color& c) {
        std::string key;
        for (const float part : {c.r, c.g, c.b, c.a}) putFixed(key, part);
        return key;
    }

    std::vector<const Category*> allCategories() const {
        std::vector<const Category*> all;
        for (const Category& category : scene_.categories) all.push_back(&category);
        all.push_back(&scene_.icons);
        return all;
    }

    void writePicture(const Picture& picture) {
        const PictureLook& look = picture.look();
        // Photos belong to the family's folder and not to the scene. preparedSceneServes keeps the
        // form from being used where there are photos to show.
        if (look.photo)
            fail("the picture \"" + picture.name() + "\" is a photo; a prepared scene holds none");
        text(picture.name());
        text(look.emoji);
        // The scene's reader gives an image's file with every link resolved.
        text(look.imageFile.empty()
                 ? std::string()
                 : inside(fs::weakly_canonical(folderOf(scene_.file)), look.imageFile).generic_string());
        // Relies on writeColours having run over the same pictures; at() throws otherwise.
        putVarint(body_, colourIndex_.at(colourKey(look.background)));
    }

    void pictureRef(const PictureRef& picture) {
        // No picture is -1, which takes a single byte in the signed form; picture 0 is 0 and
        // picture 1 is 2.
        putSigned(body_, picture ? static_cast<std::int64_t>(pictureIndex_.at(picture.get())) : -1);
    }

    void writeCategory(const Category& category) {
        // The fields go out in the order readCategory takes them. The icons pass through here as
        // well, and a category without a file gets the empty text in its place.
        text(category.id);
        text(category.file.empty() ? std::string()
                                   : inside(folderOf(scene_.file), category.file).generic_string());
        text(category.name);
        pictureRef(category.cardBack);
        putVarint(body_, category.pictures.size());
        for (const PictureRef& picture : category.pictures) pictureRef(picture);
        // The reader takes at most 1,000,000 here. A negative number would become a huge unsigned
        // one and be refused on reading.
        putVarint(body_, static_cast<std::uint64_t>(category.dealtAtLeast));
    }

    void writeObject(std::size_t index) {
        const Desc::ObjectDesc& object = scene_.objects[index];
        // Comes first: the distance to the parent and the search among the siblings below both
        // depend on the parent preceding the object and listing it as a child.
        checkTree(index);
        // The distance back to the parent, at least 1 since parents come first, leaves 0 free for
        // a root: object 7 under object 5 writes 2.
        putVarint(body_, object.parent < 0 ? 0 : index - static_cast<std::size_t>(object.parent));
        const std::string& parentPlace =
            object.parent < 0 ? std::string() : scene_.objects[static_cast<std::size_t>(object.parent)].place;
        // Only the part of the place beyond the parent's is kept as text. With "/a/3" for the
        // parent and "/a/3/b/0" for the object, 4 and "/b/0" are written, and objects with the
        // same tail under other parents share that text.
        std::size_t shared = 0;
        while (shared < parentPlace.size() && shared < object.place.size() &&
               parentPlace[shared] == object.place[shared])
            ++shared;
        putVarint(body_, shared);
        text(object.place.substr(shared));
        const bool stretched = object.stretch != Stretch{};
        const bool portraitStretched = object.portrait && object.portrait->stretch != Stretch{};
        const std::vector<const Desc::ObjectDesc*> before = siblingsBefore(index);
        // Compared with the nearest sibling only. After "Card10", an object called "Card11" sets
        // flag 32 and writes no name; the reader works it out with the same nextName, so changing
        // that function changes what existing files mean.
        const bool counted = !before.empty() && object.name == nextName(before.front()->name);
        // The bits are 1 active, 2 screen space, 4 has a portrait placement, 8 stretched, 16
        // portrait stretched, 32 name counted on. The reader refuses bits outside 0x3f, so a new
        // flag needs that mask widened.
        body_ += static_cast<char>((object.active ? 1 : 0) | (object.space == Space::Screen ? 2 : 0) |
                                   (object.portrait ? 4 : 0) | (stretched ? 8 : 0) |
                                   (portraitStretched ? 16 : 0) | (counted ? 32 : 0));
        if (!counted) text(object.name);
        const Placement own{object.position, object.size, object.stretch};
        // The first call makes room for all objects and later ones change nothing, so the
        // references into codes_ taken below stay valid. New entries are zeros, and an object
        // without a portrait placement keeps them in its second half, which is what the reader
        // holds for it too.
        codes_.resize(scene_.objects.size());
        const Codes* previous = before.empty() ? nullptr : &codes_[indexOf(*before.front())];
        // The landscape placement has a default Placement as its base, so a part equal to the
        // default costs no float. The portrait one, written second, is compared with the landscape
        // placement just written.
        putPlacement(own, before, false, Placement{}, stretched, previous, codes_[index], index);
        if (object.portrait)
            putPlacement(*object.portrait, before, true, own, portraitStretched, previous, codes_[index],
                         index);
        writeComponents(index);
    }

    // The siblings before an object, the nearest first.
    std::vector<const Desc::ObjectDesc*> siblingsBefore(std::size_t index) const {
        std::vector<const Desc::ObjectDesc*> before;
        const int parent = scene_.objects[index].parent;
        // Roots are not treated as siblings of each other: they get an empty list, so their names
        // are written out and their placements borrow nothing from one another.
        if (parent < 0) return before;
        const auto& siblings = scene_.objects[static_cast<std::size_t>(parent)].children;
        // Steps back from the object itself, decreasing before it reads, so entry 0 is the nearest
        // sibling and code k means before[k - 1]. The search expects the object among its parent's
        // children, which checkTree has confirmed by then.
        for (auto at = std::find(siblings.begin(), siblings.end(), static_cast<int>(index));
             at != siblings.begin() && before.size() < mostSiblingsBack;)
            before.push_back(&scene_.objects[static_cast<std::size_t>(*--at)]);
        return before;
    }

    // An object's components are written once for every object that has the
    // same ones: the cards of a board, the cells of a grid. References inside
    // are from the object itself, so that such objects share them.
    void writeComponents(std::size_t index) {
        // body_ is swapped for an empty string while the components are written, so the functions
        // that append to body_ can be used as they are and the block ends up holding nothing else.
        std::string block;
        std::swap(block, body_);
        // objectRef measures from this object, so it must be set before the first component is
        // written.
        owner_ = static_cast<int>(index);
        putVarint(body_, scene_.objects[index].components.size());
        for (const auto& component : scene_.objects[index].components) writeComponent(component);
        std::swap(block, body_);
        // The bytes themselves are the key. Text and picture indices hold for the whole file and
        // object references are relative, so equal components give equal bytes on different
        // objects.
        const auto [it, fresh] = blocks_.emplace(std::move(block), blocks_.size());
        // A number equal to the count of blocks so far announces a new block, whose bytes follow
        // at once. Two objects alike and a third that differs write 0 and the block, then 0 alone,
        // then 1 and the second block.
        putVarint(body_, it->second);
        if (fresh) body_ += it->first;
    }

    // The object at the same place among the children of the parent's previous
    // sibling: the same card of the board before, laid out alike.
    const Desc::ObjectDesc* cousinOf(std::size_t place, std::size_t index) const {
        const int parent = scene_.objects[index].parent;
        if (parent < 0) return nullptr;
        // When the parent is a root this list is empty, so there is no cousin.
        const std::vector<const Desc::ObjectDesc*> uncles = siblingsBefore(static_cast<std::size_t>(parent));
        if (uncles.empty() || uncles.front()->children.size() <= place) return nullptr;
        return &scene_.objects[static_cast<std::size_t>(uncles.front()->children[place])];
    }

    std::size_t indexOf(const Desc::ObjectDesc& object) const {
        // Pointer arithmetic: the argument must be an element of scene_.objects, not a copy of
        // one.
        return static_cast<std::size_t>(&object - scene_.objects.data());
    }

    // Each part of a placement has a code: 0 and its value, or the sibling so
    // many places before that has the same (the cards of a row share their
    // height, those of a column their left), or placesBack for the base (the
    // landscape placement for the portrait one). A byte first says which parts
    // take the code the previous sibling's took, so that a row of cards costs a
    // byte a placement; the other codes follow.
    void putPlacement(const Placement& p, const std::vector<const Desc::ObjectDesc*>& before, bool portrait,
                      const Placement& base, bool stretched, const Codes* previous, Codes& codes,
                      std::size_t index) {
        // The codes of both placements lie in one array: landscape in 0 to 4, portrait in 5 to 9.
        const int first = portrait ? placementParts : 0;
        const Desc::ObjectDesc* cousin = cousinOf(before.size(), index);
        // Tells whether a code, read back, would give exactly this value. Code 0 answers false,
        // which leaves the caller at 0, the value written out.
        const auto fits = [&](std::size_t code, int part) {
            const float value = partOf(p, part);
            if (code == placesBack) return bitsOf(value) == bitsOf(partOf(base, part));
            if (code == sameAsCousin) {
                if (!cousin || (portrait && !cousin->portrait)) return false;
                // The stretch is left empty because the five coded parts do not touch it.
                const Placement theirs =
                    portrait ? *cousin->portrait : Placement{cousin->position, cousin->size, {}};
                return bitsOf(value) == bitsOf(partOf(theirs, part));
            }
            if (code == 0 || code > before.size()) return false;
            const Desc::ObjectDesc& sibling = *before[code - 1];
            // A sibling without a portrait placement has nothing to lend; the reader refuses such
            // a code.
            if (portrait && !sibling.portrait) return false;
            const Placement theirs =
                portrait ? *sibling.portrait : Placement{sibling.position, sibling.size, {}};
            return bitsOf(value) == bitsOf(partOf(theirs, part));
        };
        // Take three cards with x at 10, 20 and 30, all else equal and nothing matching the base
        // or a cousin. The first writes 0x1f and five floats. For the second only x keeps its
        // code, so it writes 0x01, four codes of 1 and one float. The third repeats those codes
        // and writes 0x1f and one float.
        std::uint8_t same = 0;
        for (int part = 0; part < placementParts; ++part) {
            // The previous sibling's code is tried before the others, even if another would fit as
            // well, because repeating it costs just a bit. Without a previous sibling it counts as
            // 0, as it does in the reader.
            const std::uint8_t was = previous ? (*previous)[static_cast<std::size_t>(first + part)] : 0;
            std::size_t code = fits(was, part) ? was : 0;
            if (code == 0 && fits(placesBack, part)) code = placesBack;
            if (code == 0 && fits(sameAsCousin, part)) code = sameAsCousin;
            // Goes from the nearest sibling outwards and stops at the first that fits. In a grid
            // filled row by row with three columns, a card finds its x three places back.
            for (std::size_t k = 1; k <= before.size() && code == 0; ++k)
                if (fits(k, part)) code = k;
            codes[static_cast<std::size_t>(first + part)] = static_cast<std::uint8_t>(code);
            // Also set when both codes are 0: the code byte is then left out, but the float still
            // follows.
            if (code == was) same |= static_cast<std::uint8_t>(1 << part);
        }
        // The order is the byte of bits, the codes that changed, the floats and then the stretch.
        // Reader::placement takes all codes before the first float, so the loops cannot be merged.
        body_ += static_cast<char>(same);
        for (int part = 0; part < placementParts; ++part)
            if (!(same & (1 << part)))
                body_ += static_cast<char>(codes[static_cast<std::size_t>(first + part)]);
        for (int part = 0; part < placementParts; ++part)
            if (codes[static_cast<std::size_t>(first + part)] == 0) putFixed(body_, partOf(p, part));
        if (!stretched) return;
        // Stretches are not shared between siblings: when the flag is set, the four floats are
        // written out.
        for (const float part : {p.stretch.move.x, p.stretch.move.y, p.stretch.grow.x, p.stretch.grow.y})
            putFixed(body_, part);
    }

    // The children of each object are read back from the parents, in tree order:
    // a description that is not laid out so cannot be kept in this form.
    void checkTree(std::size_t index) {
        const Desc::ObjectDesc& object = scene_.objects[index];
        // An object naming itself as its parent is refused here as well, and -1 is the only
        // negative parent allowed.
        if (object.parent >= static_cast<int>(index) || object.parent < -1)
            fail("the object " + object.path + " comes before its parent");
        if (object.parent < 0) return;
        const auto& siblings = scene_.objects[static_cast<std::size_t>(object.parent)].children;
        // The position in the parent's children that the next one must fill. With children 4 and
        // 9, object 4 must meet position 0 and object 9 position 1. The reader appends children as
        // it meets them, so another order would come back changed.
        std::size_t& next = childrenSeen_[object.parent];
        if (next >= siblings.size() || siblings[next] != static_cast<int>(index))
            fail("the object " + object.path + " is not in its parent's children in tree order");
        ++next;
    }

    void writeComponent(const Desc::ComponentDesc& component) {
        text(component.className);
        body_ += static_cast<char>(component.enabled ? 1 : 0);
        putVarint(body_, component.fields.size());
        for (const auto& field : component.fields) writeField(field);
        putVarint(body_, component.onClick.size());
        for (const auto& binding : component.onClick) {
            // Target, method, argument and index, as readComponent takes them; the index is read
            // with a limit of 1,000,000.
            target(binding.target);
            text(binding.method);
            text(binding.arg);
            putVarint(body_, static_cast<std::uint64_t>(binding.index));
        }
    }

    void target(const Desc::ComponentTarget& t) {
        objectRef(t.object);
        // Signed, because a reference to no component carries -1.
        putSigned(body_, t.component);
    }

    // An object as its distance from the object that refers to it; 0 for none.
    void objectRef(int object) { putVarint(body_, object < 0 ? 0 : zigzag(object - owner_) + 1); }

    void writeField(const Desc::FieldSetting& field) {
        text(field.field);
        // The kind is written as its enum number, so the order of FieldKind is part of the format.
        // The scalar must hold the type that belongs to the kind, or std::get throws.
        body_ += static_cast<char>(field.kind);
        switch (field.kind) {
        case FieldKind::Int:
            return putSigned(body_, std::get<int>(field.scalar));
        case FieldKind::Float:
            // Floats and doubles go out as their bits, so they come back exactly.
            return putFixed(body_, std::get<float>(field.scalar));
        case FieldKind::Double:
            return putFixed(body_, std::get<double>(field.scalar));
        case FieldKind::Bool:
            body_ += static_cast<char>(std::get<bool>(field.scalar) ? 1 : 0);
            return;
        case FieldKind::Text:
            return text(std::get<std::string>(field.scalar));
        case FieldKind::Sound:
            return text(std::get<Sound>(field.scalar).name);
        case FieldKind::Picture:
            return pictureRef(std::get<PictureRef>(field.scalar));
        case FieldKind::Object:
        case FieldKind::ObjectArray:
            // A single reference and an array are written alike, as a count and the entries. The
            // reader insists later that the single kinds hold exactly one, which may be the
            // reference to none.
            putVarint(body_, field.objects.size());
            for (const int object : field.objects) objectRef(object);
            return;
        case FieldKind::Component:
        case FieldKind::ComponentArray:
            putVarint(body_, field.components.size());
            for (const auto& t : field.components) target(t);
            return;
        case FieldKind::PictureList:
            // The category is signed because a list that comes from no category carries -1; the
            // pictures follow in either case.
            putSigned(body_, field.category);
            putVarint(body_, field.pictures.size());
            for (const PictureRef& picture : field.pictures) pictureRef(picture);
            return;
        }
        // Each case above returns, so this is reached only by a kind that none of them names.
        fail("a field of an unknown kind: " + field.field);
    }

    void text(const std::string& value) {
        // The index is the table's size before the text is added. texts_ points at the map's own
        // keys, which an unordered_map leaves in place when it grows, so each text is held once.
        const auto [it, fresh] = textIndex_.emplace(value, texts_.size());
        if (fresh) texts_.push_back(&it->first);
        putVarint(body_, it->second);
    }

    template <class T> static void putFixed(std::string& out, T value) {
        char bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        // The file is little-endian; a big-endian machine turns the bytes around here and again in
        // Reader::fixed.
        if constexpr (std::endian::native == std::endian::big) std::reverse(bytes, bytes + sizeof(T));
        out.append(bytes, sizeof(T));
    }
    static void putVarint(std::string& out, std::uint64_t value) {
        // Seven bits a byte, the lowest first, with the top bit saying that more follow: 300
        // becomes 0xAC 0x02, and numbers below 128 take one byte.
        for (; value >= 0x80; value >>= 7) out += static_cast<char>((value & 0x7f) | 0x80);
        out += static_cast<char>(value);
    }
    static std::uint64_t zigzag(std::int64_t value) {
        // Folds the sign into the lowest bit so that small negatives stay short: 0, -1, 1, -2
        // become 0, 1, 2, 3. The right shift fills with the sign and so gives all ones for a
        // negative number.
        return (static_cast<std::uint64_t>(value) << 1) ^ static_cast<std::uint64_t>(value >> 63);
    }
    static void putSigned(std::string& out, std::int64_t value) { putVarint(out, zigzag(value)); }

    const Desc& scene_;
    const SceneContext& context_;
    std::string body_;
    // Owns the texts that texts_ points to, so nothing may be erased from it before texts() has
    // run.
    std::unordered_map<std::string, std::size_t> textIndex_;
    std::vector<const std::string*> texts_;
    std::unordered_map<const Picture*, std::size_t> pictureIndex_;
    std::vector<PictureRef> pictures_;
    std::unordered_map<std::string, std::size_t> colourIndex_;
    // By the parent's index, how many of its children have been written.
    std::unordered_map<int, std::size_t> childrenSeen_;
    std::unordered_map<std::string, std::size_t> blocks_; // components written, by their bytes
    std::vector<Codes> codes_;                            // each object's placements' codes
    int owner_ = -1;                                      // the object whose components are written
};

// ---- Reading ----

class Reader {
public:
    // The bytes, both paths and the context are referred to and not copied, so they must outlive
    // the reader.
    Reader(std::string_view bytes, const fs::path& file, const fs::path& sceneFile,
           const SceneContext& context)
        : bytes_(bytes), file_(file), sceneFile_(sceneFile), context_(context) {}

    Desc run() {
        scene_.file = sceneFile_;
        scene_.assetsDir = sceneFile_.parent_path();
        readHead();
        readTexts();
        readPictures();
        const std::size_t categories = count("categories");
        scene_.categories.reserve(categories);
        for (std::size_t i = 0; i < categories; ++i) scene_.categories.push_back(readCategory());
        scene_.icons = readCategory();
        const std::size_t sounds = count("sounds");
        for (std::size_t i = 0; i < sounds; ++i) scene_.sounds.push_back(text());
        scene_.photoCategoryId = text();
        scene_.photosMostDealt = smallCount("the photos a level deals");
        readObjects();
        // Bytes left over mean that the file was not read as it was written, even if each value
        // passed its check.
        if (at_ != bytes_.size()) fail("bytes follow the last object");
        // Moves the scene out of the reader, which is therefore good for one run.
        return std::move(scene_);
    }

private:
    [[noreturn]] void fail(const std::string& problem) const {
        std::string where = file_.string() + ": at byte " + std::to_string(at_);
        // Only with object_ set: its path is filled in by then, and the message can say where in
        // the scene the reading stopped.
        if (object_ >= 0)
            where += ", in the object " + scene_.objects[static_cast<std::size_t>(object_)].path;
        throw PreparedSceneError(where + ": " + problem);
    }

    void readHead() {
        // For fewer than eight bytes substr gives what there is, which differs from the magic, so
        // a short or empty file ends here.
        if (bytes_.substr(0, magic.size()) != magic)
            fail("this is no prepared scene (it does not begin \"PAPSCENE\")");
        at_ = magic.size();
        // Checked before the rest because the layout of what follows depends on it.
        if (const auto version = fixed<std::uint32_t>(); version != preparedSceneVersion)
            fail("it is of version " + std::to_string(version) + "; this program reads version " +
                 std::to_string(preparedSceneVersion));
        if (fixed<std::uint64_t>() != classesFingerprint(context_))
            fail("it was prepared for another build of the game: the component classes differ");
        const std::uint64_t sources = fixed<std::uint64_t>();
        const fs::path folder = folderOf(sceneFile_);
        const std::size_t files = count("files it was made from");
        if (files == 0) fail("it names no scene file it was made from");
        Fingerprint print;
        for (std::size_t i = 0; i < files; ++i) {
            const std::string name = inlineText();
            // The first is the scene file itself, whatever it is called here.
            const fs::path path = i == 0 ? sceneFile_ : folder / name;
            // Checked before the file is opened, so a path leading out of the folder is never
            // read.
            if (i > 0 && !staysInside(name))
                fail("the file \"" + name + "\" lies outside the scene's folder");
            const auto bytes = fileBytes(path);
            if (!bytes) fail("the file " + path.string() + " it was made from cannot be read");
            print.add(name);
            print.add(*bytes);
        }
        // Compares contents and not file times, so copying the files or saving them unchanged
        // keeps the form usable, while one changed byte is enough to refuse it.
        if (print.value() != sources)
            fail("it was prepared from another " + sceneFile_.filename().string() +
                 " or other categories: the scene has changed since");
    }

    void readTexts() {
        const std::size_t n = count("texts");
        texts_.reserve(n);
        for (std::size_t i = 0; i < n; ++i) texts_.push_back(inlineText());
    }

    void readPictures() {
        std::vector<Color> colours(count("colours"));
        // Values in braces are evaluated from left to right, so the four reads come in the order
        // r, g, b, a; as arguments in parentheses they would have no set order.
        for (Color& c : colours) c = {fixed<float>(), fixed<float>(), fixed<float>(), fixed<float>()};
        const std::size_t n = count("pictures");
        pictures_.reserve(n);
        for (std::size_t i = 0; i < n; ++i) {
            std::string name = text();
            PictureLook look;
            look.emoji = text();
            if (const std::string& image = text(); !image.empty()) {
                if (!staysInside(image)) fail("the picture \"" + name + "\" lies outside the scene's folder");
                std::error_code error;
                // The writer kept the image relative to the folder with its links resolved;
                // joining and resolving again gives the full path on this machine.
                look.imageFile = fs::weakly_canonical(folderOf(sceneFile_) / image, error).string();
                if (error)
                    fail("the image of the picture \"" + name + "\" cannot be found: " + error.message());
            }
            const std::uint64_t colour = varint();
            if (colour >= colours.size())
                fail("the picture \"" + name + "\" has the colour " + std::to_string(colour) + " of " +
                     std::to_string(colours.size()));
            look.background = colours[colour];
            if (!look.emoji.empty()) checkDrawable(name, look.emoji);
            // One shared object for each index: all that name the index get the same pointer,
            // which keeps matching by identity working as before the scene was written.
            pictures_.push_back(std::make_shared<const Picture>(std::move(name), std::move(look)));
        }
    }

    // The pictures may come from another source than the one they were
    // prepared against: each emoji must still be drawable.
    void checkDrawable(const std::string& name, const std::string& emoji) const {
        // decodeUtf8 gives nothing for malformed text, which has to be caught before the code
        // points are looked up.
        const auto codePoints = decodeUtf8(emoji);
        if (!codePoints) fail("the emoji of the picture \"" + name + "\" is not well-formed UTF-8");
        if (const auto missing = context_.pictures.firstMissing(*codePoints))
            fail("the picture \"" + name + "\" cannot be drawn: " + context_.pictures.sourceName() +
                 " has no " + codePointName(*missing));
    }

    Category readCategory() {
        Category category;
        category.id = text();
        if (const std::string& file = text(); !file.empty()) {
            if (!staysInside(file))
                fail("the category \"" + category.id + "\" lies outside the scene's folder");
            category.file = folderOf(sceneFile_) / file;
        }
        category.name = text();
        category.cardBack = picture();
        const std::size_t n = count("pictures of a category");
        category.pictures.reserve(n);
        for (std::size_t i = 0; i < n; ++i) {
            category.pictures.push_back(picture());
            // A card back may be missing, a picture in the list may not.
            if (!category.pictures.back())
                fail("the category \"" + category.id + "\" holds a missing picture");
        }
        category.dealtAtLeast = smallCount("the pictures the category deals at least");
        return category;
    }

    void readObjects() {
        const std::size_t n = count("objects");
        // All objects are made before the first is read, so pointers to a parent and references to
        // the current object stay valid during the loop.
        scene_.objects.resize(n);
        for (std::size_t i = 0; i < n; ++i) readObject(static_cast<int>(i));
        // checkReferences names the object in its own messages, so fail() should no longer add the
        // one read last.
        object_ = -1;
        for (std::size_t i = 0; i < n; ++i) checkReferences(static_cast<int>(i));
    }

    void readObject(int index) {
        Desc::ObjectDesc& object = scene_.objects[static_cast<std::size_t>(index)];
        const std::uint64_t back = varint();
        // A distance equal to the index points at object 0 and is the largest allowed, so a parent
        // has always been read before its children.
        if (back > static_cast<std::uint64_t>(index))
            fail("the object " + std::to_string(index) + " names a parent " + std::to_string(back) +
                 " objects before it, before the first");
        object.parent = back == 0 ? -1 : index - static_cast<int>(back);
        Desc::ObjectDesc* parent =
            object.parent < 0 ? nullptr : &scene_.objects[static_cast<std::size_t>(object.parent)];
        const std::size_t shared = varint();
        if (shared > (parent ? parent->place.size() : 0))
            fail("the object " + std::to_string(index) +
                 "'s place shares more than its parent's place holds");
        object.place = (parent ? parent->place.substr(0, shared) : std::string()) + text();
        const std::uint8_t flags = byte();
        if (flags & ~0x3f)
            fail("the object " + std::to_string(index) + "'s flags hold bits this version does not know");
        const bool counted = flags & 32;
        // The children do not hold this object yet, so back() is still the sibling just before it.
        // That is why the name is read before the push below.
        if (counted && (!parent || parent->children.empty()))
            fail("the object " + std::to_string(index) +
                 " takes its name from a sibling before it, and has none");
        object.name = counted
                          ? nextName(scene_.objects[static_cast<std::size_t>(parent->children.back())].name)
                          : text();
        // Paths are joined with "/", so a slash in a name would make them ambiguous. A counted
        // name whose sibling has no usable number comes out empty and is refused here too.
        if (object.name.empty() || object.name.find('/') != std::string::npos)
            fail("the object " + std::to_string(index) + " has no name a path can hold: \"" + object.name +
                 "\"");
        object.path = parent ? parent->path + "/" + object.name : object.name;
        // Must come after the name and before the placements, which count on the object being its
        // parent's last child.
        if (parent) parent->children.push_back(index);
        // Set only now that the path exists, since fail() prints it from here on.
        object_ = index;
        object.active = flags & 1;
        object.space = flags & 2 ? Space::Screen : Space::World;
        codes_.resize(scene_.objects.size());
        const Placement own =
            placement(parent, false, Placement{}, flags & 8, codes_[static_cast<std::size_t>(index)]);
        object.position = own.position;
        object.size = own.size;
        object.stretch = own.stretch;
        // The landscape placement was read first because it is the base of this one. Both fill the
        // same Codes, each its own half.
        if (flags & 4)
            object.portrait =
                placement(parent, true, own, flags & 16, codes_[static_cast<std::size_t>(index)]);
        readComponents(object.components, index);
    }

    // The child at place of the parent's previous sibling, as Writer::cousinOf.
    const Desc::ObjectDesc& cousinOf(const Desc::ObjectDesc* parent, std::size_t place) const {
        const Desc::ObjectDesc* grandparent = parent && parent->parent >= 0
                                                  ? &scene_.objects[static_cast<std::size_t>(parent->parent)]
                                                  : nullptr;
        if (!grandparent) fail("a placement takes a part of a cousin it has not");
        const auto& uncles = grandparent->children;
        // The parent's own index, from its place in the array; the sibling before it is the uncle.
        // A parent that is the first child has none, and a file that asks for one is refused.
        const auto self =
            std::find(uncles.begin(), uncles.end(), static_cast<int>(parent - scene_.objects.data()));
        if (self == uncles.begin() || self == uncles.end())
            fail("a placement takes a part of a cousin it has not");
        const auto& uncle = scene_.objects[static_cast<std::size_t>(*(self - 1))];
        if (uncle.children.size() <= place) fail("a placement takes a part of a cousin it has not");
        return scene_.objects[static_cast<std::size_t>(uncle.children[place])];
    }

    // The object being read is its parent's last child already.
    Placement placement(const Desc::ObjectDesc* parent, bool portrait, const Placement& base, bool stretched,
                        Codes& codes) {
        const int first = portrait ? placementParts : 0;
        // How many siblings stand before the object, which is itself already counted in children.
        const std::size_t siblings = parent ? parent->children.size() - 1 : 0;
        // A first child starts from zeros, just as the writer took 0 where there was no previous
        // sibling.
        const Codes none{};
        const Codes& previous =
            siblings > 0 ? codes_[static_cast<std::size_t>(parent->children[siblings - 1])] : none;
        const std::uint8_t same = byte();
        // Five parts use the bits 0 to 4; a higher one would mean that the cursor is out of step
        // or the file damaged.
        if (same & ~0x1f) fail("a placement's bits hold more than its five parts");
        for (int part = 0; part < placementParts; ++part) {
            const auto at = static_cast<std::size_t>(first + part);
            // A set bit repeats the previous sibling's code, not its value: a repeated 1 means the
            // object just before this one. The code is stored either way, because the next sibling
            // starts from it.
            codes[at] = same & (1 << part) ? previous[at] : byte();
        }
        Placement p;
        for (int part = 0; part < placementParts; ++part) {
            const std::size_t code = codes[static_cast<std::size_t>(first + part)];
            if (code == 0) {
                partOf(p, part) = fixed<float>();
            } else if (code == placesBack) {
                partOf(p, part) = partOf(base, part);
            } else if (code == sameAsCousin) {
                const Desc::ObjectDesc& cousin = cousinOf(parent, siblings);
                if (portrait && !cousin.portrait)
                    fail("a placement takes a portrait part of a cousin that has none");
                partOf(p, part) =
                    partOf(portrait ? *cousin.portrait : Placement{cousin.position, cousin.size, {}}, part);
            } else {
                // Codes count backwards from the nearest: with four siblings before, code 1 is
                // children[3] and code 4 is children[0]. A root has no siblings, so it fails here
                // before parent is used.
                if (code > siblings)
                    fail("a placement takes a part of the sibling " + std::to_string(code) +
                         " before it, of " + std::to_string(siblings));
                const auto& sibling =
                    scene_.objects[static_cast<std::size_t>(parent->children[siblings - code])];
                if (portrait && !sibling.portrait)
                    fail("a placement takes a portrait part of a sibling that has none");
                partOf(p, part) = partOf(
                    portrait ? *sibling.portrait : Placement{sibling.position, sibling.size, {}}, part);
            }
        }
        // Braces again keep the reads in the written order: move x, move y, grow x, grow y.
        if (stretched) p.stretch = {{fixed<float>(), fixed<float>()}, {fixed<float>(), fixed<float>()}};
        return p;
    }

    // A block of components new here, or one met before, read again from where
    // it lies with this object's references.
    void readComponents(std::vector<Desc::ComponentDesc>& components, int index) {
        const std::uint64_t block = varint();
        if (block > blocks_.size())
            fail("it names the block of components " + std::to_string(block) + " of " +
                 std::to_string(blocks_.size()) + " read so far");
        // The same bytes resolve differently for each owner: a reference one object ahead means 11
        // when object 10 reads the block and 21 when object 20 does.
        owner_ = index;
        // The next unused number means that the block's bytes follow right here; a smaller one
        // sends the cursor back to where that block began.
        const bool fresh = block == blocks_.size();
        const std::size_t resume = at_;
        if (fresh) blocks_.push_back(at_);
        at_ = blocks_[block];
        components.resize(count("components"));
        for (auto& component : components) readComponent(component);
        // After a new block the cursor already stands behind it; after a repeated one it must
        // return to resume.
        if (fresh) return;
        // A block read again costs what it holds: a file made to read one
        // block for every object would take memory past all measure.
        readAgain_ += at_ - blocks_[block];
        // For a file of 100,000 bytes the limit is 1,600,000 + 1,048,576 = 2,648,576 bytes read
        // again, added up over all objects.
        if (readAgain_ > 16 * bytes_.size() + (1u << 20))
            fail("its blocks of components are read again for more than 16 times the file's size");
        at_ = resume;
    }

    void readComponent(Desc::ComponentDesc& component) {
        component.className = text();
        component.enabled = flag("whether the component is enabled");
        const std::size_t fields = count("fields");
        component.fields.resize(fields);
        for (auto& field : component.fields) readField(field);
        const std::size_t bindings = count("click bindings");
        component.onClick.resize(bindings);
        for (auto& binding : component.onClick) {
            binding.target = target();
            binding.method = text();
            binding.arg = text();
            binding.index = smallCount("a binding's index");
        }
    }

    void readField(Desc::FieldSetting& field) {
        field.field = text();
        const std::uint8_t kind = byte();
        // Sound is taken as the last kind, so a kind added after it in the enum is refused until
        // this limit is moved.
        if (kind > static_cast<std::uint8_t>(FieldKind::Sound))
            fail("the field " + field.field + " is of an unknown kind " + std::to_string(kind));
        field.kind = static_cast<FieldKind>(kind);
        switch (field.kind) {
        case FieldKind::Int: {
            const std::int64_t value = signedNumber();
            // Checked while still 64 bits wide, because the cast to int would hide an overflow.
            if (value < INT32_MIN || value > INT32_MAX) fail("the field " + field.field + " is past an int");
            field.scalar = static_cast<int>(value);
            return;
        }
        case FieldKind::Float:
            field.scalar = fixed<float>();
            return;
        case FieldKind::Double:
            field.scalar = fixed<double>();
            return;
        case FieldKind::Bool:
            field.scalar = flag("the field " + field.field);
            return;
        case FieldKind::Text:
            field.scalar = text();
            return;
        case FieldKind::Sound:
            field.scalar = Sound{text()};
            return;
        case FieldKind::Picture:
            field.scalar = picture();
            return;
        case FieldKind::Object:
        case FieldKind::ObjectArray:
            field.objects.resize(count("objects of a field"));
            for (int& object : field.objects) object = objectRef();
            return;
        case FieldKind::Component:
        case FieldKind::ComponentArray:
            field.components.resize(count("components of a field"));
            for (auto& t : field.components) t = target();
            return;
        case FieldKind::PictureList:
            field.category = static_cast<int>(signedNumber());
            if (field.category < -1 || field.category >= static_cast<int>(scene_.categories.size()))
                fail("the field " + field.field + " names the category " + std::to_string(field.category) +
                     " of " + std::to_string(scene_.categories.size()));
            field.pictures.resize(count("pictures of a field"));
            for (PictureRef& p : field.pictures)
                if (!(p = picture())) fail("the field " + field.field + " lists a missing picture");
            return;
        }
    }

    Desc::ComponentTarget target() {
        const int object = objectRef();
        const auto component = signedNumber();
        // Only the number's range is checked here. Whether the object has that component can be
        // told only when all objects are read, in checkReferences.
        if (component < -1 || component > INT32_MAX) fail("a component reference past any component");
        return {object, static_cast<int>(component)};
    }

    // An object by its distance from the one that refers to it; -1 for none.
    int objectRef() {
        const std::uint64_t n = varint();
        if (n == 0) return -1;
        // Takes off the 1 that made room for "none", then unfolds the sign. Read for object 5, a 1
        // means object 5 itself, 2 means object 4 and 3 means object 6.
        const std::int64_t delta =
            static_cast<std::int64_t>((n - 1) >> 1) ^ -static_cast<std::int64_t>((n - 1) & 1);
        const std::int64_t object = owner_ + delta;
        if (object < 0 || object > INT32_MAX) fail("a reference to the object " + std::to_string(object));
        return static_cast<int>(object);
    }

    // References may point forward: they are checked once every object is read.
    void checkReferences(int index) {
        const auto& object = scene_.objects[static_cast<std::size_t>(index)];
        for (std::size_t c = 0; c < object.components.size(); ++c) {
            const auto& component = object.components[c];
            const std::string where = "the object " + object.path + "'s " + component.className;
            for (const auto& field : component.fields) checkField(field, where + "." + field.field);
            // Unlike a field, a click binding may not refer to none: isComponent refuses -1.
            for (const auto& binding : component.onClick)
                if (!isComponent(binding.target))
                    fail(where + " binds a click to a component that is not there");
        }
    }

    void checkField(const Desc::FieldSetting& field, const std::string& where) const {
        // readField fills only the list that belongs to the kind, so the sum is that list's size.
        // A reference to none is still an entry and counts as one.
        const bool one = field.kind == FieldKind::Object || field.kind == FieldKind::Component;
        if (one && field.objects.size() + field.components.size() != 1)
            fail(where + " holds " + std::to_string(field.objects.size() + field.components.size()) +
                 " references instead of one");
        for (const int object : field.objects)
            if (object < -1 || object >= static_cast<int>(scene_.objects.size()))
                fail(where + " names the object " + std::to_string(object) + " of " +
                     std::to_string(scene_.objects.size()));
        for (const auto& t : field.components)
            if (!(t.object == -1 && t.component == -1) && !isComponent(t))
                fail(where + " names a component that is not there");
    }

    bool isComponent(const Desc::ComponentTarget& t) const {
        if (t.object < 0 || t.object >= static_cast<int>(scene_.objects.size()) || t.component < 0)
            return false;
        return t.component <
               static_cast<int>(scene_.objects[static_cast<std::size_t>(t.object)].components.size());
    }

    PictureRef picture() {
        const std::int64_t index = signedNumber();
        if (index == -1) return nullptr;
        if (index < 0 || index >= static_cast<std::int64_t>(pictures_.size()))
            fail("the picture " + std::to_string(index) + " of " + std::to_string(pictures_.size()));
        // Hands out a share of the one Picture made for the index, not a copy of it.
        return pictures_[static_cast<std::size_t>(index)];
    }

    // The reference stays good for the reader's life, as texts_ does not change after readTexts.
    // Calling it earlier finds an empty table and fails.
    const std::string& text() {
        const std::uint64_t index = varint();
        if (index >= texts_.size())
            fail("the text " + std::to_string(index) + " of " + std::to_string(texts_.size()));
        return texts_[index];
    }

    std::string inlineText() {
        const std::uint64_t size = varint();
        // Compared with the bytes left, because at_ + size could wrap around for a huge size and
        // pass.
        if (size > bytes_.size() - at_)
            fail("a text of " + std::to_string(size) + " bytes runs past the end");
        std::string out(bytes_.substr(at_, size));
        at_ += size;
        return out;
    }

    // A count of things each at least a byte long: never more than the bytes left.
    std::size_t count(const char* what) {
        // The check comes before callers resize or reserve, so a damaged count cannot ask for more
        // elements than the file has bytes left.
        const std::uint64_t n = varint();
        if (n > bytes_.size() - at_)
            fail(std::to_string(n) + " " + what + " cannot fit in the " +
                 std::to_string(bytes_.size() - at_) + " bytes left");
        return n;
    }

    // For numbers that say nothing about how many bytes follow, so count() does not suit them. The
    // limit also keeps the value within an int.
    int smallCount(const std::string& what) {
        const std::uint64_t n = varint();
        if (n > 1'000'000) fail(what + " is " + std::to_string(n) + ", past any scene's");
        return static_cast<int>(n);
    }

    bool flag(const std::string& what) {
        const std::uint8_t b = byte();
        // Any byte but 0 and 1 is refused instead of being taken as true, which shows early that
        // the cursor is out of step.
        if (b > 1) fail(what + " is neither true nor false (" + std::to_string(b) + ")");
        return b == 1;
    }

    std::uint8_t byte() {
        if (at_ >= bytes_.size()) fail("the file ends early");
        return static_cast<std::uint8_t>(bytes_[at_++]);
    }

    std::uint64_t varint() {
        std::uint64_t value = 0;
        // At most ten bytes are taken, at shifts 0 to 63; if the tenth still says that more
        // follow, the number is refused. 0xAC 0x02 gives 0x2C + (2 << 7) = 300.
        for (int shift = 0; shift < 64; shift += 7) {
            const std::uint8_t b = byte();
            value |= std::uint64_t{b & 0x7fu} << shift;
            if (!(b & 0x80)) return value;
        }
        fail("a number runs past 64 bits");
    }

    std::int64_t signedNumber() {
        const std::uint64_t n = varint();
        // Undoes Writer::zigzag: 0, 1, 2, 3 give 0, -1, 1, -2.
        return static_cast<std::int64_t>(n >> 1) ^ -static_cast<std::int64_t>(n & 1);
    }

    template <class T> T fixed() {
        // The subtraction cannot wrap, since the cursor never moves past the end.
        if (bytes_.size() - at_ < sizeof(T)) fail("the file ends early");
        char raw[sizeof(T)];
        std::memcpy(raw, bytes_.data() + at_, sizeof(T));
        if constexpr (std::endian::native == std::endian::big) std::reverse(raw, raw + sizeof(T));
        at_ += sizeof(T);
        T value;
        std::memcpy(&value, raw, sizeof(T));
        return value;
    }

    std::string_view bytes_;
    const fs::path& file_;
    const fs::path& sceneFile_;
    const SceneContext& context_;
    std::size_t at_ = 0;
    int object_ = -1;                 // the object being read, for messages
    int owner_ = -1;                  // the object whose components are read: references are from it
    // Offsets and not read components, because the references inside have to be worked out anew
    // for each owner.
    std::vector<std::size_t> blocks_; // where each block of components lies
    std::size_t readAgain_ = 0;       // the bytes of blocks read again so far
    std::vector<Codes> codes_;        // each object's placements' codes, as the next sibling takes them
    std::vector<std::string> texts_;
    std::vector<PictureRef> pictures_;
    Desc scene_;
};

} // namespace

std::string writePreparedScene(const SceneDescription& scene, const SceneContext& context) {
    // Reads the scene file and the category files from disk for their fingerprint, so they must
    // still be as they were when the scene was read from them. Throws PreparedSceneError when one
    // is unreadable or outside the folder, or when the scene holds a photo.
    return Writer(scene, context).run();
}

SceneDescription readPreparedScene(std::string_view bytes, const fs::path& file, const fs::path& sceneFile,
                                   const SceneContext& context) {
    return Reader(bytes, file, sceneFile, context).run();
}

bool preparedSceneServes(const SceneContext& context) {
    // With no photo source or no log in the context, no photos come into question; otherwise the
    // photo folder must be empty of them, since the form cannot hold any.
    return !context.photos || !context.log || context.photos->holdsNone(context.photosFolder);
}

std::optional<SceneDescription> readPreparedSceneFile(const fs::path& preparedFile, const fs::path& sceneFile,
                                                      const SceneContext& context) {
    const auto note = [&](const std::string& why) {
        if (context.log)
            context.log->write("scene: " + why + "; the scene is read from " + sceneFile.string());
    };
    // Asked before the file is opened: a form that matches its sources would still lack the
    // photos.
    if (!preparedSceneServes(context)) {
        if (context.log)
            context.log->debug(
                "scene: the family's photos are read with the scene, which the prepared scene " +
                preparedFile.string() + " holds without them");
        return std::nullopt;
    }
    // The reader looks into these bytes without copying them, so they have to live until it is
    // done.
    const auto bytes = fileBytes(preparedFile);
    if (!bytes) {
        note("the prepared scene " + preparedFile.string() + " cannot be read");
        return std::nullopt;
    }
    // Only PreparedSceneError leads back to reading the scene file; other exceptions go on to the
    // caller.
    try {
        SceneDescription scene = readPreparedScene(*bytes, preparedFile, sceneFile, context);
        if (context.log) context.log->debug("scene: read from its prepared form " + preparedFile.string());
        return scene;
    } catch (const PreparedSceneError& e) {
        note(std::string("the prepared scene is not used: ") + e.what());
        return std::nullopt;
    }
}

} // namespace pap
