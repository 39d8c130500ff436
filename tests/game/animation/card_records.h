// Card SuperSprite3D records without pictures: drawing through them projects
// (so tests can see where and how a card was drawn) but paints nothing.
#pragma once

#include "game/cards/card_maker.h"
#include "game/cards/super_sprite3d.h"

namespace velva::game::testing {

inline void MakeBareCardRecords() {
  SuperSprite3DInit();
  for (int i = 0; i <= CARD_BACK; ++i) CardSuperSprite[i] = SuperSprite3DCreate(nullptr, 72, 96);
}

// Where the card's record was last placed: its top-left card corner.
inline Point LastPlaced(int index) {
  const SuperSprite3D* r = CardSuperSprite[index];
  return {static_cast<int32_t>(r->position.x) - 36, static_cast<int32_t>(r->position.y) - 48};
}

}  // namespace velva::game::testing
