// The software renderer: everything the game draws, with nothing tied to a window.
// Include this one header; the parts live in the headers below.
#pragma once

#include "platform/gfx/color.h"
#include "platform/gfx/drawing.h"
#include "platform/gfx/font.h"
#include "platform/gfx/image.h"
#include "platform/gfx/screen.h"
#include "platform/gfx/sprite.h"
#include "platform/gfx/sprite3d.h"
