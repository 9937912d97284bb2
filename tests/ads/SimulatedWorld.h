/*
 * Builds settings for the simulated ad client and an engine that runs against that client, with
 * fill rate and load time fixed by the template arguments. Members are initialised in declaration
 * order, so whatever the client and the engine are constructed from must stay declared above them.
 */
#pragma once

// A test world whose advertising network is the simulated one the game ships with.

#include "platform/SimulatedAdClient.h"
#include "support/TestWorld.h"

namespace pap::test {

inline Settings adSettings(double fillRate, double loadSeconds) {
    Settings s;
    s.adFillRate = fillRate;
    s.adLoadSeconds = loadSeconds;
    s.adAppId = "app-under-test";
    s.adBannerUnitId = "banner-under-test";
    s.adInterstitialUnitId = "interstitial-under-test";
    return s;
}

template <int FillPercent, int LoadTenths> struct SimulatedWorld {
    TempDir dir;
    QuietLog log;
    PrefsStore prefs{dir.path() / "progress.sqlite3", log};
    ScriptedRandom random;
    RecordingAudio audio;
    RecordingLinkOpener links;
    Settings settings = adSettings(FillPercent / 100.0, LoadTenths / 10.0);
    SimulatedAdClient ads{settings, 42};
    ComponentRegistry registry;
    Engine engine{registry, EngineServices{log, prefs, random, audio, links, ads, settings}};

    SimulatedWorld() { registerPlatformComponents(registry); }
    void frames(int n, const FrameInput& input = {}) {
        for (int i = 0; i < n; ++i) engine.step(input);
    }
    // Rounds up to whole frames; the small subtraction keeps a product that lands a hair above a
    // whole number from costing an extra frame.
    void seconds(double s) { frames(static_cast<int>(std::ceil(s * Engine::framesPerSecond - 1e-9))); }
};

} // namespace pap::test
