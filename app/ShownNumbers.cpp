#include "ShownNumbers.h"

#include <charconv>
#include <cmath>
#include <iterator>
#include <limits>

#include "roundtrip/SheetNumbers.h"

namespace {

// How far, in steps from one double to the next, a number that shows as the
// typed one is looked for on either side; the rounding of one multiplication
// and one addition is a few steps at most.
constexpr int kNeighbours = 64;

double RoundToDigits(double value, int digits) {
  char text[40];
  const auto written = std::to_chars(std::begin(text), std::end(text), value,
                                     std::chars_format::scientific, digits - 1);
  double rounded = value;
  std::from_chars(text, written.ptr, rounded);
  return rounded;
}

}  // namespace

double InternalShownAs(double shown, const UnitConvList& units, UnitSet set) {
  const double typed = TelmRoundTrip::RoundToSheetDigits(shown);
  const double direct = units.FromUnitSet(typed, set);
  if (!std::isfinite(direct)) {
    return direct;
  }
  const auto showsAsTyped = [&](double internal) {
    return std::isfinite(internal) &&
           TelmRoundTrip::RoundToSheetDigits(units.ToUnitSet(internal, set)) == typed;
  };
  for (int digits = 1; digits <= 16; ++digits) {
    if (const double shorter = RoundToDigits(direct, digits); showsAsTyped(shorter)) {
      return shorter;
    }
  }
  if (showsAsTyped(direct)) {
    return direct;
  }
  double above = direct;
  double below = direct;
  for (int step = 0; step < kNeighbours; ++step) {
    above = std::nextafter(above, std::numeric_limits<double>::infinity());
    if (showsAsTyped(above)) {
      return above;
    }
    below = std::nextafter(below, -std::numeric_limits<double>::infinity());
    if (showsAsTyped(below)) {
      return below;
    }
  }
  return direct;
}
