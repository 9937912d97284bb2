/*
 * Tells the component registry which classes, methods and fields of the match game can be reached
 * by name. Each helper adds a class under a string and chains its members to it, pairing a string
 * with a C++ member pointer. registerMatchGameComponents runs the three helpers on the registry it
 * is given, and the helpers share no other state. The compiler checks the member pointers but not
 * the strings, so a mistyped string still builds and only fails to match the name the scene uses.
 */
#include "camera/ZoomInZoomOut.h"
#include "engine/ParticleEffect.h"
#include "engine/UiButton.h"
#include "game/CustomButton.h"
#include "game/GrownUpsCorner.h"
#include "game/MainScript.h"
#include "game/RegisterComponents.h"
#include "game/SoundSwitch.h"

#include <string>

namespace pap {

namespace {

// Registers the game controller in three steps: its methods, the numbered level fields made by a
// loop, then the remaining fields. A member that is not listed here has no entry under its name in
// this registration.
void registerMainScript(ComponentRegistry& registry) {
    // The result of add is kept in a variable, unlike for the other classes here, because the loop
    // further down has to add fields between two chains.
    auto main = registry.add<MainScript>("MainScript");
    main.method("StartGame", &MainScript::StartGame)
        .method("Hint", &MainScript::Hint)
        .method("passCongrats", &MainScript::passCongrats)
        .method("RestartGame", &MainScript::RestartGame)
        .method("RestartLevel", &MainScript::RestartLevel)
        .method("RestartLevelNextCategory", &MainScript::RestartLevelNextCategory)
        .method("DelayedMatchEffects", &MainScript::DelayedMatchEffects)
        .method("MissEffects", &MainScript::MissEffects)
        .method("FinishGameEffects", &MainScript::FinishGameEffects);

    main.field("menuUImaster", &MainScript::menuUImaster).field("levelText", &MainScript::levelText);
    // Makes one field name per level instead of writing each out: level 1 gives "level1Mode",
    // level 12 gives "level12Mode". The names follow levelCount, so raising it adds names without
    // a change here.
    for (int level = 1; level <= MainScript::levelCount; ++level) {
        // Names count from 1 and the array from 0, so "level1Mode" fills levelModes[0] and the
        // last name fills levelModes[levelCount - 1]. levelModes therefore needs at least
        // levelCount places.
        const auto index = static_cast<std::size_t>(level - 1);
        // An array element has no member pointer of its own, so this form takes a kind and a
        // setter instead. The setter captures index by value, because the loop's variable is gone
        // once the pass ends. FieldKind::Object has to agree with the SceneObject* that std::get
        // takes out of the value.
        main.field(
            "level" + std::to_string(level) + "Mode", FieldKind::Object,
            [index](MainScript& s, const FieldValue& v) { s.levelModes[index] = std::get<SceneObject*>(v); });
    }
    // These names are written out because the level bands are uneven: 51_75 and 76_100 have a
    // first-part count only, and the rates end with 41_50. A loop like the one above would have to
    // treat those bands apart.
    main.field("winGameEffect", &MainScript::winGameEffect)
        .field("level6_10FirstPartImageCount", &MainScript::level6_10FirstPartImageCount)
        .field("level6_10LastPartImageCount", &MainScript::level6_10LastPartImageCount)
        .field("level11_15FirstPartImageCount", &MainScript::level11_15FirstPartImageCount)
        .field("level11_15LastPartImageCount", &MainScript::level11_15LastPartImageCount)
        .field("level16_20FirstPartImageCount", &MainScript::level16_20FirstPartImageCount)
        .field("level16_20LastPartImageCount", &MainScript::level16_20LastPartImageCount)
        .field("level21_30FirstPartImageCount", &MainScript::level21_30FirstPartImageCount)
        .field("level21_30LastPartImageCount", &MainScript::level21_30LastPartImageCount)
        .field("level31_40FirstPartImageCount", &MainScript::level31_40FirstPartImageCount)
        .field("level31_40LastPartImageCount", &MainScript::level31_40LastPartImageCount)
        .field("level41_50FirstPartImageCount", &MainScript::level41_50FirstPartImageCount)
        .field("level41_50LastPartImageCount", &MainScript::level41_50LastPartImageCount)
        .field("level51_75FirstPartImageCount", &MainScript::level51_75FirstPartImageCount)
        .field("level76_100FirstPartImageCount", &MainScript::level76_100FirstPartImageCount)
        .field("rate6_10", &MainScript::rate6_10)
        .field("rate11_15", &MainScript::rate11_15)
        .field("rate16_20", &MainScript::rate16_20)
        .field("rate21_30", &MainScript::rate21_30)
        .field("rate31_40", &MainScript::rate31_40)
        .field("rate41_50", &MainScript::rate41_50)
        .field("sfxMatch", &MainScript::sfxMatch)
        .field("starsEffect", &MainScript::starsEffect)
        .field("sfxApplause", &MainScript::sfxApplause)
        .field("sfxMiss", &MainScript::sfxMiss)
        .field("confettiEffect", &MainScript::confettiEffect)
        .field("winSplash1", &MainScript::winSplash1)
        .field("gameOver", &MainScript::gameOver)
        .field("mainZoom", &MainScript::mainZoom)
        .field("categoryMaster", &MainScript::categoryMaster)
        .field("pickedCat", &MainScript::pickedCat)
        .field("mediumMode", &MainScript::mediumMode)
        .field("hardMode", &MainScript::hardMode)
        .field("pinchToZoomImage", &MainScript::pinchToZoomImage);
}

// The class string and "SendInputMainScript" must equal cardClassName and cardClickMethod in
// RegisterComponents.h. They are separate literals, so renaming one side alone still compiles.
void registerCustomButton(ComponentRegistry& registry) {
    registry.add<CustomButton>("CustomButton")
        .method("SendInputMainScript", &CustomButton::SendInputMainScript)
        .method("FlipCard", &CustomButton::FlipCard)
        .method("EnableButton", &CustomButton::EnableButton)
        .method("DisableButton", &CustomButton::DisableButton)
        .method("CloseCardNow", &CustomButton::CloseCardNow)
        .method("RestoreDefault", &CustomButton::RestoreDefault)
        .method("DelayedFlip", &CustomButton::DelayedFlip)
        .field("assignedImg", &CustomButton::assignedImg)
        .field("defaultCard", &CustomButton::defaultCard)
        .field("sfxTurn", &CustomButton::sfxTurn);
}

// Registers two classes, SoundSwitch and GrownUpsCorner, so dropping the call to this helper takes
// both out of the registry.
void registerSoundSwitch(ComponentRegistry& registry) {
    // Start is not listed, since it is an override of the Component base and not a method bound by
    // name.
    registry.add<SoundSwitch>("SoundSwitch")
        .method("Toggle", &SoundSwitch::Toggle)
        .field("soundOnPicture", &SoundSwitch::soundOnPicture)
        .field("soundOffPicture", &SoundSwitch::soundOffPicture);
    // The two picture fields carry the same strings as those of SoundSwitch, but each pair points
    // to the members of its own class.
    registry.add<GrownUpsCorner>("GrownUpsCorner")
        .method("SetLanguage", &GrownUpsCorner::SetLanguage)
        .method("SetMissDelay", &GrownUpsCorner::SetMissDelay)
        .method("ToggleSound", &GrownUpsCorner::ToggleSound)
        .method("ToggleEveryLevel", &GrownUpsCorner::ToggleEveryLevel)
        .method("ToggleAdvertising", &GrownUpsCorner::ToggleAdvertising)
        .method("OpenPhotosFolder", &GrownUpsCorner::OpenPhotosFolder)
        .method("StartAfresh", &GrownUpsCorner::StartAfresh)
        .method("showChoices", &GrownUpsCorner::showChoices)
        .field("levelSelect", &GrownUpsCorner::levelSelect)
        .field("photosText", &GrownUpsCorner::photosText)
        .field("photoNotesText", &GrownUpsCorner::photoNotesText)
        .field("samplePicture", &GrownUpsCorner::samplePicture)
        .field("soundOnPicture", &GrownUpsCorner::soundOnPicture)
        .field("soundOffPicture", &GrownUpsCorner::soundOffPicture);
}

} // namespace

void registerMatchGameComponents(ComponentRegistry& registry) {
    registerMainScript(registry);
    registerCustomButton(registry);
    registerSoundSwitch(registry);
}

} // namespace pap
