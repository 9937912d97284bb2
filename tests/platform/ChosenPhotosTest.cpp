/*
 * Adds chosen photos in batches and checks which are kept, in what order, and what the log says
 * about the rest. A photo's name is its file name without the extension; names decide what
 * clashes, file names decide the order.
 */
#include "platform/ChosenPhotos.h"

#include "platform/Log.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace pap {
namespace {

Photo photo(const std::string& file) {
    // A new image for each photo, so its pointer tells photos of one name apart.
    return {std::filesystem::path(file).stem().string(), file, std::make_shared<const RgbaImage>()};
}

std::vector<std::string> filesOf(const std::vector<Photo>& photos) {
    std::vector<std::string> files;
    for (const Photo& p : photos) files.push_back(p.file.string());
    return files;
}

struct ChosenPhotosTest : ::testing::Test {
    ChosenPhotosTest() { log.setEchoToStderr(false); }
    long linesWith(const std::string& text) const {
        return std::count_if(log.lines().begin(), log.lines().end(),
                             [&](const std::string& l) { return l.find(text) != std::string::npos; });
    }
    Log log;
    ChosenPhotos photos;
};

TEST_F(ChosenPhotosTest, PhotosChosenLaterJoinByFileNameAndANameChosenAgainReplacesItsPhoto) {
    photos.add({photo("Grandma.jpg"), photo("Dog.png")}, log);
    // Dog sorts before Grandma, hence index 1. Holding the old image keeps its address in use, so
    // the new one cannot have the same.
    const auto oldGrandma = photos.all()[1].square;
    photos.add({photo("Cup.jpg"), photo("Grandma.png")}, log);
    EXPECT_EQ(filesOf(photos.all()), (std::vector<std::string>{"Cup.jpg", "Dog.png", "Grandma.png"}));
    EXPECT_NE(photos.all()[2].square, oldGrandma);
    EXPECT_EQ(log.lines().size(), 0u);
}

TEST_F(ChosenPhotosTest, OfTwoChosenTogetherUnderOneNameTheFirstByFileNameIsKept) {
    photos.add({photo("Grandma.png"), photo("Dog.png"), photo("Grandma.jpg")}, log);
    // The .jpg is kept though the .png came first in the list: j sorts before p.
    EXPECT_EQ(filesOf(photos.all()), (std::vector<std::string>{"Dog.png", "Grandma.jpg"}));
    EXPECT_EQ(linesWith("photo Grandma.png skipped: another photo chosen with it is named \"Grandma\""), 1);
    photos.clear();
    EXPECT_TRUE(photos.all().empty());
}

TEST_F(ChosenPhotosTest, ALevelsWorthIsLoadedAndTheRestNamedInOneLine) {
    photos.add({photo("c.jpg"), photo("a.jpg"), photo("b.jpg")}, log);
    // A count of 0 sets no limit, and 3 leaves nothing out, so neither logs a line.
    EXPECT_EQ(filesOf(photos.load("/anywhere", 0, log)), filesOf(photos.all()));
    EXPECT_EQ(filesOf(photos.load("/anywhere", 3, log)), filesOf(photos.all()));
    EXPECT_EQ(log.lines().size(), 0u);
    EXPECT_EQ(filesOf(photos.load("/anywhere", 2, log)), (std::vector<std::string>{"a.jpg", "b.jpg"}));
    EXPECT_EQ(linesWith("the first 2 photos by name are used"), 1) << log.lines().back();
}

} // namespace
} // namespace pap
