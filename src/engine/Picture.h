#pragma once

#include "media/RgbaImage.h"
#include "platform/Math.h"

#include <memory>
#include <string>
#include <vector>

namespace pap {

// What a picture looks like: an emoji sequence drawn from the colour emoji font,
// an image file inside the assets folder, or a photo of the family's own, whose
// pixels were read once with the scene. The background fills the card or button
// behind it (card backs are mostly background).
struct PictureLook {
    std::string emoji;
    std::string imageFile; // absolute path, already checked to lie inside the assets folder
    Color background{1, 1, 1, 1};
    std::shared_ptr<const RgbaImage> photo; // the photo's upright square
};

// A picture is compared by identity: two cards match when they hold the same object.
class Picture {
public:
    Picture(std::string name, PictureLook look) : name_(std::move(name)), look_(std::move(look)) {}

    const std::string& name() const { return name_; }
    const PictureLook& look() const { return look_; }

private:
    std::string name_;
    PictureLook look_;
};

using PictureRef = std::shared_ptr<const Picture>;

class PictureList;
using PictureListRef = std::shared_ptr<PictureList>;

// An ordered, growable list of pictures, shared by reference between a category,
// MainScript and the gallery. Ranges and positions past the end throw.
class PictureList {
public:
    PictureList() = default;
    explicit PictureList(std::vector<PictureRef> items) : items_(std::move(items)) {}

    static PictureListRef make(std::vector<PictureRef> items = {});

    int count() const { return static_cast<int>(items_.size()); }
    bool empty() const { return items_.empty(); }

    // Throws std::out_of_range naming the position and the length.
    const PictureRef& at(int index) const;

    void add(PictureRef picture) { items_.push_back(std::move(picture)); }
    // Appends every entry of other; other may be this very list.
    void addRange(const PictureList& other);
    // A new list of count entries from start; throws std::out_of_range when the
    // range runs past the end or start or count is negative.
    PictureListRef getRange(int start, int count) const;

    std::vector<PictureRef>& items() { return items_; }
    const std::vector<PictureRef>& items() const { return items_; }

private:
    std::vector<PictureRef> items_;
};

} // namespace pap
