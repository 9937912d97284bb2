/*
 * Turns the bytes of a prepared scene back into a SceneDescription, or refuses them with a
 * PreparedSceneError. One cursor, at_, moves through the bytes: small readers such as byte, varint
 * and fixed check it against the size and advance it, and the larger ones are built on them. The
 * parts are read in the order of the layout because later ones name earlier ones by index: texts,
 * pictures, categories, objects. References between objects may point forward, so a second pass
 * checks them. readPreparedSceneFile turns a refusal into an empty result, which leaves its caller
 * free to read the scene file.
 */
#include "scene/PreparedSceneForm.h"

#include "platform/Log.h"
#include "platform/Photos.h"
#include "platform/PictureSource.h"
#include "scene/Utf8.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <unordered_map>

namespace pap {

namespace fs = std::filesystem;

namespace {

using namespace prepared;

// Reads the prepared form back, trusting none of its counts, indexes or names until checked.
class Reader {
public:
    // The paths and the context are kept by reference and the bytes as a view, so all of them must
    // outlive the reader. readPreparedScene uses it up within one expression.
    Reader(std::string_view bytes, const fs::path& file, const fs::path& sceneFile,
           const SceneContext& context)
        : bytes_(bytes), file_(file), sceneFile_(sceneFile), context_(context) {}

    // Good for one call, since the scene is moved out at the end. A failure leaves by exception,
    // so no half-read scene is returned.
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
        // A count written too small would leave bytes unread and otherwise go unnoticed.
        if (at_ != bytes_.size()) fail("bytes follow the last object");
        return std::move(scene_);
    }

private:
    // The byte named is where the cursor stands, often just past the value that was refused. The
    // object's path is added only while object_ is set; readObject sets it once the path is known.
    [[noreturn]] void fail(const std::string& problem) const {
        std::string where = file_.string() + ": at byte " + std::to_string(at_);
        if (object_ >= 0)
            where += ", in the object " + scene_.objects[static_cast<std::size_t>(object_)].path;
        throw PreparedSceneError(where + ": " + problem);
    }

    void readHead() {
        // substr gives a shorter view for a shorter file, so an empty file is refused here too.
        if (bytes_.substr(0, magic.size()) != magic)
            fail("this is no prepared scene (it does not begin \"PAPSCENE\")");
        at_ = magic.size();
        // Checked before the rest is read, because another version may lay it out differently.
        if (const auto version = fixed<std::uint32_t>(); version != preparedSceneVersion)
            fail("it is of version " + std::to_string(version) + "; this program reads version " +
                 std::to_string(preparedSceneVersion));
        if (fixed<std::uint64_t>() != classesFingerprint(context_))
            fail("it was prepared for another build of the game: the component classes differ");
        const std::uint64_t sources = fixed<std::uint64_t>();
        const fs::path folder = folderOf(sceneFile_);
        const std::size_t files = count("files it was made from");
        if (files == 0) fail("it names no scene file it was made from");
        // Made anew from the files as they are now, each one's listed name and then its bytes, in
        // the listed order. One changed byte in a category file, or two files listed in another
        // order, gives a different value.
        Fingerprint print;
        for (std::size_t i = 0; i < files; ++i) {
            // Names stand written out in the head because the table of texts comes only after it.
            const std::string name = inlineText();
            // The first is the scene file itself, whatever it is called here.
            const fs::path path = i == 0 ? sceneFile_ : folder / name;
            if (i > 0 && !staysInside(name))
                fail("the file \"" + name + "\" lies outside the scene's folder");
            const auto bytes = fileBytes(path);
            if (!bytes) fail("the file " + path.string() + " it was made from cannot be read");
            print.add(name);
            print.add(*bytes);
        }
        if (print.value() != sources)
            fail("it was prepared from another " + sceneFile_.filename().string() +
                 " or other categories: the scene has changed since");
    }

    // Must be done before the first text(), which hands out references into texts_: the table may
    // not grow afterwards.
    void readTexts() {
        const std::size_t n = count("texts");
        texts_.reserve(n);
        for (std::size_t i = 0; i < n; ++i) texts_.push_back(inlineText());
    }

    void readPictures() {
        std::vector<Color> colours(count("colours"));
        // The braces matter: they fix the order of the four reads from left to right, which the
        // arguments of an ordinary function call would not.
        for (Color& c : colours) c = {fixed<float>(), fixed<float>(), fixed<float>(), fixed<float>()};
        const std::size_t n = count("pictures");
        pictures_.reserve(n);
        for (std::size_t i = 0; i < n; ++i) {
            std::string name = text();
            PictureLook look;
            look.emoji = text();
            if (const std::string& image = text(); !image.empty()) {
                if (!staysInside(image)) fail("the picture \"" + name + "\" lies outside the scene's folder");
                // With an error code weakly_canonical reports trouble without throwing a
                // filesystem error, which readPreparedSceneFile does not catch; fail then turns it
                // into a PreparedSceneError.
                std::error_code error;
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
            // One Picture is made for each entry of the table. Categories and fields that name the
            // same index share it.
            pictures_.push_back(std::make_shared<const Picture>(std::move(name), std::move(look)));
        }
    }

    // The pictures may come from another source than the one they were
    // prepared against: each emoji must still be drawable.
    void checkDrawable(const std::string& name, const std::string& emoji) const {
        const auto codePoints = decodeUtf8(emoji);
        if (!codePoints) fail("the emoji of the picture \"" + name + "\" is not well-formed UTF-8");
        if (const auto missing = context_.pictures.firstMissing(*codePoints))
            fail("the picture \"" + name + "\" cannot be drawn: " + context_.pictures.sourceName() +
                 " has no " + codePointName(*missing));
    }

    // Reads the icons as well as the categories. An empty file text leaves category.file as it
    // was, and the card back may be missing, but a picture in the list may not.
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
            if (!category.pictures.back())
                fail("the category \"" + category.id + "\" holds a missing picture");
        }
        category.dealtAtLeast = smallCount("the pictures the category deals at least");
        return category;
    }

    void readObjects() {
        const std::size_t n = count("objects");
        // Sized in one go, before any object is read: readObject and placement hold pointers and
        // references into this vector, and cousinOf works out a parent's index from its address.
        scene_.objects.resize(n);
        for (std::size_t i = 0; i < n; ++i) readObject(static_cast<int>(i));
        // The second pass names its objects itself; left set, object_ would add the path of the
        // last object read to each message.
        object_ = -1;
        for (std::size_t i = 0; i < n; ++i) checkReferences(static_cast<int>(i));
    }

    // Reads one object whose parent, if it has one, was read before it, so the parent's path,
    // place and earlier children are known. The steps follow the order of the bytes and cannot be
    // swapped.
    void readObject(int index) {
        Desc::ObjectDesc& object = scene_.objects[static_cast<std::size_t>(index)];
        const std::uint64_t back = varint();
        if (back > static_cast<std::uint64_t>(index))
            fail("the object " + std::to_string(index) + " names a parent " + std::to_string(back) +
                 " objects before it, before the first");
        // For object 10, a back of 3 gives the parent 7, a back of 10 the parent 0, and a back of
        // 0 makes it a root.
        object.parent = back == 0 ? -1 : index - static_cast<int>(back);
        Desc::ObjectDesc* parent =
            object.parent < 0 ? nullptr : &scene_.objects[static_cast<std::size_t>(object.parent)];
        const std::size_t shared = varint();
        if (shared > (parent ? parent->place.size() : 0))
            fail("the object " + std::to_string(index) +
                 "'s place shares more than its parent's place holds");
        // Only the end of a place is written. With 4 shared, the first 4 bytes of the parent's
        // place are kept and the text is put after them; a root shares nothing.
        object.place = (parent ? parent->place.substr(0, shared) : std::string()) + text();
        // The bits from the lowest: active, screen space, has a portrait placement, landscape
        // stretched, portrait stretched, name counted on from the sibling before.
        const std::uint8_t flags = byte();
        if (flags & ~0x3f)
            fail("the object " + std::to_string(index) + "'s flags hold bits this version does not know");
        const bool counted = flags & 32;
        if (counted && (!parent || parent->children.empty()))
            fail("the object " + std::to_string(index) +
                 " takes its name from a sibling before it, and has none");
        // nextName gives an empty string for a sibling's name without a number, or with one such
        // as "07"; the check below then refuses the object.
        object.name = counted
                          ? nextName(scene_.objects[static_cast<std::size_t>(parent->children.back())].name)
                          : text();
        // A slash would make the path ambiguous, since paths join names with one.
        if (object.name.empty() || object.name.find('/') != std::string::npos)
            fail("the object " + std::to_string(index) + " has no name a path can hold: \"" + object.name +
                 "\"");
        object.path = parent ? parent->path + "/" + object.name : object.name;
        // Comes after the name, which needs the previous sibling at the back of children, and
        // before the placements, which count this object as the last child.
        if (parent) parent->children.push_back(index);
        object_ = index;
        object.active = flags & 1;
        object.space = flags & 2 ? Space::Screen : Space::World;
        // Only the first object's call changes the size; it must come before references into
        // codes_ are taken. New entries are all 0, so the portrait codes of an object without a
        // portrait placement stay 0.
        codes_.resize(scene_.objects.size());
        const Placement own =
            placement(parent, false, Placement{}, flags & 8, codes_[static_cast<std::size_t>(index)]);
        object.position = own.position;
        object.size = own.size;
        object.stretch = own.stretch;
        // Read after the landscape placement because that is its base: the code placesBack copies
        // the landscape's part.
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
        // The parent's index is found from its address in scene_.objects. A parent that is the
        // first child has no sibling before it, and the read fails.
        const auto self =
            std::find(uncles.begin(), uncles.end(), static_cast<int>(parent - scene_.objects.data()));
        if (self == uncles.begin() || self == uncles.end())
            fail("a placement takes a part of a cousin it has not");
        const auto& uncle = scene_.objects[static_cast<std::size_t>(*(self - 1))];
        // For an object that is its parent's third child, place is 2, so the uncle must have at
        // least three children.
        if (uncle.children.size() <= place) fail("a placement takes a part of a cousin it has not");
        return scene_.objects[static_cast<std::size_t>(uncle.children[place])];
    }

    // The object being read is its parent's last child already.
    Placement placement(const Desc::ObjectDesc* parent, bool portrait, const Placement& base, bool stretched,
                        Codes& codes) {
        // The bytes hold one set of bits, then the codes that are not inherited, then the numbers
        // for parts of code 0, then the stretch. Landscape uses codes 0 to 4 of the object's array
        // and portrait 5 to 9.
        const int first = portrait ? placementParts : 0;
        const std::size_t siblings = parent ? parent->children.size() - 1 : 0;
        const Codes none{};
        const Codes& previous =
            siblings > 0 ? codes_[static_cast<std::size_t>(parent->children[siblings - 1])] : none;
        const std::uint8_t same = byte();
        if (same & ~0x1f) fail("a placement's bits hold more than its five parts");
        for (int part = 0; part < placementParts; ++part) {
            const auto at = static_cast<std::size_t>(first + part);
            // With same equal to 3, bits 0 and 1 are set: the codes of position x and y are the
            // previous sibling's, and three bytes follow for z and the two sizes. The code is
            // inherited, not the number, so an inherited 1 means this object's own previous
            // sibling.
            codes[at] = same & (1 << part) ? previous[at] : byte();
        }
        Placement p;
        for (int part = 0; part < placementParts; ++part) {
            const std::size_t code = codes[static_cast<std::size_t>(first + part)];
            // The number itself follows. A first child or a root that inherits a code gets 0 from
            // none, and so ends here as well.
            if (code == 0) {
                partOf(p, part) = fixed<float>();
            } else if (code == placesBack) {
                // For portrait the base is the object's own landscape placement; for landscape it
                // is a default Placement.
                partOf(p, part) = partOf(base, part);
            } else if (code == sameAsCousin) {
                const Desc::ObjectDesc& cousin = cousinOf(parent, siblings);
                if (portrait && !cousin.portrait)
                    fail("a placement takes a portrait part of a cousin that has none");
                partOf(p, part) =
                    partOf(portrait ? *cousin.portrait : Placement{cousin.position, cousin.size, {}}, part);
            } else {
                // Also covers a root: without a parent siblings is 0, so any code that reaches
                // this branch fails before parent is used.
                if (code > siblings)
                    fail("a placement takes a part of the sibling " + std::to_string(code) +
                         " before it, of " + std::to_string(siblings));
                // With 3 siblings before this object, code 1 means children[2], the nearest, and
                // code 3 means children[0].
                const auto& sibling =
                    scene_.objects[static_cast<std::size_t>(parent->children[siblings - code])];
                if (portrait && !sibling.portrait)
                    fail("a placement takes a portrait part of a sibling that has none");
                // Landscape parts lie in the object itself, so they are gathered into a temporary
                // Placement for partOf. Its stretch is left empty because stretch is not one of
                // the five parts and is never taken from a sibling.
                partOf(p, part) = partOf(
                    portrait ? *sibling.portrait : Placement{sibling.position, sibling.size, {}}, part);
            }
        }
        // Four numbers, read from left to right as the braces guarantee.
        if (stretched) p.stretch = {{fixed<float>(), fixed<float>()}, {fixed<float>(), fixed<float>()}};
        return p;
    }

    // A block of components new here, or one met before, read again from where
    // it lies with this object's references.
    void readComponents(std::vector<Desc::ComponentDesc>& components, int index) {
        // A number equal to the count of blocks met so far announces a new block, whose bytes
        // follow here. With 5 blocks known, 0 to 4 go back to an old one, 5 is new and 6 is
        // refused.
        const std::uint64_t block = varint();
        if (block > blocks_.size())
            fail("it names the block of components " + std::to_string(block) + " of " +
                 std::to_string(blocks_.size()) + " read so far");
        // Set before any component is read, since objectRef counts from it. A reference of one
        // object onward thus means object 6 when the block is read for object 5, and object 10
        // when it is read for object 9.
        owner_ = index;
        const bool fresh = block == blocks_.size();
        const std::size_t resume = at_;
        // Marked just past the block's number, so that a later reading starts at its count of
        // components.
        if (fresh) blocks_.push_back(at_);
        at_ = blocks_[block];
        components.resize(count("components"));
        for (auto& component : components) readComponent(component);
        if (fresh) return;
        // A block read again costs what it holds: a file made to read one
        // block for every object would take memory past all measure.
        readAgain_ += at_ - blocks_[block];
        // A file of 100,000 bytes may have 1,600,000 + 1,048,576 = 2,648,576 bytes of blocks read
        // again. The sum runs over all objects, and first readings do not count.
        if (readAgain_ > 16 * bytes_.size() + (1u << 20))
            fail("its blocks of components are read again for more than 16 times the file's size");
        // Back to just past the block's number, where the next object begins.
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
        // Sound is taken as the highest kind: one added after it in the enum would be refused
        // until this bound is moved.
        if (kind > static_cast<std::uint8_t>(FieldKind::Sound))
            fail("the field " + field.field + " is of an unknown kind " + std::to_string(kind));
        field.kind = static_cast<FieldKind>(kind);
        switch (field.kind) {
        case FieldKind::Int: {
            const std::int64_t value = signedNumber();
            // Compared while still 64 bits wide, because narrowing first could turn a number too
            // large into one that looks valid.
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
            // An entry of -1 stands for no object and keeps its position in the array.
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
        // The object comes first in the bytes, so the two reads stay separate statements. A
        // component of -1 passes here; whether it is allowed is decided by checkReferences and
        // checkField.
        const int object = objectRef();
        const auto component = signedNumber();
        if (component < -1 || component > INT32_MAX) fail("a component reference past any component");
        return {object, static_cast<int>(component)};
    }

    // An object by its distance from the one that refers to it; -1 for none.
    int objectRef() {
        // 0 is kept for no object, so the zigzagged distance is stored one higher: 1 means the
        // owner itself, 2 the object before it, 3 the object after it.
        const std::uint64_t n = varint();
        if (n == 0) return -1;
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
            // Unlike a field, a click binding may not be empty: a target of -1 and -1 is refused
            // too.
            for (const auto& binding : component.onClick)
                if (!isComponent(binding.target))
                    fail(where + " binds a click to a component that is not there");
        }
    }

    void checkField(const Desc::FieldSetting& field, const std::string& where) const {
        // A field of a single reference must hold exactly one entry, even if that entry is -1 for
        // none; the array kinds may hold any number. Only one of the two lists is filled for a
        // kind, so their sum is that list's size.
        const bool one = field.kind == FieldKind::Object || field.kind == FieldKind::Component;
        if (one && field.objects.size() + field.components.size() != 1)
            fail(where + " holds " + std::to_string(field.objects.size() + field.components.size()) +
                 " references instead of one");
        for (const int object : field.objects)
            if (object < -1 || object >= static_cast<int>(scene_.objects.size()))
                fail(where + " names the object " + std::to_string(object) + " of " +
                     std::to_string(scene_.objects.size()));
        // Both halves -1 is an empty reference and is accepted. One half alone, such as object 3
        // with component -1, is refused.
        for (const auto& t : field.components)
            if (!(t.object == -1 && t.component == -1) && !isComponent(t))
                fail(where + " names a component that is not there");
    }

    // The object's index is checked before it is used to look up that object's components. It
    // relies on every object's components having been read.
    bool isComponent(const Desc::ComponentTarget& t) const {
        if (t.object < 0 || t.object >= static_cast<int>(scene_.objects.size()) || t.component < 0)
            return false;
        return t.component <
               static_cast<int>(scene_.objects[static_cast<std::size_t>(t.object)].components.size());
    }

    PictureRef picture() {
        // -1 stands for no picture and gives a null reference; callers that need a picture test
        // for it.
        const std::int64_t index = signedNumber();
        if (index == -1) return nullptr;
        if (index < 0 || index >= static_cast<std::int64_t>(pictures_.size()))
            fail("the picture " + std::to_string(index) + " of " + std::to_string(pictures_.size()));
        return pictures_[static_cast<std::size_t>(index)];
    }

    // The reference stays good while the reader lives and texts_ is unchanged; callers that keep
    // the text copy it.
    const std::string& text() {
        const std::uint64_t index = varint();
        if (index >= texts_.size())
            fail("the text " + std::to_string(index) + " of " + std::to_string(texts_.size()));
        return texts_[index];
    }

    std::string inlineText() {
        const std::uint64_t size = varint();
        // Compared with the bytes left instead of adding size to at_, since a huge size could make
        // that sum wrap round.
        if (size > bytes_.size() - at_)
            fail("a text of " + std::to_string(size) + " bytes runs past the end");
        std::string out(bytes_.substr(at_, size));
        at_ += size;
        return out;
    }

    // A count of things each at least a byte long: never more than the bytes left.
    std::size_t count(const char* what) {
        const std::uint64_t n = varint();
        // Callers size their vectors by this number, so it is checked before they allocate: a file
        // with 50 bytes left cannot ask for 51 elements.
        if (n > bytes_.size() - at_)
            fail(std::to_string(n) + " " + what + " cannot fit in the " +
                 std::to_string(bytes_.size() - at_) + " bytes left");
        return n;
    }

    int smallCount(const std::string& what) {
        const std::uint64_t n = varint();
        // The limit also keeps the number within an int for the cast below.
        if (n > 1'000'000) fail(what + " is " + std::to_string(n) + ", past any scene's");
        return static_cast<int>(n);
    }

    bool flag(const std::string& what) {
        const std::uint8_t b = byte();
        // Other values are refused, not taken as true, so that a cursor out of step with the
        // layout shows early.
        if (b > 1) fail(what + " is neither true nor false (" + std::to_string(b) + ")");
        return b == 1;
    }

    std::uint8_t byte() {
        if (at_ >= bytes_.size()) fail("the file ends early");
        return static_cast<std::uint8_t>(bytes_[at_++]);
    }

    std::uint64_t varint() {
        std::uint64_t value = 0;
        // Each byte gives 7 bits, the lowest first, and its high bit says that another follows.
        // The bytes 0xAC 0x02 give 44 + (2 << 7) = 300. Ten bytes are the most that are read.
        for (int shift = 0; shift < 64; shift += 7) {
            const std::uint8_t b = byte();
            value |= std::uint64_t{b & 0x7fu} << shift;
            if (!(b & 0x80)) return value;
        }
        fail("a number runs past 64 bits");
    }

    std::int64_t signedNumber() {
        // Zigzag puts the sign in the lowest bit: 0, 1, 2, 3 and 4 become 0, -1, 1, -2 and 2, so
        // small negative numbers stay short.
        const std::uint64_t n = varint();
        return static_cast<std::int64_t>(n >> 1) ^ -static_cast<std::int64_t>(n & 1);
    }

    template <class T> T fixed() {
        if (bytes_.size() - at_ < sizeof(T)) fail("the file ends early");
        char raw[sizeof(T)];
        // Copied out because the bytes at at_ need not be aligned for a T.
        std::memcpy(raw, bytes_.data() + at_, sizeof(T));
        // The form is little-endian, so on a big-endian machine the bytes are turned round before
        // they are taken as a T.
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
    // Never goes past bytes_.size(): byte, inlineText and fixed check before they advance it. The
    // subtractions bytes_.size() - at_ depend on that, as they would wrap otherwise.
    std::size_t at_ = 0;
    int object_ = -1;                 // the object being read, for messages
    int owner_ = -1;                  // the object whose components are read: references are from it
    std::vector<std::size_t> blocks_; // where each block of components lies
    std::size_t readAgain_ = 0;       // the bytes of blocks read again so far
    std::vector<Codes> codes_;        // each object's placements' codes, as the next sibling takes them
    std::vector<std::string> texts_;
    std::vector<PictureRef> pictures_;
    Desc scene_;
};

} // namespace

SceneDescription readPreparedScene(std::string_view bytes, const fs::path& file, const fs::path& sceneFile,
                                   const SceneContext& context) {
    return Reader(bytes, file, sceneFile, context).run();
}

bool preparedSceneServes(const SceneContext& context) {
    // The photos' folder is asked about only when the context has both photos and a log; without
    // either the answer is true at once.
    return !context.photos || !context.log || context.photos->holdsNone(context.photosFolder);
}

std::optional<SceneDescription> readPreparedSceneFile(const fs::path& preparedFile, const fs::path& sceneFile,
                                                      const SceneContext& context) {
    // Without a log the reason is dropped, and the caller sees only the empty result.
    const auto note = [&](const std::string& why) {
        if (context.log)
            context.log->write("scene: " + why + "; the scene is read from " + sceneFile.string());
    };
    // Asked before the prepared file is opened, so a scene with photos costs no reading of it.
    if (!preparedSceneServes(context)) {
        if (context.log)
            context.log->debug(
                "scene: the family's photos are read with the scene, which the prepared scene " +
                preparedFile.string() + " holds without them");
        return std::nullopt;
    }
    const auto bytes = fileBytes(preparedFile);
    if (!bytes) {
        note("the prepared scene " + preparedFile.string() + " cannot be read");
        return std::nullopt;
    }
    try {
        // inlineText copies each text out of the bytes, so the scene does not depend on them once
        // this function returns.
        SceneDescription scene = readPreparedScene(*bytes, preparedFile, sceneFile, context);
        if (context.log) context.log->debug("scene: read from its prepared form " + preparedFile.string());
        return scene;
    } catch (const PreparedSceneError& e) {
        // Only a refusal by the reader becomes an empty result here; other exceptions, such as one
        // for want of memory, go on to the caller.
        note(std::string("the prepared scene is not used: ") + e.what());
        return std::nullopt;
    }
}

} // namespace pap
