// How large the game window opens: the factor the player or the desktop asks
// for, kept inside the screen's work area. Plain arithmetic on what the host
// has read from the system.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "game/model/definitions.h"

namespace velva::game {

constexpr double MIN_SCALE = 1.0;
constexpr double MAX_SCALE = 4.0;
// The desktop's resolution from which the window opens larger (1.5 x 96 dpi).
constexpr double LARGE_DPI = 144.0;

// What asks for a factor, strongest first.
struct ScaleRequests {
  double commandLine = 0;                    // --scale F; 0 when not given
  std::optional<std::string> gdkScale;       // GDK_SCALE as set
  std::optional<std::string> qtScaleFactor;  // QT_SCALE_FACTOR as set
  double xftDpi = 0;                         // Xft.dpi; 0 when unknown
};

// The factor of the first request that holds a number: the command line, then
// GDK_SCALE, QT_SCALE_FACTOR, then Xft.dpi / 96 when it is LARGE_DPI or more;
// 1 when none does. Limited to MIN_SCALE..MAX_SCALE.
double RequestedScale(const ScaleRequests& requests);

// A number from text in plain decimal form ("2", "1.5"); nullopt for anything
// else (an exponent, "inf", blanks, more than 16 characters).
std::optional<double> ParseScale(const std::string& text);

// Pixels around the surface that grow with it: the window's menu and status
// bars; and the room its frame takes on the screen.
struct WindowChrome {
  int32_t barsHeight = 0;    // menu bar + status bar at factor 1
  int32_t frameWidth = 0;    // window-manager frame, left + right
  int32_t frameHeight = 0;   // title bar + lower frame
};

// The largest factor up to `scale` at which a width x height surface with its
// bars (both times the factor) and the frame fits a workWidth x workHeight
// area; never below MIN_SCALE (a screen smaller than the game gets factor 1).
double FitScaleToWorkArea(double scale, int32_t width, int32_t height, const WindowChrome& chrome,
                          int32_t workWidth, int32_t workHeight);

// The surface pixel under pixel (x, y) of an areaWidth x areaHeight area that
// shows a surfaceWidth x surfaceHeight surface scaled to fit (gfx::ScaleToFit);
// false over the bars and outside the area. An area of the surface's own size
// shows it unscaled: every pixel inside is its own.
bool SurfacePointAt(int32_t x, int32_t y, int32_t areaWidth, int32_t areaHeight,
                    int32_t surfaceWidth, int32_t surfaceHeight, Point& at);

// A length times the factor, rounded to whole pixels.
int32_t Scaled(int32_t length, double scale);

}  // namespace velva::game
