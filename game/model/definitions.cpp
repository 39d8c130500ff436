/*
 * Defines the pointer and button globals the shell writes each frame.
 */
#include "definitions.h"

namespace velva::game {

Point mouse;
int32_t mouseLeft = 0;
int32_t mouseRight = 0;

}  // namespace velva::game
