/*
 * Checks what picking a category hands over: its picture list and closed-card picture to the
 * controller, and the same list to the gallery. A pick takes effect on the cards at the next start
 * of a level, not on a board in play. The controller is served before the gallery, so a failure at
 * the gallery leaves the controller already changed, while a missing main camera stops the pick
 * before either.
 */
#include "game/GameScene.h"

#include <gtest/gtest.h>

namespace pap::test {
namespace {

// Goes through the engine by method name, inside scene.call, so that a failing pick ends in the
// log, where the tests look for it.
void pick(GameScene& scene, CatCollection& category) {
    scene.call("PickThisCategory", [&] { scene.engine.callMethod(category, "PickThisCategory"); });
}

TEST(CatCollection, PickingSharesTheListWithTheControllerAndTheGallery) {
    GameScene scene;
    scene.begin();
    CatCollection& b = *scene.categories[1];
    pick(scene, b);
    EXPECT_EQ(scene.main->pickList("imgCollection"), b.categoryImages); // the same list, not a copy
    EXPECT_EQ(scene.main->closedCardPicture(), b.closedCardLooks);
    EXPECT_EQ(scene.main->pickedCat, &b.object());
    EXPECT_EQ(b.pages->requireComponent<ImageEnable>().pictures(), b.categoryImages);
    EXPECT_EQ(b.categoryImages->count(), 12);
}

TEST(CatCollection, TooFewPicturesAreReportedAndPickedAllTheSame) {
    for (int count : {0, 1, 2, 3}) {
        SCOPED_TRACE(count);
        GameScene scene(12, 1, count);
        scene.begin();
        // Drops the lines that the start of the scene may have logged, so that the comparison
        // below sees just those of the pick.
        scene.newLines();
        pick(scene, *scene.categories[0]);
        const auto lines = scene.newLines();
        // Compares two truth values: the message must be the sole line for 0 or 1 pictures and
        // must not be for 2 or 3.
        EXPECT_EQ(lines == std::vector<std::string>{"YOU NEED AT LEAST 2 PICTURES PER COLLECTION"},
                  count < 2);
        EXPECT_EQ(lines.empty(), count >= 2);
        // The report does not stop the pick: even an empty list reaches the controller.
        EXPECT_EQ(scene.main->pickList("imgCollection"), scene.categories[0]->categoryImages);
    }
}

TEST(CatCollection, APickDuringALevelChangesNothingUntilTheNextStart) {
    GameScene scene;
    scene.begin();
    SceneObject& board = scene.addBoard(3, 4);
    scene.startGame("Level3");
    // Snapshots of the faces and backs in play, taken before the picks to show that the running
    // level keeps them.
    std::vector<PictureRef> faces, backs;
    for (int i = 0; i < 4; ++i) {
        faces.push_back(GameScene::card(board, i).assignedImg);
        backs.push_back(GameScene::button(board, i).image.picture);
    }
    pick(scene, *scene.categories[0]);
    pick(scene, *scene.categories[0]); // picking the one in use again changes nothing either
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(GameScene::card(board, i).assignedImg, faces[static_cast<std::size_t>(i)]);
        EXPECT_EQ(GameScene::button(board, i).image.picture, backs[static_cast<std::size_t>(i)]);
    }
    scene.startGame("Level3");
    for (int i = 0; i < 4; ++i) {
        // The pictures of the first category are told by names that begin with A.
        EXPECT_EQ(GameScene::card(board, i).assignedImg->name().front(), 'A');
        EXPECT_EQ(GameScene::button(board, i).image.picture, scene.categories[0]->closedCardLooks);
    }
}

TEST(CatCollection, WithoutAGalleryThePickFailsAfterTheControllerHasTheCategory) {
    GameScene scene;
    scene.begin();
    CatCollection& a = *scene.categories[0];
    a.pages = nullptr;
    pick(scene, a);
    EXPECT_TRUE(scene.loggedContaining("CatCollection on Categories/CatA: pages is not set"));
    // The controller is not rolled back when the gallery step fails, so it holds the new category
    // although the gallery never got its pictures.
    EXPECT_EQ(scene.main->pickList("imgCollection"), a.categoryImages);
    EXPECT_EQ(scene.main->pickedCat, &a.object());
}

TEST(CatCollection, WithoutAMainCameraThePickFailsClearly) {
    GameScene scene;
    scene.begin();
    // A disabled camera does not count as the main one, so the lookup fails although the object
    // still exists.
    scene.cameraObject->requireComponent<Camera>().setEnabled(false);
    const auto before = scene.main->pickList("imgCollection");
    pick(scene, *scene.categories[0]);
    EXPECT_TRUE(scene.loggedContaining("the scene has no main camera"));
    // Unlike the pick without a gallery, this one fails before the controller has taken the list.
    EXPECT_EQ(scene.main->pickList("imgCollection"), before);
}

TEST(CatCollection, RegisteredByItsNames) {
    GameScene scene;
    const ClassInfo* info = scene.world.registry.find("CatCollection");
    ASSERT_NE(info, nullptr);
    EXPECT_NE(info->findMethod("PickThisCategory"), nullptr);
    EXPECT_EQ(info->findField("categoryImages")->kind, FieldKind::PictureList);
    EXPECT_EQ(info->findField("closedCardLooks")->kind, FieldKind::Picture);
    EXPECT_EQ(info->findField("pages")->kind, FieldKind::Object);
    // A component made outside any scene already holds an empty list and not a null one, so it can
    // be read before a scene fills it.
    EXPECT_TRUE(CatCollection().categoryImages->empty());
}

} // namespace
} // namespace pap::test
