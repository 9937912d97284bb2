// The advertising network is the platform's: the session asks the platform for
// it with its settings and seed, the game talks to that network, and what it
// shows stands over the game on screen and for input.
#include "engine/DrawListBuilder.h"
#include "platform/linux/LinuxPlatform.h"
#include "session/GameSession.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <memory>

namespace pap::test {
namespace {

// The test's network, covering the screen when the test says so.
class CoveringAdClient : public RecordingAdClient {
public:
    AdOverlayState overlay() const override { return {false, covering}; }
    bool closeShowing() override { return std::exchange(covering, false); }
    bool covering = false;
};

// The desktop's services with the test's network, and what the session asked it with.
class PlatformWithTestNetwork : public LinuxPlatform {
public:
    std::unique_ptr<AdClient> openAdClient(const Settings& settings, std::uint32_t seed) override {
        askedWith = settings;
        askedSeed = seed;
        auto made = std::make_unique<CoveringAdClient>();
        network = made.get();
        return made;
    }
    CoveringAdClient* network = nullptr;
    Settings askedWith;
    std::uint32_t askedSeed = 0;
};

struct SessionOnTestNetwork {
    SessionOnTestNetwork() {
        options.dataDir = dir.path() / "data";
        options.seed = 2027;
        options.settings.sound = false;
        options.settings.adAppId = "app-of-the-settings";
        options.settings.adBannerUnitId = "banner-of-the-settings";
        options.settings.adFillRate = 0.25;
    }
    TempDir dir;
    QuietLog log;
    PlatformWithTestNetwork platform;
    SessionOptions options;
};

TEST(AdNetwork, TheSessionPlaysOnThePlatformsNetworkMadeWithItsSettingsAndSeed) {
    SessionOnTestNetwork s;
    GameSession session(s.options, s.platform, s.log);
    ASSERT_NE(s.platform.network, nullptr);
    EXPECT_EQ(&session.ads(), s.platform.network);
    EXPECT_EQ(s.platform.askedSeed, 2027u);
    EXPECT_EQ(s.platform.askedWith.adFillRate, 0.25);
    // The scene's advertising controller started on it.
    EXPECT_EQ(s.platform.network->initialized, (std::vector<std::string>{"app-of-the-settings"}));
    ASSERT_EQ(s.platform.network->banners.size(), 1u);
    EXPECT_EQ(s.platform.network->banners[0]->unitId, "banner-of-the-settings");
    EXPECT_GT(s.platform.network->updates, 0) << "the engine drives it every frame";
}

TEST(AdNetwork, WhatThePlatformsNetworkShowsCoversTheGameOnScreenAndForInput) {
    SessionOnTestNetwork s;
    GameSession session(s.options, s.platform, s.log);
    Engine& engine = session.engine();
    const std::size_t sceneItems = drawListOf(engine).items.size();
    s.platform.network->covering = true;
    const DrawList covered = drawListOf(engine);
    ASSERT_GT(covered.items.size(), sceneItems);
    EXPECT_TRUE(covered.items[sceneItems].coversWindow) << "drawn above the scene";

    FrameInput back;
    back.backHeld = true;
    engine.step(back);
    EXPECT_FALSE(engine.input().backHeld) << "the back key closes the advertisement, not the game";
    EXPECT_FALSE(s.platform.network->covering);
    EXPECT_FALSE(engine.quitRequested());
}

} // namespace
} // namespace pap::test
