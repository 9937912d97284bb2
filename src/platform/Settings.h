#pragma once

#include <string>

namespace pap {

// The player's settings, every value with its default. The application reads
// them from the settings file; a bad value is refused with a clear line naming
// the setting, and its default is used.
struct Settings {
    // Advertising: the application identifier and one unit identifier per placement.
    std::string adAppId = "ca-app-pub-3940256099942544~3347511713";
    std::string adBannerUnitId = "ca-app-pub-3940256099942544/6300978111";
    std::string adInterstitialUnitId = "ca-app-pub-3940256099942544/1033173712";
    std::string adRewardedUnitId = "ca-app-pub-3940256099942544/5224354917";
    // The simulated advertising network.
    double adFillRate = 1.0;    // chance that a load brings an advertisement
    double adLoadSeconds = 2.0; // time a load takes

    // The four promoted games' store package identifiers.
    std::string tamborilPackage = "com.peekapair.tamboril";
    std::string quenlowPackage = "com.peekapair.quenlow";
    std::string brisvanePackage = "com.peekapair.brisvane";
    std::string ombricalPackage = "com.peekapair.ombrical";

    bool sound = true;
    // The language of the spoken picture names ("en", "fr", "de", "es"); empty
    // for the system's own, which the program resolves before it starts (see
    // chooseLanguage).
    std::string language;
    bool fullscreen = false;

    // The family's photos: the folder they are read from (empty: photos/ in the
    // user's data folder) and the category whose card back they are dealt with
    // (empty: the one the scene names).
    std::string photosFolder;
    std::string photosCardBack;
};

} // namespace pap
