/*
 * Packs pictures onto atlas pages in rows and draws each page once its contents are known. Adding
 * only fixes a cell's position and queues a copy of the pixels; finishing sizes the open page and
 * copies the queue into it. Opening a page finishes the one before, so the last needs its own
 * finish call.
 */
#include "frontend/web/atlas/PictureAtlas.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace pap {

void PictureAtlas::startPage(const std::string& name) {
    // Must come before the new page is pushed, because finish draws the queue into the last page
    // of the list.
    finish();
    pages_.push_back({name, {}});
    shelfX_ = shelfY_ = shelfHeight_ = 0;
}

bool PictureAtlas::contains(const std::string& key) const {
    return std::any_of(cells_.begin(), cells_.end(), [&](const Cell& c) { return c.key == key; });
}

void PictureAtlas::add(const std::string& key, const RgbaImage& image) {
    if (pages_.empty()) throw std::logic_error("PictureAtlas::add before startPage");
    if (contains(key) || image.empty()) return;
    if (image.width > pageWidth) throw std::runtime_error("picture " + key + " is wider than an atlas page");
    Cell cell{key, static_cast<int>(pages_.size()) - 1};
    place(cell, image);
    cells_.push_back(cell);
    pending_.push_back(image);
}

void PictureAtlas::place(Cell& cell, const RgbaImage& image) {
    // With widths 1000, 1000 and 100, the first two start at 0 and 1002; the third would end at
    // 2104, past 2048, so it opens a new shelf.
    if (shelfX_ + image.width > pageWidth) {
        shelfY_ += shelfHeight_ + gap;
        shelfX_ = shelfHeight_ = 0;
    }
    cell.x = shelfX_;
    cell.y = shelfY_;
    cell.width = image.width;
    cell.height = image.height;
    shelfX_ += image.width + gap;
    shelfHeight_ = std::max(shelfHeight_, image.height);
}

void PictureAtlas::finish() {
    if (pages_.empty() || pending_.empty()) return;
    const int page = static_cast<int>(pages_.size()) - 1;
    // The queue matches the newest cells one to one, in the same order.
    const auto first = cells_.end() - static_cast<std::ptrdiff_t>(pending_.size());
    int width = 0, height = 0;
    for (auto c = first; c != cells_.end(); ++c) {
        width = std::max(width, c->x + c->width);
        height = std::max(height, c->y + c->height);
    }
    RgbaImage& out = pages_[page].image;
    out.width = width;
    out.height = height;
    out.pixels.assign(static_cast<std::size_t>(width) * height * 4, 0);
    for (std::size_t i = 0; i < pending_.size(); ++i) {
        const Cell& c = *(first + static_cast<std::ptrdiff_t>(i));
        for (int row = 0; row < c.height; ++row)
            std::memcpy(out.at(c.x, c.y + row), pending_[i].at(0, row),
                        static_cast<std::size_t>(c.width) * 4);
    }
    pending_.clear();
}

} // namespace pap
