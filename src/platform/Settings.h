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
    // The network fills an interstitial at most once in this many minutes.
    double adMinutesBetween = 5.0;
    // Whether this device asks for advertisements at all; off, none is requested or shown.
    bool advertising = true;

    // The four promoted games' store package identifiers.
    std::string tamborilPackage = "com.peekapair.tamboril";
    std::string quenlowPackage = "com.peekapair.quenlow";
    std::string brisvanePackage = "com.peekapair.brisvane";
    std::string ombricalPackage = "com.peekapair.ombrical";

    bool sound = true;
    // Not read from the file: --mute, which silences the game whatever was chosen.
    bool mute = false;
    // The language of the spoken picture names (one of spokenLanguages()); empty
    // for the system's own, which the program resolves before it starts (see
    // chooseLanguage).
    std::string language;
    // Not read from the file: the system's language, resolved with it, and
    // whether language follows it (the file named none, or the grown-ups chose it).
    std::string systemLanguage;
    bool languageFromSystem = true;
    // How long the cards of a missed pair stay face up, in seconds.
    double missSeconds = 0.7;
    // Every level's button opens, whatever has been won.
    bool everyLevelOpen = false;
    bool fullscreen = false;

    // The family's photos: the folder they are read from (empty: photos/ in the
    // user's data folder) and the category whose card back they are dealt with
    // (empty: the one the scene names).
    std::string photosFolder;
    std::string photosCardBack;
};

} // namespace pap
