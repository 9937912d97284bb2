// The photo category as the scene reads it: made from a real folder of photos
// when it holds at least two that can be shown, with the objects and bindings
// that belong to it, and rows centred on the objects the scene has.

#include "SceneTestSupport.h"

#include "collections/CatCollection.h"
#include "engine/ShowHide.h"
#include "platform/linux/PhotoFolder.h"
#include "scene/SceneError.h"
#include "support/PhotoFiles.h"

#include <gtest/gtest.h>

#include <fstream>

namespace pap::test {
namespace {

namespace fs = std::filesystem;
using namespace pap::testing;

// The marker onlyWith sits at two levels: on whole objects (Photos and PhotosGallery) and on the
// single Hide binding inside the Critters button. The refusal test at the end edits this text by
// exact substring, so a change of spacing or key order here can stop its replacements from being
// found.
const char* const sceneText = R"({
  "categories": ["critters"],
  "photoCategory": {"id": "photos", "name": "Our photos", "cardBack": "critters", "mostDealt": 10},
  "objects": [
    {"name": "Menu", "space": "screen", "position": [640, 400], "children": [
      {"name": "Row", "row": {"step": [100, 0], "children": [
        {"name": "Critters", "components": {
          "UiButton": {"picture": {"category": "critters", "cardBack": true}, "onClick": [
            {"target": "Menu/Row/Critters", "component": "CatCollection", "method": "PickThisCategory"},
            {"target": "Menu/Row/Photos", "component": "ShowHide", "method": "Hide", "onlyWith": "photos"}]},
          "CatCollection": {"categoryImages": {"category": "critters"},
                            "closedCardLooks": {"category": "critters", "cardBack": true}, "pages": null}}},
        {"name": "Photos", "onlyWith": "photos", "components": {
          "UiButton": {"picture": {"category": "photos", "cardBack": true}},
          "ShowHide": {},
          "CatCollection": {"categoryImages": {"category": "photos"},
                            "closedCardLooks": {"category": "photos", "cardBack": true}, "pages": null}}},
        {"name": "Last", "position": [0, 50]}
      ]}},
      {"name": "PhotosGallery", "onlyWith": "photos", "grid": {
        "count": {"picturesOf": "photos"}, "columns": 4, "cellSize": [10, 10], "spacing": [1, 1],
        "template": {"name": "Picture{n}", "components": {"UiButton": {}}}}}
    ]}
  ]
})";

// Each test gets a fresh fixture, so folders and log never carry over between tests. Members are
// destroyed in reverse order, which takes the world down before the photo folder and log whose
// addresses load() hands to the scene context.
struct PhotoScene : ::testing::Test {
    TempDir dir;
    QuietLog log;
    PhotoFolder photos;
    GameWorld world;

    fs::path folder() const { return dir.path() / "photos"; }

    // The categories are copied beside the place where writeScene() puts scene.json. The photos
    // folder starts empty, so each test decides what it holds before it calls load().
    void SetUp() override {
        fs::copy(testScenes() / "categories", dir.path() / "categories");
        fs::create_directory(folder());
    }
    // The stream is a temporary that closes at the end of its statement, so the text is on disk
    // before the path is returned. Truncating lets one test write several scenes in turn to the
    // same file.
    fs::path writeScene(const std::string& text) const {
        const fs::path file = dir.path() / "scene.json";
        std::ofstream(file, std::ios::trunc) << text;
        return file;
    }
    void load(const std::string& text = sceneText) {
        SceneContext context = gameScene(world.registry);
        context.photos = &photos;
        context.photosFolder = folder();
        context.log = &log;
        loadScene(world.engine, writeScene(text), context);
    }
    // The pixels are the same for each file, so only the file name tells one photo from another.
    void addPhoto(const std::string& file) { writeBytes(folder() / file, pngBytes(quarters(12, 12))); }
};

TEST_F(PhotoScene, TwoPhotosOrMoreMakeTheCategoryWithItsObjectsAndBindings) {
    for (const char* file : {"Grandma.png", "Dog.png", "red car.png"}) addPhoto(file);
    load();
    auto& category = world.component<CatCollection>("Menu/Row/Photos");
    // The three photos by file name, repeated in order to the ten the levels may take.
    ASSERT_EQ(category.categoryImages->count(), 10);
    // Ten entries over three photos wrap by remainder: index 9 gives 9 % 3 = 0, so Dog comes four
    // times and the other two three times each. The files were written with Grandma first, so the
    // order can't come from creation.
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(category.categoryImages->at(i)->name(),
                  (std::vector<std::string>{"Dog", "Grandma", "red car"}[i % 3]));
    EXPECT_EQ(category.categoryImages->at(3), category.categoryImages->at(0)); // the same picture again
    // The photo category has no back of its own here; its cardBack setting names critters, whose
    // back it borrows.
    EXPECT_EQ(category.closedCardLooks->name(), "CritterBack");
    EXPECT_TRUE(category.categoryImages->at(0)->look().photo);
    // The gallery has a button for each photo, not for each repetition.
    EXPECT_EQ(world.at("Menu/PhotosGallery").childCount(), 3);
    EXPECT_EQ(world.component<UiButton>("Menu/Row/Critters").onClick.size(), 2u);
    // The row is centred on its three objects; each keeps its own offset.
    EXPECT_EQ(world.at("Menu/Row/Critters").localPosition.x, -100);
    // With a step of 100 and three objects, the middle one lands on 0 and its neighbours 100 to
    // either side. Last adds its own offset of (0, 50) to its place at (100, 0).
    EXPECT_EQ(world.at("Menu/Row/Photos").localPosition.x, 0);
    EXPECT_EQ(world.at("Menu/Row/Last").localPosition.x, 100);
    EXPECT_EQ(world.at("Menu/Row/Last").localPosition.y, 50);
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty log.
    EXPECT_TRUE(log.lines().empty()) << log.lines().front();
}

TEST_F(PhotoScene, WithFewerThanTwoPhotosTheCategoryItsObjectsAndBindingsAreNotThere) {
    addPhoto("Grandma.png");
    load();
    EXPECT_EQ(world.engine.findPath("Menu/Row/Photos"), nullptr);
    EXPECT_EQ(world.engine.findPath("Menu/PhotosGallery"), nullptr);
    // PickThisCategory stays, while the Hide binding goes together with the Photos object it
    // targets.
    EXPECT_EQ(world.component<UiButton>("Menu/Row/Critters").onClick.size(), 1u);
    // Two objects remain, so the centre falls between them: half a step of 100 each way gives -50
    // and 50.
    EXPECT_EQ(world.at("Menu/Row/Critters").localPosition.x, -50);
    EXPECT_EQ(world.at("Menu/Row/Last").localPosition.x, 50);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0],
              "photos: a category needs at least 2 photos, and 1 can be shown; no photo category");
}

TEST_F(PhotoScene, ANameNoPictureMayCarryOrOneAlreadyTakenLeavesItsPhotoOut) {
    // Only the last extension is dropped, so Dog.jpg.png becomes "Dog.jpg" and does not clash with
    // "Dog".
    for (const char* file : {"Dog.png", "Dog.jpg.png", "Grandma.png", "Level7Button.png"}) addPhoto(file);
    writeBytes(folder() / "Grandma.jpg", jpegBytes(quarters(12, 12)));
    load();
    const auto& list = *world.component<CatCollection>("Menu/Row/Photos").categoryImages;
    // The set folds the repeats that fill the list up to mostDealt, leaving the distinct names.
    std::set<std::string> names;
    for (const auto& picture : list.items()) names.insert(picture->name());
    EXPECT_EQ(names, (std::set<std::string>{"Dog", "Dog.jpg", "Grandma"}));
    ASSERT_EQ(log.lines().size(), 2u) << ::testing::PrintToString(log.lines());
    // Grandma.jpg keeps the name although it is written last, so the order of writing does not
    // decide which photo wins.
    EXPECT_EQ(log.lines()[0], "photo " + (folder() / "Grandma.png").string() +
                                  " skipped: another photo is already named \"Grandma\"");
    // Searching backwards from position 0 can match only at the start, so this checks a prefix and
    // leaves the rest of the message free.
    EXPECT_EQ(
        log.lines()[1].rfind("photo " + (folder() / "Level7Button.png").string() +
                                 " skipped: the picture name \"Level7Button\" has the form of a level key",
                             0),
        0u)
        << log.lines()[1];
}

// No photo is added here, so these mistakes must be refused even when the folder could not fill a
// category.
TEST_F(PhotoScene, WhatTheSceneWritesWrongIsRefusedWithItsPlace) {
    struct Case {
        std::string from, to, place, problem;
    };
    // The text around each value picks out the right spot: followed by "components", the onlyWith
    // marker matches the Photos object, second in the row and hence children/1, and not the
    // binding or the gallery.
    const Case cases[] = {
        {R"("onlyWith": "photos", "components")", R"("onlyWith": "fotos", "components")",
         "/objects/0/children/0/row/children/1/onlyWith", "the scene has no category \"fotos\""},
        {R"("cardBack": "critters", "mostDealt")", R"("cardBack": "dinosaurs", "mostDealt")",
         "/photoCategory/cardBack", "the scene lists no category \"dinosaurs\""},
        {R"("mostDealt": 10)", R"("mostDealt": -1)", "/photoCategory/mostDealt", ""},
        {R"("id": "photos")", R"("id": "critters")", "/photoCategory/id", "listed twice"},
        {R"("row": {"step": [100, 0], )", R"("row": {"step": [100], )", "/objects/0/children/0/row/step", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        std::string text = sceneText;
        // Without this stop, a missing piece would make replace() throw std::out_of_range instead
        // of showing that the case no longer fits the scene text.
        ASSERT_NE(text.find(c.from), std::string::npos);
        text.replace(text.find(c.from), c.from.size(), c.to);
        try {
            load(text);
            // This failure is not fatal, so the remaining cases still run. An exception of a type
            // other than SceneError leaves the loop and fails the test.
            ADD_FAILURE() << "accepted";
        } catch (const SceneError& e) {
            EXPECT_EQ(e.place(), c.place) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.problem), std::string::npos) << e.what();
        }
    }
}

} // namespace
} // namespace pap::test
