/*
 * Hands out the four picture files compiled into the program, each as a pointer to its bytes and
 * their count, built from arrays that are only declared here and defined elsewhere in the build.
 */
#include "game/assets/card_assets.h"

namespace velva::game {

extern const uint8_t kBigSuitSheet[];
extern const size_t kBigSuitSheet_size;
extern const uint8_t kSmallSuitSheet[];
extern const size_t kSmallSuitSheet_size;
extern const uint8_t kBlankFace[];
extern const size_t kBlankFace_size;
extern const uint8_t kCardBack[];
extern const size_t kCardBack_size;

EmbeddedPng BigSuitSheetPng() { return {kBigSuitSheet, kBigSuitSheet_size}; }
EmbeddedPng SmallSuitSheetPng() { return {kSmallSuitSheet, kSmallSuitSheet_size}; }
EmbeddedPng BlankFacePng() { return {kBlankFace, kBlankFace_size}; }
EmbeddedPng CardBackPng() { return {kCardBack, kCardBack_size}; }

}  // namespace velva::game
