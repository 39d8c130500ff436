// The four embedded card pictures, as PNG files with 8-bit alpha compiled into
// the program; decoded at start-up by the card renderer.
#pragma once

#include <cstddef>
#include <cstdint>

namespace velva::game {

struct EmbeddedPng {
  const uint8_t* data;  // static storage, never freed
  size_t size;          // bytes
};

EmbeddedPng BigSuitSheetPng();    // 106 x 138: diamond, heart / spade, club, each 53 x 69
EmbeddedPng SmallSuitSheetPng();  // 53 x 69: the same at 26 x 34
EmbeddedPng BlankFacePng();       // 100 x 150 white face, rounded, bevelled
EmbeddedPng CardBackPng();        // 100 x 150 marbled rose back

}  // namespace velva::game
