#include "game/shell/window_scale.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace velva::game {

namespace {

double Limit(double scale) { return std::clamp(scale, MIN_SCALE, MAX_SCALE); }

}  // namespace

std::optional<double> ParseScale(const std::string& text) {
  if (text.empty() || text.size() > 16) return std::nullopt;
  double value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value, std::chars_format::fixed);
  if (error != std::errc() || stop != end || !std::isfinite(value)) return std::nullopt;
  return value;
}

double RequestedScale(const ScaleRequests& requests) {
  if (requests.commandLine > 0) return Limit(requests.commandLine);
  for (const auto* variable : {&requests.gdkScale, &requests.qtScaleFactor}) {
    if (!*variable) continue;
    if (const std::optional<double> scale = ParseScale(**variable)) return Limit(*scale);
  }
  if (requests.xftDpi >= LARGE_DPI) return Limit(requests.xftDpi / 96.0);
  return MIN_SCALE;
}

double FitScaleToWorkArea(double scale, int32_t width, int32_t height, const WindowChrome& chrome,
                          int32_t workWidth, int32_t workHeight) {
  if (width <= 0 || height <= 0) return MIN_SCALE;
  const double across = double(workWidth - chrome.frameWidth) / width;
  const double down = double(workHeight - chrome.frameHeight) / (height + chrome.barsHeight);
  return std::max(MIN_SCALE, std::min({Limit(scale), across, down}));
}

int32_t Scaled(int32_t length, double scale) {
  return static_cast<int32_t>(std::lround(length * scale));
}

}  // namespace velva::game
