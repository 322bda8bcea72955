// Valid problem lines drawn at random, reproducibly from a seed, over the
// ranges each model accepts: temperature, relative humidity or total water,
// and compositions that are acidic, neutral, ammoniated, nitrate-, chloride-
// or sodium-rich, with the trace gases equilibrated or not.
//
// Amounts are whole multiples of one unit (1e-16 to 1e-9 mol), so that the
// charges of cations and anions balance exactly as written. Compositions the
// "friese" model refuses (mixed cations with Na+ or Cl- below 263.15 K or
// below RH 0.6) are not drawn.
#pragma once

#include <cmath>
#include <cstdint>
#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace eraz_test {

// A small generator of its own (splitmix64): the same lines from the same seed
// with every compiler and library.
class Draw {
 public:
  explicit Draw(std::uint64_t seed) : state_(seed) {}
  std::uint64_t next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }
  double uniform(double lo, double hi) { return lo + (hi - lo) * (static_cast<double>(next() >> 11) * 0x1.0p-53); }
  long integer(long lo, long hi) { return lo + static_cast<long>(next() % static_cast<std::uint64_t>(hi - lo + 1)); }
  bool chance(double p) { return uniform(0, 1) < p; }

 private:
  std::uint64_t state_;
};

// The kinds of composition drawn.
enum class Composition { Acidic, Neutral, Ammoniated, NitrateRich, ChlorideRich, SodiumRich };

// One random valid problem line of the model ("Model I" to "Model IV").
inline std::string random_problem(std::string_view model, Draw& d) {
  const bool at25 = model == "Model III";
  const bool sodium = model == "Model III" || model == "Model IV";
  const bool friese = model == "Model IV";

  const int kinds = sodium ? 6 : 5;
  const auto kind = static_cast<Composition>(d.integer(0, kinds - 1));
  // Counts of each ion in units of u mol.
  long so4 = 0, no3 = 0, cl = 0, h = 0, nh4 = 0, na = 0, nh3 = 0;
  const long n = d.integer(10, 100000);
  switch (kind) {
    case Composition::Acidic:
      so4 = n;
      no3 = d.chance(0.5) ? d.integer(0, n) : 0;
      break;
    case Composition::Neutral:
    case Composition::Ammoniated:
      so4 = n;
      no3 = d.chance(0.3) ? d.integer(0, n / 2) : 0;
      break;
    case Composition::NitrateRich:
      no3 = n;
      so4 = d.integer(0, n / 4);
      break;
    case Composition::ChlorideRich:
      cl = n;
      so4 = d.integer(0, n / 4);
      no3 = d.chance(0.5) ? d.integer(0, n / 4) : 0;
      break;
    case Composition::SodiumRich:
      so4 = d.integer(0, n);
      no3 = d.integer(0, n);
      cl = d.integer(0, n);
      if (so4 + no3 + cl == 0) so4 = n;
      break;
  }
  const long charge = 2 * so4 + no3 + cl;
  switch (kind) {
    case Composition::Acidic:
      h = d.integer(charge / 4, charge);
      nh4 = charge - h;
      break;
    case Composition::Neutral:
      nh4 = charge;
      break;
    case Composition::Ammoniated:
      nh4 = charge;
      nh3 = d.integer(1, charge);
      break;
    case Composition::NitrateRich:
    case Composition::ChlorideRich:
      // The "trop" models take no Cl- beside NH4+.
      nh4 = (cl > 0 && !sodium) ? 0 : d.integer(0, charge);
      if (sodium && d.chance(0.4)) na = d.integer(0, charge - nh4);
      h = charge - nh4 - na;
      break;
    case Composition::SodiumRich:
      na = d.integer(charge / 2, charge);
      nh4 = d.integer(0, charge - na);
      h = charge - na - nh4;
      break;
  }
  const bool mixed = nh4 > 0 || na > 0;
  const bool restricted = friese && mixed && (na > 0 || cl > 0);

  double T = at25 ? 298.15 : d.uniform(180, 330);
  if (restricted && T < 263.15) T = d.uniform(263.15, 330);
  // Below 273.15 K the humidity stays below that of ice saturation (an
  // approximation that errs low), where the input would refuse it.
  const double iceRH = T < 273.15 ? 0.97 * std::exp(-722.9 * (1 / T - 1 / 273.15)) : 1.0;
  const bool totalWater = d.chance(0.25);
  double water = 0;
  if (totalWater) {
    // A share of the water that saturates 1 m3 (Magnus's formula), enough
    // for the humidity of all of it as vapour to exceed the lowest accepted.
    const double t = T - 273.15;
    const double saturated = 611.2 * std::exp(17.62 * t / (243.12 + t)) / (8.314 * T);
    water = saturated * d.uniform(0.03, std::min(3.0, 0.9 * iceRH));
  } else {
    water = d.uniform(restricted ? 0.6 : 0.1, std::min(0.98, iceRH));
  }
  const bool gases = d.chance(0.7);
  const double unit = std::pow(10.0, static_cast<double>(d.integer(-16, -9)));

  char buf[400];
  auto amount = [&](long count) {
    static thread_local char a[40];
    if (count == 0) return std::string("0.0");
    std::snprintf(a, sizeof a, "%lde%d", count, static_cast<int>(std::lround(std::log10(unit))));
    return std::string(a);
  };
  const char* g = gases ? "0 0 0 0 0" : "3 3 3 3 3";
  std::snprintf(buf, sizeof buf, "%.2f 1.0 1.0 %d 0 %.6g %s %s %s %s %s %s 0.0 0.0 %s %s 0", T, totalWater ? 2 : 1,
                water, amount(h).c_str(), amount(nh4).c_str(), amount(na).c_str(), amount(so4).c_str(),
                amount(no3).c_str(), amount(cl).c_str(), amount(nh3).c_str(), g);
  return buf;
}

// count lines of the model from the seed.
inline std::vector<std::string> random_problems(std::string_view model, std::uint64_t seed, int count) {
  Draw d(seed);
  std::vector<std::string> lines;
  for (int k = 0; k < count; ++k) lines.push_back(random_problem(model, d));
  return lines;
}

}  // namespace eraz_test
