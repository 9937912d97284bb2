/*
 * Binds the methods and fields of TogetherGame to text names in the registry, so that they can be
 * reached by name instead of through the class.
 */
#include "together/TogetherComponents.h"

#include "together/TogetherGame.h"

namespace pap {

void registerTogetherComponents(ComponentRegistry& registry) {
    registry.add<TogetherGame>("TogetherGame")
        .method("ChoosePlayers", &TogetherGame::ChoosePlayers)
        .method("PassTurn", &TogetherGame::PassTurn)
        .method("ComputerFirstCard", &TogetherGame::ComputerFirstCard)
        .method("ComputerSecondCard", &TogetherGame::ComputerSecondCard)
        .field("faces", &TogetherGame::faces)
        .field("computerFace", &TogetherGame::computerFace)
        .field("colours", &TogetherGame::colours)
        .field("playersStrip", &TogetherGame::playersStrip)
        .field("flyingPair", &TogetherGame::flyingPair)
        .field("hintControl", &TogetherGame::hintControl)
        .field("levelLabel", &TogetherGame::levelLabel)
        .field("endPanel", &TogetherGame::endPanel)
        .field("endPlayers", &TogetherGame::endPlayers)
        .field("nextControl", &TogetherGame::nextControl)
        .field("choiceButtons", &TogetherGame::choiceButtons)
        .field("computerPause", &TogetherGame::computerPause);
}

} // namespace pap
