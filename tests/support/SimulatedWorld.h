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

template <int FillPercent, int LoadTenths> struct SimulatedWorld : WorldWith<SimulatedAdClient> {
    SimulatedWorld() : WorldWith(adSettings(FillPercent / 100.0, LoadTenths / 10.0)) {}
};

} // namespace pap::test
