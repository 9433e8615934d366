#pragma once

// Every special kind, for the factory.
#include "game_view/field/cards/special/BombCardSprite.h"
#include "game_view/field/cards/special/HunterCardSprite.h"
#include "game_view/field/cards/special/KeyHurricaneCardSprite.h"
#include "game_view/field/cards/special/LockedCardSprite.h"
#include "game_view/field/cards/special/RemoverCardSprite.h"
#include "game_view/field/cards/special/SealedCardSprite.h"
#include "game_view/field/cards/special/VictimCardSprite.h"
