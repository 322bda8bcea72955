// Valid problem lines drawn at random, reproducibly from a seed, over the whole
// space of lines that each model accepts (the field table, the water options
// and the model table of the README):
//
//   conditions   temperature over the model's range (its ends included),
//                pressure 0.01 to 2 atm and volume 0.1 to 10 m3 (half of the
//                lines at 1 atm and 1 m3);
//   water        option 1 (relative humidity 0.0099 to 0.9999, below the
//                total pressure as vapour), -1 (ice saturation, up to
//                273 K), 2 (at least the water of RH 0.0099 as vapour, up
//                to 2e5 mol), 3 and 4 (1e-24 to 2e5 mol, most near the
//                solutes' amount);
//   dissociation -1, 0 and 1;
//   amounts      1e-20 to 1e2 mol, one species up to 1e6 times another;
//   compositions acidic, neutral, ammoniated, nitrate-, chloride- and
//                sodium-rich, bromide (Models I and II), sodium hydroxide
//                (Models III and IV), ammonia in water (alone or with a
//                little salt), hydroxide beside ammonium, and (every eighth
//                line) NH3 given together with an acid or a salt of each
//                anion the model takes beside ammonium;
//   options      trace gases 0, 3 or 4 (all alike or each its own), and pairs
//                of solid number and option, ice switched off by `1 3` or
//                `1 4` wherever a fixed humidity lies above ice saturation.
//
// Amounts are whole multiples of one unit, so that the charges of cations and
// anions balance exactly as written. Lines the input check refuses are never
// drawn: Na+ in Models I and II, Cl- or Br- beside NH4+ there, Br- in Models
// III and IV, a humidity whose vapour pressure reaches the total pressure, and
// Model IV's mixed compositions below 263.15 K, below RH 0.6, or with a salt
// of their ions switched off. NH3 counts as ammonium for the model's rules
// (it becomes NH4+ beside an acid), so that the lines stay valid whichever
// way the input check reads it.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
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
  // Spread evenly over the decades from lo to hi (both above 0).
  double log_uniform(double lo, double hi) { return std::exp(uniform(std::log(lo), std::log(hi))); }
  long log_integer(long lo, long hi) {
    const long n = std::lround(log_uniform(static_cast<double>(lo), static_cast<double>(hi) + 0.5));
    return std::clamp(n, lo, hi);
  }

 private:
  std::uint64_t state_;
};

// The kinds of composition drawn.
enum class Composition {
  Acidic,
  Neutral,
  Ammoniated,
  NitrateRich,
  ChlorideRich,
  SodiumRich,
  Bromide,
  SodiumHydroxide,
  AmmoniaInWater,
  AmmoniumHydroxide,
  AmmoniaWithAcid
};

inline const char* composition_name(Composition c) {
  switch (c) {
    case Composition::Acidic: return "acidic";
    case Composition::Neutral: return "neutral";
    case Composition::Ammoniated: return "ammoniated";
    case Composition::NitrateRich: return "nitrate-rich";
    case Composition::ChlorideRich: return "chloride-rich";
    case Composition::SodiumRich: return "sodium-rich";
    case Composition::Bromide: return "bromide";
    case Composition::SodiumHydroxide: return "NaOH";
    case Composition::AmmoniaInWater: return "NH3-in-water";
    case Composition::AmmoniumHydroxide: return "NH4+OH-";
    case Composition::AmmoniaWithAcid: return "NH3+acid";
  }
  return "?";
}

// One drawn line, with the words that say what kind of line it is (the
// composition, the water option and the options that set it apart).
struct RandomLine {
  std::string line, kind;
};

namespace random_detail {

// Vapour pressures (atm) of supercooled and stable liquid water and of ice:
// Murphy and Koop, Q. J. R. Meteorol. Soc. 131 (2005) 1539, eqs. 7 and 10.
// The models' own pressures differ from these by up to 6 % (the ratio of ice
// to water, below 230 K), so every bound drawn against them keeps a margin.
inline double water_pressure(double T) {
  const double lnp = 54.842763 - 6763.22 / T - 4.210 * std::log(T) + 0.000367 * T +
                     std::tanh(0.0415 * (T - 218.8)) * (53.878 - 1331.22 / T - 9.44523 * std::log(T) + 0.014025 * T);
  return std::exp(lnp) / 101325.0;
}
inline double ice_pressure(double T) {
  return std::exp(9.550426 - 5723.265 / T + 3.53068 * std::log(T) - 0.00728332 * T) / 101325.0;
}
// The margin kept from every bound that depends on these pressures.
inline constexpr double kMargin = 0.9;

// The value a number takes when printed as the line prints it.
inline double printed(const char* format, double x) {
  char b[40];
  std::snprintf(b, sizeof b, format, x);
  return std::strtod(b, nullptr);
}

// Counts of each ion in units of the line's amount unit.
struct Ions {
  long h = 0, nh4 = 0, na = 0, so4 = 0, no3 = 0, cl = 0, br = 0, oh = 0, nh3 = 0;
  long anion_charge() const { return 2 * so4 + no3 + cl + br + oh; }
  long total() const { return h + nh4 + na + so4 + no3 + cl + br + oh + nh3; }
};

struct ModelRules {
  bool at25, sodium, bromide, friese;
};

// A minor amount beside a major one: anything from one unit to the major's
// count, spread over the decades (one species up to 1e6 times another).
inline long minor(Draw& d, long major) { return major < 1 ? 0 : d.log_integer(1, major); }

// The counts of one composition. n is the count of its leading ion.
inline Ions draw_ions(Composition kind, const ModelRules& m, long n, Draw& d) {
  Ions c;
  switch (kind) {
    case Composition::Acidic:
      c.so4 = n;
      c.no3 = d.chance(0.5) ? minor(d, n) : 0;
      // Mostly a sizeable share of H+, sometimes a trace of it beside NH4+.
      c.h = d.chance(0.7) ? d.integer(c.anion_charge() / 4, c.anion_charge()) : minor(d, c.anion_charge());
      c.nh4 = c.anion_charge() - c.h;
      break;
    case Composition::Neutral:
    case Composition::Ammoniated:
      c.so4 = n;
      c.no3 = d.chance(0.3) ? minor(d, n / 2) : 0;
      c.nh4 = c.anion_charge();
      if (kind == Composition::Ammoniated) c.nh3 = minor(d, c.nh4);
      break;
    case Composition::NitrateRich:
      c.no3 = n;
      c.so4 = d.chance(0.6) ? d.integer(0, n / 4) : 0;
      c.nh4 = d.integer(0, c.anion_charge());
      if (m.sodium && d.chance(0.4)) c.na = d.integer(0, c.anion_charge() - c.nh4);
      c.h = c.anion_charge() - c.nh4 - c.na;
      break;
    case Composition::ChlorideRich:
      c.cl = n;
      c.so4 = d.chance(0.6) ? d.integer(0, n / 4) : 0;
      c.no3 = d.chance(0.5) ? minor(d, n / 4) : 0;
      if (m.bromide && d.chance(0.3)) c.br = minor(d, n);
      // The "trop" models take no Cl- beside NH4+.
      c.nh4 = m.sodium ? d.integer(0, c.anion_charge()) : 0;
      if (m.sodium && d.chance(0.4)) c.na = d.integer(0, c.anion_charge() - c.nh4);
      c.h = c.anion_charge() - c.nh4 - c.na;
      break;
    case Composition::SodiumRich:
      c.so4 = d.integer(0, n);
      c.no3 = d.integer(0, n);
      c.cl = d.integer(0, n);
      if (c.so4 + c.no3 + c.cl == 0) c.so4 = n;
      c.na = d.integer(c.anion_charge() / 2, c.anion_charge());
      c.nh4 = d.integer(0, c.anion_charge() - c.na);
      c.h = c.anion_charge() - c.na - c.nh4;
      break;
    case Composition::Bromide:
      // Hydrobromic acid, with a little of the other acids.
      c.br = n;
      if (d.chance(0.3)) c.so4 = minor(d, n);
      if (d.chance(0.3)) c.no3 = minor(d, n);
      if (d.chance(0.3)) c.cl = minor(d, n);
      c.h = c.anion_charge();
      break;
    case Composition::SodiumHydroxide:
      c.oh = n;
      if (d.chance(0.5)) {
        const long k = d.integer(0, 2);
        (k == 0 ? c.so4 : k == 1 ? c.no3 : c.cl) = minor(d, n);
      }
      if (d.chance(0.2)) c.nh4 = minor(d, c.anion_charge() / 2);
      c.na = c.anion_charge() - c.nh4;
      if (d.chance(0.25)) c.nh3 = minor(d, n);
      break;
    case Composition::AmmoniaInWater:
      // NH3 alone, or with a little ammonium (or an acid that it neutralises)
      // or sodium salt: ammonia in excess of every acid.
      c.nh3 = n;
      if (d.chance(0.5)) {
        if (d.chance(0.5)) c.so4 = minor(d, n / 2);
        else c.no3 = minor(d, n / 2);
        const long k = d.integer(0, m.sodium ? 2 : 1);
        (k == 0 ? c.nh4 : k == 1 ? c.h : c.na) = c.anion_charge();
      }
      break;
    case Composition::AmmoniumHydroxide:
      // OH- beside NH4+ (the input turns them into NH3 and water), with the
      // anions of an ammonium salt; in Models III and IV sodium may carry
      // some of the charge.
      c.oh = n;
      if (d.chance(0.5)) c.so4 = minor(d, n);
      if (d.chance(0.3)) c.no3 = minor(d, n);
      if (m.sodium && d.chance(0.2)) c.cl = minor(d, n);
      if (m.sodium && d.chance(0.3)) c.na = d.integer(1, c.anion_charge() - 1);
      c.nh4 = c.anion_charge() - c.na;
      break;
    case Composition::AmmoniaWithAcid: {
      // NH3 given with H2SO4, HNO3 or (where the model takes Cl- beside
      // NH4+) HCl, with a salt of the same anions, or with the salt alone;
      // the NH3 from a trace of the H+ to a million units beyond it, so that
      // the input neutralises now the one, now the other entirely.
      auto anion = [&](long k) -> long& { return k == 0 ? c.so4 : k == 1 ? c.no3 : c.cl; };
      const long k = d.integer(0, m.sodium ? 2 : 1);
      anion(k) = n;
      if (d.chance(0.3)) {
        const long j = d.integer(0, m.sodium ? 2 : 1);
        if (j != k) anion(j) = minor(d, n);
      }
      const long charge = c.anion_charge();
      const double share = d.uniform(0, 1);
      c.h = share < 0.5 ? charge : share < 0.75 ? d.integer(1, charge) : 0;
      if (m.sodium && d.chance(0.5)) c.na = charge - c.h;
      else c.nh4 = charge - c.h;
      const double r = d.uniform(0, 1);
      c.nh3 = r < 0.35 || c.h == 0 ? minor(d, std::max(c.h, n)) : r < 0.5 ? c.h : c.h + d.log_integer(1, 1000000);
      break;
    }
  }
  return c;
}

inline ModelRules rules_of(std::string_view model) {
  return {model == "Model III", model == "Model III" || model == "Model IV", model == "Model I" || model == "Model II",
          model == "Model IV"};
}

// A line of the composition `kind`: its amounts, conditions, water and options.
inline RandomLine line_of_kind(const ModelRules& m, Composition kind, Draw& d) {
  // The leading ion's count and the unit: four lines in ten over the amounts
  // of the everyday batch (1e-15 to 1e-4 mol), the rest over 1e-20 to 1e2.
  const bool everyday = d.chance(0.4);
  const long n = everyday ? d.integer(10, 100000) : d.log_integer(10, 1000000);
  const int exponent = static_cast<int>(everyday ? d.integer(-16, -9) : d.integer(-20, -4));
  const Ions c = draw_ions(kind, m, n, d);

  // Model IV's narrower conditions for mixed compositions (NH3 counted with
  // the ammonium it becomes).
  const bool ammonium = c.nh4 > 0 || c.nh3 > 0;
  const bool restricted = m.friese && (ammonium || c.na > 0) && (c.na > 0 || c.cl > 0 || c.oh > 0);
  const bool exemptRH = !ammonium && c.no3 == 0 && c.cl == 0 && c.oh == 0;

  // The water option: 1 four lines in ten, -1 one in ten (where the model
  // goes below 273.15 K), 2 two in ten, 3 and 4 the rest.
  const double w = d.uniform(0, 1);
  int option = w < 0.4 ? 1 : w < 0.5 ? -1 : w < 0.7 ? 2 : w < 0.85 ? 3 : 4;
  if (option == -1 && m.at25) option = 1;

  // The conditions; the ends of the temperature range now and then. Ice
  // saturation stays below the highest humidity accepted (0.9999) up to
  // 273.14 K only.
  const double Tlo = restricted ? 263.15 : 180.0, Thi = option == -1 ? 273.0 : 330.0;
  double T = 298.15;
  if (!m.at25) {
    const double e = d.uniform(0, 1);
    T = e < 0.03 ? Tlo : e < 0.06 ? Thi : printed("%.2f", d.uniform(Tlo, Thi));
  }
  double P = d.chance(0.5) ? 1.0 : printed("%.4g", d.log_uniform(0.01, 2.0));
  const double V = d.chance(0.5) ? 1.0 : printed("%.4g", d.log_uniform(0.1, 10.0));
  const double Pw = water_pressure(T);
  const double iceRH = T < 273.15 ? ice_pressure(T) / Pw : 2.0;

  // The water value.
  double water = 0;
  bool iceOff = false;
  if (option == 1) {
    const double lo = restricted && !exemptRH ? 0.6 : 0.0099;
    // The vapour's pressure stays below the total pressure.
    if (kMargin * P / Pw < lo) P = 1.0;
    const double hi = std::min(0.9999, kMargin * P / Pw);
    const double e = d.uniform(0, 1);
    if (e < 0.15 && lo < 0.1) water = d.log_uniform(lo, std::min(0.1, hi));
    else if (e < 0.3 && hi > 0.98) water = d.uniform(0.98, hi);
    else water = d.uniform(lo, std::min(0.98, hi));
    water = std::clamp(printed("%.4f", water), lo, hi);
    // Above ice saturation only with ice switched off.
    iceOff = water > kMargin * iceRH;
  } else if (option == 2) {
    const double air = V * 44.615768 * 273.15 / T * P;
    const double least = 0.0099 * Pw / (P - 0.0099 * Pw) * air / kMargin;
    // The water that saturates the air, where the air can be saturated.
    const double saturating = P > 1.05 * Pw ? Pw / (P - Pw) * air : 10 * least;
    water = d.chance(0.65) ? saturating * d.uniform(0.03, 3.0) : d.log_uniform(least, 2.0e5);
    water = std::clamp(printed("%.6g", water), least, 2.0e5);
  } else if (option == 3 || option == 4) {
    const double solutes = static_cast<double>(c.total()) * std::pow(10.0, exponent);
    water = d.chance(0.7) ? solutes * std::pow(10.0, d.uniform(-0.5, 4.0)) : d.log_uniform(1.0e-24, 2.0e5);
    water = std::clamp(printed("%.6g", water), 1.0e-24, 2.0e5);
  }

  // The water dissociation switch: by the program half of the time.
  const double s = d.uniform(0, 1);
  const int dissociation = s < 0.5 ? 0 : s < 0.75 ? 1 : -1;

  // Trace gases: all equilibrated, all kept out, or each its own.
  long gases[5] = {0, 0, 0, 0, 0};
  const double g = d.uniform(0, 1);
  const bool gasesMixed = g >= 0.65;
  for (long& x : gases) {
    if (g < 0.45) x = 0;
    else if (g < 0.55) x = 3;
    else if (g < 0.65) x = 4;
    else x = d.chance(0.5) ? 0 : d.chance(0.5) ? 3 : 4;
  }

  // Solid switches: none in most lines, a few solids, or the acid hydrates
  // (as in the example of cold sulfuric acid); Model IV's mixed compositions
  // switch off none of the salts that their ions could form.
  std::vector<std::pair<long, long>> pairs;
  const double p = d.uniform(0, 1);
  if (p >= 0.55 && p < 0.62) {
    for (long k = 3; k <= 7; ++k) pairs.push_back({k, 3});
  } else if (p >= 0.62) {
    const long count = d.integer(1, 4);
    for (long k = 0; k < count; ++k) {
      const long solid = d.integer(1, 30);
      long o = d.chance(0.25) ? 0 : d.chance(0.5) ? 3 : 4;
      if (restricted && solid >= 10 && solid <= 27) o = 0;
      if (std::none_of(pairs.begin(), pairs.end(), [&](const auto& q) { return q.first == solid; }))
        pairs.push_back({solid, o});
    }
  }
  if (iceOff) {
    const long o = d.chance(0.5) ? 3 : 4;
    auto ice = std::find_if(pairs.begin(), pairs.end(), [](const auto& q) { return q.first == 1; });
    if (ice == pairs.end()) pairs.push_back({1, o});
    else if (ice->second == 0) ice->second = o;
  }

  // The line.
  auto amount = [&](long count) {
    if (count == 0) return std::string("0.0");
    return std::to_string(count) + "e" + std::to_string(exponent);
  };
  char head[160];
  std::snprintf(head, sizeof head, "%.2f %.4g %.4g %d %d %.6g", T, P, V, option, dissociation,
                option == -1 ? 0.0 : water);
  std::string line = head;
  for (const long x : {c.h, c.nh4, c.na, c.so4, c.no3, c.cl, c.br, c.oh, c.nh3}) line += " " + amount(x);
  for (const long x : gases) line += " " + std::to_string(x);
  line += " " + std::to_string(pairs.size());
  for (const auto& [solid, o] : pairs) line += " " + std::to_string(solid) + " " + std::to_string(o);

  // What kind of line it is.
  std::string words = std::string(composition_name(kind)) + " w" + std::to_string(option) + " d" +
                      std::to_string(dissociation);
  if (option == 1 && water < 0.1) words += " low-RH";
  if (option == 1 && water > 0.98) words += " high-RH";
  if (iceOff) words += " ice-off";
  if (P != 1.0 || V != 1.0) words += " PV";
  if (!everyday && exponent + std::log10(static_cast<double>(n)) < -13) words += " tiny";
  if (!everyday && exponent + std::log10(static_cast<double>(n)) > -3) words += " large";
  if ((option == 3 || option == 4) && water < 1.0e-12) words += " little-water";
  if (option >= 2 && water > 10) words += " much-water";
  if (gases[0] != 0 && gases[1] != 0 && gases[2] != 0 && gases[3] != 0 && gases[4] != 0) words += " gases-off";
  else if (gasesMixed) words += " gases-mixed";
  if (!pairs.empty()) words += " solids";
  return {line, words};
}

}  // namespace random_detail

// One random valid problem line of the model ("Model I" to "Model IV").
inline RandomLine random_line(std::string_view model, Draw& d) {
  using namespace random_detail;
  const ModelRules m = rules_of(model);
  // The composition: each kind the model takes equally often.
  std::vector<Composition> kinds = {Composition::Acidic,      Composition::Neutral,        Composition::Ammoniated,
                                    Composition::NitrateRich, Composition::ChlorideRich,   Composition::AmmoniaInWater,
                                    Composition::AmmoniumHydroxide};
  if (m.sodium) kinds.insert(kinds.end(), {Composition::SodiumRich, Composition::SodiumHydroxide});
  if (m.bromide) kinds.push_back(Composition::Bromide);
  const Composition kind = kinds[static_cast<std::size_t>(d.integer(0, static_cast<long>(kinds.size()) - 1))];
  return line_of_kind(m, kind, d);
}

// One random valid line of the model in which NH3 is given with an acid or a salt.
inline RandomLine random_ammonia_line(std::string_view model, Draw& d) {
  return random_detail::line_of_kind(random_detail::rules_of(model), Composition::AmmoniaWithAcid, d);
}

// One random valid problem line of the model ("Model I" to "Model IV").
inline std::string random_problem(std::string_view model, Draw& d) { return random_line(model, d).line; }

// count lines of the model from the seed. Every eighth line gives NH3 with an
// acid or a salt; it comes from a generator of its own, and the line it
// replaces is still drawn, so that every other line stays the seed's.
inline std::vector<RandomLine> random_lines(std::string_view model, std::uint64_t seed, int count) {
  Draw d(seed);
  std::vector<RandomLine> lines;
  for (int k = 0; k < count; ++k) {
    lines.push_back(random_line(model, d));
    if (k % 8 == 7) {
      Draw own(Draw(seed ^ 0x5DEECE66DULL).next() + static_cast<std::uint64_t>(k));
      lines.back() = random_ammonia_line(model, own);
    }
  }
  return lines;
}

inline std::vector<std::string> random_problems(std::string_view model, std::uint64_t seed, int count) {
  std::vector<std::string> lines;
  for (RandomLine& r : random_lines(model, seed, count)) lines.push_back(std::move(r.line));
  return lines;
}

}  // namespace eraz_test
