// Pictures of one name in several places: the orchard holds two Apples, the
// garden a third. A name is the key of the seen flag, so all three share it: a
// level in one category colours the name in both galleries, the popup opens the
// later picture of the name, and on a board each picture still pairs only with
// its own cards.

#include "SceneTestSupport.h"

#include "collections/CatCollection.h"
#include "collections/ImageEnable.h"
#include "game/CustomButton.h"
#include "game/MainScript.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>

namespace pap::test {
namespace {

using ::testing::ElementsAre;

struct Slot {
    std::string picture;
    std::string emoji;
    bool coloured;
    bool opens;
};

bool operator==(const Slot& a, const Slot& b) {
    return a.picture == b.picture && a.emoji == b.emoji && a.coloured == b.coloured && a.opens == b.opens;
}

std::ostream& operator<<(std::ostream& out, const Slot& s) {
    return out << s.picture << " " << s.emoji << (s.coloured ? " coloured" : " black")
               << (s.opens ? " opens" : "");
}

const std::string apple = "\xF0\x9F\x8D\x8E";      // red apple
const std::string greenApple = "\xF0\x9F\x8D\x8F"; // green apple
const std::string pear = "\xF0\x9F\x8D\x90";
const std::string cherry = "\xF0\x9F\x8D\x92";
const std::string tree = "\xF0\x9F\x8C\xB3";
const std::string flower = "\xF0\x9F\x8C\xBB";

class SharedNames : public ::testing::Test {
protected:
    void SetUp() override {
        loadScene(world.engine, testScenes() / "shared-names.json");
        world.frames(1);
    }

    MainScript& main() const { return world.component<MainScript>("Main Camera"); }

    // Opens a gallery and tells what each of its buttons shows.
    std::vector<Slot> openGallery(const std::string& gallery) {
        world.at(gallery).SetActive(true);
        world.frames(1);
        std::vector<Slot> slots;
        for (const UiButton* b : world.component<ImageEnable>(gallery).collectedButtons()) {
            if (!b->image.picture) {
                ADD_FAILURE() << b->object().path() << " shows no picture";
                continue;
            }
            const bool white = b->image.tint == Color::white();
            EXPECT_TRUE(white || b->image.tint == Color::black()) << b->object().path();
            slots.push_back(
                {b->image.picture->name(), b->image.picture->look().emoji, white, !b->onClick.empty()});
        }
        return slots;
    }

    // The cards of the board in play, by the picture each was dealt.
    std::map<const Picture*, std::vector<SceneObject*>> cardsByPicture() const {
        std::map<const Picture*, std::vector<SceneObject*>> out;
        for (const auto& card : main().board()->children())
            out[card->requireComponent<CustomButton>().assignedImg.get()].push_back(card.get());
        return out;
    }

    bool tap(SceneObject& card) { return world.engine.click(card.requireComponent<UiButton>()); }

    GameWorld world;
};

TEST_F(SharedNames, ACategoryMayRepeatANameAnotherAlreadyHasEachEntryItsOwnPicture) {
    const auto& orchard = *world.component<CatCollection>("Menu/Categories/Orchard").categoryImages;
    const auto& garden = *world.component<CatCollection>("Menu/Categories/Garden").categoryImages;
    ASSERT_EQ(orchard.count(), 4);
    ASSERT_EQ(garden.count(), 3);
    EXPECT_EQ(orchard.at(0)->name(), "Apple");
    EXPECT_EQ(orchard.at(1)->name(), "Apple");
    EXPECT_EQ(garden.at(1)->name(), "Apple");
    EXPECT_NE(orchard.at(0), orchard.at(1));
    EXPECT_NE(orchard.at(0), garden.at(1)) << "the same look in two files is still two pictures";
    EXPECT_EQ(orchard.at(1)->look().emoji, greenApple);
    EXPECT_EQ(world.component<UiButton>("Menu/Categories/Garden").image.picture, garden.at(1))
        << "a name held once in its category is found by it";
}

TEST_F(SharedNames, ANameSeenInOneCategoryIsColouredInTheGalleriesOfBoth) {
    ASSERT_TRUE(world.click("Menu/Categories/Garden"));
    ASSERT_TRUE(world.click("Menu/Level1"));
    ASSERT_EQ(main().lastModeText(), "Level1");
    EXPECT_EQ(world.prefs.GetInt("Tree"), 1);
    EXPECT_EQ(world.prefs.GetInt("Apple"), 1);
    EXPECT_EQ(world.prefs.GetInt("Pear"), 0);

    // The galleries read the flags when they start, after the next load.
    world.engine.loadSceneNow(0);
    world.frames(1);
    EXPECT_THAT(openGallery("Menu/OrchardGallery"),
                ElementsAre(Slot{"Apple", apple, true, true}, Slot{"Apple", greenApple, true, true},
                            Slot{"Pear", pear, false, false}, Slot{"Cherry", cherry, false, false}));
    ASSERT_TRUE(world.click("Menu/Categories/Garden"));
    EXPECT_THAT(openGallery("Menu/GardenGallery"),
                ElementsAre(Slot{"Tree", tree, true, true}, Slot{"Apple", apple, true, true},
                            Slot{"Flower", flower, false, false}));
}

TEST_F(SharedNames, ThePopupOfEitherPictureOfANameShowsTheLaterOne) {
    world.prefs.SetInt("Apple", 1);
    world.engine.loadSceneNow(0);
    world.frames(1);
    openGallery("Menu/OrchardGallery");
    const PictureRef later = world.component<CatCollection>("Main Camera").categoryImages->at(1);
    const auto& large = world.component<UiImage>("Menu/OrchardGallery/Popup/Picture").image.picture;
    for (const char* slot : {"Slot1", "Slot2"}) {
        SCOPED_TRACE(slot);
        world.at("Menu/OrchardGallery/Popup").SetActive(false);
        ASSERT_TRUE(world.click(std::string("Menu/OrchardGallery/Pages/Page1/") + slot));
        EXPECT_TRUE(world.at("Menu/OrchardGallery/Popup").activeSelf());
        EXPECT_EQ(large, later);
        EXPECT_EQ(large->look().emoji, greenApple);
    }
    // The garden's Apple is seen as well; its own gallery opens its own picture.
    ASSERT_TRUE(world.click("Menu/Categories/Garden"));
    openGallery("Menu/GardenGallery");
    ASSERT_TRUE(world.click("Menu/GardenGallery/Pages/Page1/Slot2"));
    EXPECT_EQ(world.component<UiImage>("Menu/GardenGallery/Popup/Picture").image.picture,
              world.component<CatCollection>("Menu/Categories/Garden").categoryImages->at(1));
}

TEST_F(SharedNames, TwoPicturesOfOneNameOnABoardAreTwoPairsThatDoNotMatchEachOther) {
    ASSERT_TRUE(world.click("Menu/Level1")); // the orchard, picked when the scene started
    const auto byPicture = cardsByPicture();
    ASSERT_EQ(byPicture.size(), 2u);
    std::vector<SceneObject*> first, second;
    for (const auto& [picture, cards] : byPicture) {
        EXPECT_EQ(picture->name(), "Apple");
        ASSERT_EQ(cards.size(), 2u);
        (first.empty() ? first : second) = cards;
    }
    EXPECT_EQ(world.prefs.GetInt("Apple"), 1);
    world.frames(1);

    // One card of each: same name, different pictures, no match; both turn back.
    ASSERT_TRUE(tap(*first[0]));
    ASSERT_TRUE(tap(*second[0]));
    EXPECT_EQ(main().matchsATMCount(), 0);
    world.seconds(2); // turned back and at rest
    for (SceneObject* card : {first[0], second[0]}) {
        EXPECT_TRUE(card->requireComponent<UiButton>().interactable) << card->path();
        EXPECT_EQ(card->requireComponent<UiButton>().image.picture, main().closedCardPicture())
            << card->path();
    }

    // Each picture with its own partner.
    ASSERT_TRUE(tap(*first[0]));
    ASSERT_TRUE(tap(*first[1]));
    EXPECT_EQ(main().matchsATMCount(), 1);
    world.frames(1);
    ASSERT_TRUE(tap(*second[0]));
    ASSERT_TRUE(tap(*second[1]));
    EXPECT_EQ(main().matchsATMCount(), 2);
    EXPECT_EQ(main().matchsNeededCount(), 2);
}

} // namespace
} // namespace pap::test
