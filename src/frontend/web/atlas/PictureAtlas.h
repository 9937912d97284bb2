#pragma once

#include "media/RgbaImage.h"

#include <filesystem>
#include <string>
#include <vector>

namespace pap {

// The pictures of the browser build, drawn at build time from the same font and
// files as the desktop's: one page (an image) per set of pictures, each picture
// at the font's own size, and an index that tells the page where each picture
// lies. The page's shelves are filled left to right, top to bottom.
class PictureAtlas {
public:
    struct Cell {
        std::string key; // the look's key, as PictureImages tells looks apart
        int page = 0;
        int x = 0, y = 0, width = 0, height = 0;
    };
    struct Page {
        std::string name; // the set's id ("animals", "icons"), the page's file name
        RgbaImage image;
    };

    // Starts a new page for the pictures added after it.
    void startPage(const std::string& name);
    // Adds a picture's pixels under its key; a key already there is kept as it was.
    void add(const std::string& key, const RgbaImage& image);
    // Ends the build: each page shrinks to what it holds.
    void finish();

    const std::vector<Cell>& cells() const { return cells_; }
    const std::vector<Page>& pages() const { return pages_; }
    bool contains(const std::string& key) const;

    static constexpr int pageWidth = 2048;
    static constexpr int gap = 2; // between pictures, so that smoothing never reaches a neighbour

private:
    void place(Cell& cell, const RgbaImage& image);

    std::vector<Cell> cells_;
    std::vector<Page> pages_;
    std::vector<RgbaImage> pending_; // the pictures of the page being filled, by cell
    int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
};

} // namespace pap
