#pragma once

#include "media/RgbaImage.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace pap {

class Log;

// One of the family's photos, ready for a card: the file's name without its
// extension ("Grandma.jpg" gives "Grandma") and its upright centred square.
struct Photo {
    std::string name;
    std::filesystem::path file;
    std::shared_ptr<const RgbaImage> square;

    // The photo of a file, named after it without the extension.
    static Photo ofFile(std::filesystem::path file, RgbaImage square) {
        std::string name = file.stem().string();
        return {std::move(name), std::move(file), std::make_shared<const RgbaImage>(std::move(square))};
    }
};

// The family's own photos, read from a folder once, when the scene is read.
class PhotoLibrary {
public:
    // The side of the square each photo is scaled to when it is read: enough for
    // the gallery's large view, little enough to keep a few hundred in memory.
    static constexpr int squareSide = 384;

    virtual ~PhotoLibrary() = default;

    // The photos of folder, by file name, at most limit of them (0: all). A file
    // that cannot be shown (unreadable, not a JPEG or PNG, too large) is left out
    // with one line on log naming it; nothing here throws for a photo. A missing
    // folder holds no photos.
    virtual std::vector<Photo> load(const std::filesystem::path& folder, std::size_t limit,
                                    Log& log) const = 0;
    // Whether load() decodes files and so takes long enough that the game
    // reads the photos on a thread while its menu is shown, rather than before.
    // load() must then be safe to call on another thread.
    virtual bool readsOnAThread() const { return false; }
    // Whether folder plainly holds no photo (it is missing, or holds no file
    // load() would look at), told at once without reading any.
    virtual bool holdsNone(const std::filesystem::path& folder) const {
        (void)folder;
        return false;
    }
};

// Where the grown-ups choose the family's photos inside the game, with the
// platform's own picker (the browser's file picker), rather than in a folder.
// The photos chosen come later, when the platform has read them.
class PhotoPicker {
public:
    virtual ~PhotoPicker() = default;
    // Opens the picker; the photos chosen join those kept.
    virtual void pick() = 0;
    // Asks to forget every photo kept.
    virtual void clear() = 0;
};

} // namespace pap
