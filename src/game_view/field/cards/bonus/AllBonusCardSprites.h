#pragma once

// Every bonus kind, for the factory.
#include "game_view/field/cards/bonus/BonusBlackHurricaneCardSprite.h"
#include "game_view/field/cards/bonus/BonusCoinsCardSprite.h"
#include "game_view/field/cards/bonus/BonusFlowerCardSprite.h"
#include "game_view/field/cards/bonus/BonusGoldenCardSprite.h"
#include "game_view/field/cards/bonus/BonusHurricaneCardSprite.h"
#include "game_view/field/cards/bonus/BonusRedHurricaneCardSprite.h"
#include "game_view/field/cards/bonus/RandomBonusCardSprite.h"
#include "game_view/field/cards/bonus/WildCardSprite.h"
