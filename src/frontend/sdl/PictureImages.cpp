#include "frontend/sdl/PictureImages.h"

#include "engine/Picture.h"
#include "frontend/sdl/SdlHandles.h"
#include "platform/Log.h"
#include "platform/PictureSource.h"

#include <cstdio>

namespace pap {

std::string PictureImages::keyOf(const PictureLook& look) {
    if (!look.emoji.empty()) return "emoji:" + look.emoji;
    if (!look.imageFile.empty()) return "file:" + look.imageFile;
    if (look.photo) {
        // A photo's pixels live as long as the scene that read them, and no two share them.
        char address[2 + 2 * sizeof(void*) + 1];
        // The array has room for "0x", two digits for each byte of a pointer and the closing zero:
        // 19 characters with pointers of 8 bytes.
        std::snprintf(address, sizeof address, "%p", static_cast<const void*>(look.photo.get()));
        return std::string("photo:") + address;
    }
    return {};
}

const RgbaImage* PictureImages::imageOf(const PictureLook& look) {
    if (look.photo) return look.photo->empty() ? nullptr : look.photo.get(); // decoded when read
    const std::string key = keyOf(look);
    if (key.empty()) return nullptr;
    if (auto it = images_.find(key); it != images_.end()) {
        Entry& kept = it->second;
        if (kept.image) byAge_.splice(byAge_.begin(), byAge_, kept.age);
        return kept.image.get();
    }
    // An empty entry remembers a look that cannot be drawn, so it is reported once.
    Entry entry{decode(look), byAge_.end()};
    if (entry.image) {
        byAge_.push_front(key);
        entry.age = byAge_.begin();
        bytes_ += entry.image->pixels.size();
    }
    return images_.emplace(key, std::move(entry)).first->second.image.get();
}

void PictureImages::endFrame() {
    // The frame is drawn: its tiles are made, and no one holds these pixels now.
    while (bytes_ > budget_ && !byAge_.empty()) {
        const auto it = images_.find(byAge_.back());
        bytes_ -= it->second.image->pixels.size();
        images_.erase(it);
        byAge_.pop_back();
    }
}

std::unique_ptr<RgbaImage> PictureImages::decode(const PictureLook& look) {
    if (!look.emoji.empty()) {
        RgbaImage image = emoji_.render(look.emoji);
        if (image.empty()) {
            log_.write("picture \"" + look.emoji +
                       "\": the emoji font has no picture for it; only its background shows");
            return nullptr;
        }
        return std::make_unique<RgbaImage>(std::move(image));
    }
    std::string error;
    std::optional<RgbaImage> image = files_.loadRgba(look.imageFile, error);
    if (!image) {
        log_.write("picture file " + look.imageFile + " cannot be read: " + error +
                   "; only its background shows");
        return nullptr;
    }
    return std::make_unique<RgbaImage>(std::move(*image));
}

} // namespace pap
