/*
 * Turns a checked scene description into one compact string of bytes: a head with fingerprints and
 * source file names, a table of texts, then a body. The body is made first, because writing it
 * fills the text table, and the three parts are joined afterwards. Pictures, colours and component
 * blocks are likewise numbered when first met, and later uses give the number. Objects go out
 * parents first, described as far as possible by what they share with their parent, earlier
 * siblings or a cousin. A scene that cannot be kept in this form ends in an exception, with no
 * partial result.
 */
#include "scene/PreparedSceneForm.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <unordered_map>

namespace pap {

namespace fs = std::filesystem;

namespace {

using namespace prepared;

// Writes a checked scene in the prepared form: texts once in a table, what rows repeat once.
class Writer {
public:
    Writer(const Desc& scene, const SceneContext& context) : scene_(scene), context_(context) {}

    // Meant to be called once on a Writer, since the body and the tables keep growing. The file
    // names are checked before anything is written, so a category outside the folder fails early.
    std::string run() {
        const fs::path folder = folderOf(scene_.file);
        std::vector<fs::path> files{scene_.file.filename()};
        for (const Category& category : scene_.categories) files.push_back(inside(folder, category.file));
        writeBody();
        // texts() must come after writeBody(), which is what collects the texts and hands out
        // their numbers.
        return head(folder, files) + texts() + body_;
    }

private:
    [[noreturn]] void fail(const std::string& problem) const {
        throw PreparedSceneError("cannot prepare " + scene_.file.string() + ": " + problem);
    }

    // Gives a file's path relative to the folder, or fails. lexically_relative compares the paths
    // as written and does not look at the disk, so both must be in the same form: both as given,
    // or both with links resolved.
    fs::path inside(const fs::path& folder, const fs::path& file) const {
        const fs::path relative = file.lexically_relative(folder);
        if (!staysInside(relative))
            fail(file.string() + " lies outside the scene's folder " + folder.string());
        return relative;
    }

    // The fixed-size values come first and the file list after them. The list is gathered in its
    // own string because the sources' fingerprint, which stands before it, is known only once
    // every file has been read.
    std::string head(const fs::path& folder, const std::vector<fs::path>& files) const {
        Fingerprint sources;
        std::string out(magic);
        putFixed(out, preparedSceneVersion);
        putFixed(out, classesFingerprint(context_));
        std::string listed;
        putVarint(listed, files.size());
        for (const fs::path& file : files) {
            const std::string name = file.generic_string();
            const auto bytes = fileBytes(folder / file);
            if (!bytes) fail("cannot read " + (folder / file).string());
            // The name goes into the fingerprint along with the bytes, so renaming a file changes
            // it as much as editing one. The order counts too: the scene's own file, then the
            // categories' in the scene's order.
            sources.add(name);
            sources.add(*bytes);
            putVarint(listed, name.size());
            listed += name;
        }
        putFixed(out, sources.value());
        return out + listed;
    }

    // Each text is its length and then its bytes, so a text may hold any byte, zero included. A
    // text's number in the body is its position here.
    std::string texts() const {
        std::string out;
        putVarint(out, texts_.size());
        for (const std::string* text : texts_) {
            putVarint(out, text->size());
            out += *text;
        }
        return out;
    }

    void writeBody() {
        // Pictures have to be numbered before anything refers to them, and colours before the
        // pictures, because writePicture looks up its background's number.
        collectPictures();
        writeColours();
        putVarint(body_, pictures_.size());
        for (const PictureRef& picture : pictures_) writePicture(*picture);
        putVarint(body_, scene_.categories.size());
        for (const Category& category : scene_.categories) writeCategory(category);
        // The icons are written like a category but stand outside the count above, so whoever
        // reads the body must expect one more category than the count says.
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
        // emplace does nothing for a picture already known, so only a new one is appended; its
        // number is the list's length before that, which is its index. Null pictures are skipped
        // here and written as -1 by pictureRef.
        const auto add = [&](const PictureRef& picture) {
            if (picture && pictureIndex_.emplace(picture.get(), pictures_.size()).second)
                pictures_.push_back(picture);
        };
        for (const Category* category : allCategories()) {
            add(category->cardBack);
            for (const PictureRef& picture : category->pictures) add(picture);
        }
        for (const auto& object : scene_.objects)
            for (const auto& component : object.components)
                for (const auto& field : component.fields) {
                    // A field can hold a picture in its scalar or in its list. Both are collected
                    // whatever the field's kind, so the lookup in pictureRef finds every picture
                    // that writeField passes to it.
                    if (const auto* picture = std::get_if<PictureRef>(&field.scalar)) add(*picture);
                    for (const PictureRef& picture : field.pictures) add(picture);
                }
    }

    // The pictures' backgrounds, each once: most cards share a few.
    void writeColours() {
        std::vector<Color> colours;
        for (const PictureRef& picture : pictures_)
            if (colourIndex_.emplace(colourKey(picture->look().background), colours.size()).second)
                colours.push_back(picture->look().background);
        putVarint(body_, colours.size());
        for (const Color& c : colours)
            for (const float part : {c.r, c.g, c.b, c.a}) putFixed(body_, part);
    }

    // The key is the colour's exact bytes, so two colours share an entry only if all four parts
    // match bit for bit.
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
        if (look.photo)
            fail("the picture \"" + picture.name() + "\" is a photo; a prepared scene holds none");
        text(picture.name());
        text(look.emoji);
        // The scene's reader gives an image's file with every link resolved.
        text(look.imageFile.empty()
                 ? std::string()
                 : inside(fs::weakly_canonical(folderOf(scene_.file)), look.imageFile).generic_string());
        putVarint(body_, colourIndex_.at(colourKey(look.background)));
    }

    // Writes the picture's index, or -1 for none. With the zigzag coding none becomes 1, index 0
    // becomes 0 and index 3 becomes 6.
    void pictureRef(const PictureRef& picture) {
        putSigned(body_, picture ? static_cast<std::int64_t>(pictureIndex_.at(picture.get())) : -1);
    }

    void writeCategory(const Category& category) {
        text(category.id);
        text(category.file.empty() ? std::string()
                                   : inside(folderOf(scene_.file), category.file).generic_string());
        text(category.name);
        pictureRef(category.cardBack);
        putVarint(body_, category.pictures.size());
        for (const PictureRef& picture : category.pictures) pictureRef(picture);
        putVarint(body_, static_cast<std::uint64_t>(category.dealtAtLeast));
    }

    // Writes one object: distance to the parent, place, flags, name if needed, placements,
    // components. The flags come before all the parts that may be left out, because they tell
    // which of those follow.
    void writeObject(std::size_t index) {
        const Desc::ObjectDesc& object = scene_.objects[index];
        // Must run before the subtraction below: it makes sure that the parent's index is lower,
        // so the distance is at least 1 and 0 is free to mean a root. Object 7 under object 5
        // writes 2.
        checkTree(index);
        putVarint(body_, object.parent < 0 ? 0 : index - static_cast<std::size_t>(object.parent));
        const std::string& parentPlace =
            object.parent < 0 ? std::string() : scene_.objects[static_cast<std::size_t>(object.parent)].place;
        // A place usually begins with its parent's, so only the length of the common start and the
        // rest are kept. With a parent at "a/b" and an object at "a/bc/d", that is 3 and "c/d".
        std::size_t shared = 0;
        while (shared < parentPlace.size() && shared < object.place.size() &&
               parentPlace[shared] == object.place[shared])
            ++shared;
        putVarint(body_, shared);
        text(object.place.substr(shared));
        const bool stretched = object.stretch != Stretch{};
        const bool portraitStretched = object.portrait && object.portrait->stretch != Stretch{};
        const std::vector<const Desc::ObjectDesc*> before = siblingsBefore(index);
        // When nextName makes this object's name from the nearest earlier sibling's, a flag
        // replaces the text. Roots have no siblings here, so their names are always written.
        const bool counted = !before.empty() && object.name == nextName(before.front()->name);
        // One bit for each yes or no: an active screen object with a portrait placement and
        // nothing else is 1 + 2 + 4 = 7.
        body_ += static_cast<char>((object.active ? 1 : 0) | (object.space == Space::Screen ? 2 : 0) |
                                   (object.portrait ? 4 : 0) | (stretched ? 8 : 0) |
                                   (portraitStretched ? 16 : 0) | (counted ? 32 : 0));
        if (!counted) text(object.name);
        const Placement own{object.position, object.size, object.stretch};
        // Takes its full size at the first object and stays there, so the pointer to the sibling's
        // codes and the reference to this object's own remain valid during the calls below.
        codes_.resize(scene_.objects.size());
        const Codes* previous = before.empty() ? nullptr : &codes_[indexOf(*before.front())];
        // The landscape placement is compared with a default Placement as its base, the portrait
        // one with the landscape. Both share the same siblings and the same Codes, in separate
        // halves.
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
        if (parent < 0) return before;
        const auto& siblings = scene_.objects[static_cast<std::size_t>(parent)].children;
        for (auto at = std::find(siblings.begin(), siblings.end(), static_cast<int>(index));
             at != siblings.begin() && before.size() < mostSiblingsBack;)
            before.push_back(&scene_.objects[static_cast<std::size_t>(*--at)]);
        return before;
    }

    // An object's components are written once for every object that has the
    // same ones: the cards of a board, the cells of a grid. References inside
    // are from the object itself, so that such objects share them.
    void writeComponents(std::size_t index) {
        // The components are written into an emptied body_ and then swapped out, so the usual
        // writing methods can be used unchanged to make a separate block.
        std::string block;
        std::swap(block, body_);
        // objectRef measures from here, so it must be set before any component is written. Equal
        // blocks also rely on texts and pictures having one number throughout the scene.
        owner_ = static_cast<int>(index);
        putVarint(body_, scene_.objects[index].components.size());
        for (const auto& component : scene_.objects[index].components) writeComponent(component);
        std::swap(block, body_);
        // A new block gets the count of blocks before it as its number. So after blocks 0 and 1,
        // the number 2 announces that the bytes follow, while 0 or 1 repeats an earlier block.
        const auto [it, fresh] = blocks_.emplace(std::move(block), blocks_.size());
        putVarint(body_, it->second);
        if (fresh) body_ += it->first;
    }

    // The object at the same place among the children of the parent's previous
    // sibling: the same card of the board before, laid out alike.
    const Desc::ObjectDesc* cousinOf(std::size_t place, std::size_t index) const {
        const int parent = scene_.objects[index].parent;
        if (parent < 0) return nullptr;
        // A root parent has no siblings listed, so the children of roots have no cousin.
        const std::vector<const Desc::ObjectDesc*> uncles = siblingsBefore(static_cast<std::size_t>(parent));
        if (uncles.empty() || uncles.front()->children.size() <= place) return nullptr;
        return &scene_.objects[static_cast<std::size_t>(uncles.front()->children[place])];
    }

    // Works only for a reference into scene_.objects itself, not for a copy, since it is the
    // distance from the vector's start.
    std::size_t indexOf(const Desc::ObjectDesc& object) const {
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
        // Both placements' codes lie in one Codes: the landscape's from 0, the portrait's from
        // placementParts on.
        const int first = portrait ? placementParts : 0;
        const Desc::ObjectDesc* cousin = cousinOf(before.size(), index);
        // Tells whether a code would give back this part of the placement. Values are compared
        // through bitsOf instead of with ==, which would take 0 and -0 for the same number.
        const auto fits = [&](std::size_t code, int part) {
            const float value = partOf(p, part);
            if (code == placesBack) return bitsOf(value) == bitsOf(partOf(base, part));
            if (code == sameAsCousin) {
                if (!cousin || (portrait && !cousin->portrait)) return false;
                const Placement theirs =
                    portrait ? *cousin->portrait : Placement{cousin->position, cousin->size, {}};
                return bitsOf(value) == bitsOf(partOf(theirs, part));
            }
            // 0 stands for a written value and so never fits, and a code beyond the list would
            // point before the first sibling looked at.
            if (code == 0 || code > before.size()) return false;
            const Desc::ObjectDesc& sibling = *before[code - 1];
            if (portrait && !sibling.portrait) return false;
            const Placement theirs =
                portrait ? *sibling.portrait : Placement{sibling.position, sibling.size, {}};
            return bitsOf(value) == bitsOf(partOf(theirs, part));
        };
        // The previous sibling's code is tried first because repeating it costs no code byte. Then
        // come the base, the cousin and the siblings from the nearest on. In a row of equal
        // heights with no match in base or cousin, the first card writes its height, the second
        // takes code 1 and writes that byte, and the third finds code 1 again and just sets its
        // bit.
        std::uint8_t same = 0;
        for (int part = 0; part < placementParts; ++part) {
            const std::uint8_t was = previous ? (*previous)[static_cast<std::size_t>(first + part)] : 0;
            std::size_t code = fits(was, part) ? was : 0;
            if (code == 0 && fits(placesBack, part)) code = placesBack;
            if (code == 0 && fits(sameAsCousin, part)) code = sameAsCousin;
            for (std::size_t k = 1; k <= before.size() && code == 0; ++k)
                if (fits(k, part)) code = k;
            codes[static_cast<std::size_t>(first + part)] = static_cast<std::uint8_t>(code);
            // The bit is also set when both codes are 0. That says only that the code is
            // unchanged; the value itself still follows below. A first child counts as following a
            // sibling with all codes 0.
            if (code == was) same |= static_cast<std::uint8_t>(1 << part);
        }
        body_ += static_cast<char>(same);
        for (int part = 0; part < placementParts; ++part)
            if (!(same & (1 << part)))
                body_ += static_cast<char>(codes[static_cast<std::size_t>(first + part)]);
        // The values come after all the codes, because the codes decide which parts have one.
        for (int part = 0; part < placementParts; ++part)
            if (codes[static_cast<std::size_t>(first + part)] == 0) putFixed(body_, partOf(p, part));
        // These four floats have no codes. Their presence is told by the object's flags, which
        // were made from the same test.
        if (!stretched) return;
        for (const float part : {p.stretch.move.x, p.stretch.move.y, p.stretch.grow.x, p.stretch.grow.y})
            putFixed(body_, part);
    }

    // The children of each object are read back from the parents, in tree order:
    // a description that is not laid out so cannot be kept in this form.
    void checkTree(std::size_t index) {
        const Desc::ObjectDesc& object = scene_.objects[index];
        if (object.parent >= static_cast<int>(index) || object.parent < -1)
            fail("the object " + object.path + " comes before its parent");
        if (object.parent < 0) return;
        const auto& siblings = scene_.objects[static_cast<std::size_t>(object.parent)].children;
        // Counts the children of this parent met so far. As objects are written by rising index,
        // each must be the next one in the parent's list. With children {4, 9}, object 9 fails if
        // object 4 has not been written before it.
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
            target(binding.target);
            text(binding.method);
            text(binding.arg);
            putVarint(body_, static_cast<std::uint64_t>(binding.index));
        }
    }

    void target(const Desc::ComponentTarget& t) {
        objectRef(t.object);
        putSigned(body_, t.component);
    }

    // An object as its distance from the object that refers to it; 0 for none.
    void objectRef(int object) { putVarint(body_, object < 0 ? 0 : zigzag(object - owner_) + 1); }

    // The kind is written before the value, since it decides the value's form. Each case returns,
    // so the end of the method is reached only by a kind with no case. std::get throws if the
    // scalar does not hold the type its kind calls for.
    void writeField(const Desc::FieldSetting& field) {
        text(field.field);
        body_ += static_cast<char>(field.kind);
        switch (field.kind) {
        case FieldKind::Int:
            return putSigned(body_, std::get<int>(field.scalar));
        case FieldKind::Float:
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
        // A single object is written like an array, with its count first, so both kinds share one
        // form; the same goes for components below.
        case FieldKind::Object:
        case FieldKind::ObjectArray:
            putVarint(body_, field.objects.size());
            for (const int object : field.objects) objectRef(object);
            return;
        case FieldKind::Component:
        case FieldKind::ComponentArray:
            putVarint(body_, field.components.size());
            for (const auto& t : field.components) target(t);
            return;
        case FieldKind::PictureList:
            // The category may be negative, hence the signed form, and the picture list is written
            // in either case.
            putSigned(body_, field.category);
            putVarint(body_, field.pictures.size());
            for (const PictureRef& picture : field.pictures) pictureRef(picture);
            return;
        }
        fail("a field of an unknown kind: " + field.field);
    }

    // Writes a text's number, adding the text to the table the first time. The table keeps
    // pointers to the map's keys, which stay where they are when an unordered_map grows.
    void text(const std::string& value) {
        const auto [it, fresh] = textIndex_.emplace(value, texts_.size());
        if (fresh) texts_.push_back(&it->first);
        putVarint(body_, it->second);
    }

    template <class T> static void putFixed(std::string& out, T value) {
        char bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        // The bytes are always stored with the lowest first, so the result does not depend on the
        // machine's byte order.
        if constexpr (std::endian::native == std::endian::big) std::reverse(bytes, bytes + sizeof(T));
        out.append(bytes, sizeof(T));
    }
    // Seven bits a byte, lowest first, with the top bit set on all but the last. 300 becomes 0xAC
    // 0x02, and 0 still takes one byte.
    static void putVarint(std::string& out, std::uint64_t value) {
        for (; value >= 0x80; value >>= 7) out += static_cast<char>((value & 0x7f) | 0x80);
        out += static_cast<char>(value);
    }
    // Folds the sign into the lowest bit, so small negative numbers stay short: 0, -1, 1, -2
    // become 0, 1, 2, 3. Without it, -1 would take ten bytes as a varint.
    static std::uint64_t zigzag(std::int64_t value) {
        return (static_cast<std::uint64_t>(value) << 1) ^ static_cast<std::uint64_t>(value >> 63);
    }
    static void putSigned(std::string& out, std::int64_t value) { putVarint(out, zigzag(value)); }

    // References, not copies: the scene and the context must outlive the Writer.
    const Desc& scene_;
    const SceneContext& context_;
    std::string body_;
    std::unordered_map<std::string, std::size_t> textIndex_;
    std::vector<const std::string*> texts_;
    // Keyed by address, so two pictures that look alike but are separate objects keep separate
    // numbers.
    std::unordered_map<const Picture*, std::size_t> pictureIndex_;
    std::vector<PictureRef> pictures_;
    std::unordered_map<std::string, std::size_t> colourIndex_;
    std::unordered_map<int, std::size_t> childrenSeen_;
    std::unordered_map<std::string, std::size_t> blocks_; // components written, by their bytes
    std::vector<Codes> codes_;                            // each object's placements' codes
    int owner_ = -1;                                      // the object whose components are written
};

} // namespace

// Each call uses a fresh Writer, so numbers and tables never carry over from one scene to the
// next.
std::string writePreparedScene(const SceneDescription& scene, const SceneContext& context) {
    return Writer(scene, context).run();
}

} // namespace pap
