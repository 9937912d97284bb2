// The picture atlas's index as the browser build reads it: once, for both the
// page's pictures and the emoji font's code points.
#include "platform/web/AtlasIndex.h"
#include "platform/web/WebPlatform.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace pap {
namespace {

namespace fs = std::filesystem;

// Writes small index files into a folder of its own and checks what readAtlasIndex() makes of
// them. Two tests call it directly, for a good index and for broken ones. The third goes through
// WebPlatform, which must serve both the picture cells and the font's code points from a single
// reading. The folder is made before each test and deleted after it.
class AtlasIndexTest : public testing::Test {
protected:
    void SetUp() override {
        // The test's name keeps the tests' folders apart. The same path can come up again in a
        // later run, so anything left there is cleared first.
        dir_ = fs::temp_directory_path() /
               ("peekapair-atlas-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // The name is the same each time, so a second call in one test replaces the first text. The
    // stream is a temporary and closes at the end of its statement, so the file is complete when
    // the path is returned.
    fs::path write(const std::string& text) const {
        const fs::path file = dir_ / "atlas.json";
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }

    fs::path dir_;
};

// Ranges written out of order, as nothing in the format forbids.
const char* const goodIndex = R"({"codePoints": [[128054, 128060], [32, 32], [9728, 9732]],
  "font": "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf",
  "pages": ["animals.webp", "icons.webp"],
  "pictures": {"emoji:🐶": [0, 10, 20, 128, 96], "file:pictures/back.png": [1, 0, 0, 64, 64]}})";

TEST_F(AtlasIndexTest, TheCellsAndTheCodePointsAreReadAsWritten) {
    const AtlasIndex index = readAtlasIndex(write(goodIndex));
    EXPECT_EQ(index.font, "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf");
    ASSERT_EQ(index.pictures.size(), 2u);
    const AtlasCell dog = index.pictures.at("emoji:🐶");
    // The five numbers of a picture are its page, x, y, width and height, in that order.
    EXPECT_EQ((std::array{dog.page, dog.x, dog.y, dog.width, dog.height}), (std::array{0, 10, 20, 128, 96}));
    EXPECT_EQ(index.pictures.at("file:pictures/back.png").page, 1);
    EXPECT_EQ(index.codePoints.size(), 3u);
}

// The platform reads the file at its first ask and never again: the font's code
// points and the cells come from that one reading, even once the file is gone.
TEST_F(AtlasIndexTest, ThePlatformReadsItsIndexOnceForThePicturesAndTheFont) {
    const fs::path file = write(goodIndex);
    WebPlatform platform(file);
    // This first ask does the reading. With the file then removed, a second reading would fail,
    // and the equal addresses show that the same object is handed out again.
    const AtlasIndex& index = platform.atlasIndex();
    fs::remove(file);
    EXPECT_EQ(&platform.atlasIndex(), &index);
    const auto& font = dynamic_cast<const EmojiFont&>(platform.pictureCoverage());
    // Only the last part of the index's font path is given as the name.
    EXPECT_EQ(font.sourceName(), "NotoColorEmoji.ttf");
    struct Case {
        char32_t codePoint;
        bool has;
    };
    // Both ends of a range belong to it: [9728, 9732] has 9728 and 9732 but not 9727 or 9733, and
    // [32, 32] is the single code point 32.
    const Case cases[] = {{31, false},    {32, true},     {33, false},    {9727, false},
                          {9728, true},   {9732, true},   {9733, false},  {128053, false},
                          {128054, true}, {128060, true}, {128061, false}};
    for (const Case& c : cases) EXPECT_EQ(font.hasGlyph(c.codePoint), c.has) << std::hex << c.codePoint;
}

TEST_F(AtlasIndexTest, ABrokenIndexIsRefusedNamingTheFileAndWhatIsWrong) {
    struct Case {
        const char* text; // null: no file at all
        const char* problem;
    };
    // Each text breaks one thing: cut short, one key missing, a range without its end, a cell with
    // four numbers, or a string where a number belongs.
    const Case cases[] = {
        {nullptr, "cannot open the picture atlas's index"},
        {"{\"font\": \"f.ttf\", ", "is damaged: [json.exception.parse_error"},
        {R"({"codePoints": [], "pictures": {}})",
         "is damaged: [json.exception.out_of_range.403] key 'font' not found"},
        {R"({"font": "f.ttf", "pictures": {}})", "key 'codePoints' not found"},
        {R"({"font": "f.ttf", "codePoints": []})", "key 'pictures' not found"},
        {R"({"font": "f.ttf", "codePoints": [[32]], "pictures": {}})",
         "is damaged: [json.exception.out_of_range.401]"},
        {R"({"font": "f.ttf", "codePoints": [], "pictures": {"emoji:x": [0, 1, 2, 3]}})", "out_of_range.401"},
        {R"({"font": "f.ttf", "codePoints": [], "pictures": {"emoji:x": [0, 1, 2, 3, "4"]}})",
         "type_error.302"},
    };
    for (const Case& c : cases) {
        const fs::path file = c.text ? write(c.text) : dir_ / "none.json";
        try {
            // The JSON library's exceptions do not derive from std::runtime_error, so one passed
            // on unwrapped would miss the handler below and fail the test.
            readAtlasIndex(file);
            ADD_FAILURE() << "read: " << (c.text ? c.text : "no file");
        } catch (const std::runtime_error& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find(file.string()), std::string::npos) << what;
            EXPECT_NE(what.find(c.problem), std::string::npos) << what;
        }
    }
}

} // namespace
} // namespace pap
