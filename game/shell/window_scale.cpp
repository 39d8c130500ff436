/*
 * Reduces the requests for a window factor to one number, fits it to the work area, maps a point
 * of the scaled area back to a surface pixel and rounds scaled lengths; the functions keep no
 * state.
 */
#include "game/shell/window_scale.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/gfx/scale.h"

namespace velva::game {

namespace {

double Limit(double scale) { return std::clamp(scale, MIN_SCALE, MAX_SCALE); }

}  // namespace

std::optional<double> ParseScale(const std::string& text) {
  if (text.empty() || text.size() > 16) return std::nullopt;
  double value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value, std::chars_format::fixed);
  // Trailing characters are refused, chars_format::fixed refuses exponents, and the finiteness
  // check refuses infinity and NaN; a negative number parses and is limited later.
  if (error != std::errc() || stop != end || !std::isfinite(value)) return std::nullopt;
  return value;
}

double RequestedScale(const ScaleRequests& requests) {
  if (requests.commandLine > 0) return Limit(requests.commandLine);
  for (const auto* variable : {&requests.gdkScale, &requests.qtScaleFactor}) {
    if (!*variable) continue;
    if (const std::optional<double> scale = ParseScale(**variable)) return Limit(*scale);
  }
  // Example: 144 dpi gives 1.5 and 192 gives 2, while 120 dpi is below LARGE_DPI and gives 1.
  if (requests.xftDpi >= LARGE_DPI) return Limit(requests.xftDpi / 96.0);
  return MIN_SCALE;
}

double FitScaleToWorkArea(double scale, int32_t width, int32_t height, const WindowChrome& chrome,
                          int32_t workWidth, int32_t workHeight) {
  if (width <= 0 || height <= 0) return MIN_SCALE;
  const double across = double(workWidth - chrome.frameWidth) / width;
  const double down = double(workHeight - chrome.frameHeight) / (height + chrome.barsHeight);
  // Example: scale 2, surface 800 x 600, frame 20 x 80, no bars, work area 1920 x 1040: across =
  // 1900 / 800 = 2.375, down = 960 / 600 = 1.6, result 1.6.
  return std::max(MIN_SCALE, std::min({Limit(scale), across, down}));
}

bool SurfacePointAt(int32_t x, int32_t y, int32_t areaWidth, int32_t areaHeight,
                    int32_t surfaceWidth, int32_t surfaceHeight, Point& at) {
  if (areaWidth == surfaceWidth && areaHeight == surfaceHeight) {
    if (x < 0 || y < 0 || x >= areaWidth || y >= areaHeight) return false;
    at = {x, y};
    return true;
  }
  const gfx::FitRect fit = gfx::FitInside(surfaceWidth, surfaceHeight, areaWidth, areaHeight);
  int sx = 0, sy = 0;
  if (!gfx::SourcePixelAt(fit, surfaceWidth, surfaceHeight, x, y, sx, sy)) return false;
  at = {sx, sy};
  return true;
}

int32_t Scaled(int32_t length, double scale) {
  // lround rounds halves away from zero: 800 x 1.5 gives 1200, and 11 x 1.5 = 16.5 gives 17.
  return static_cast<int32_t>(std::lround(length * scale));
}

}  // namespace velva::game
