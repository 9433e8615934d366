#pragma once

// Every special kind, for the factory.
#include "game_view/field/cards/behaviour/BombCardSprite.h"
#include "game_view/field/cards/behaviour/HunterCardSprite.h"
#include "game_view/field/cards/behaviour/KeyHurricaneCardSprite.h"
#include "game_view/field/cards/behaviour/LockedCardSprite.h"
#include "game_view/field/cards/behaviour/RemoverCardSprite.h"
#include "game_view/field/cards/behaviour/SealedCardSprite.h"
#include "game_view/field/cards/behaviour/VictimCardSprite.h"
