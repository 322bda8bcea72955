#include "organics/organic_routines.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "common/general_routines.h"
#include "common/modesofuse.h"
#include "common/string_routines.h"
#include "common/units.h"
#include "density/density_a.h"
#include "density/density_related.h"
#include "organics/organic_registrations.h"
#include "organics/organic_related.h"
#include "platform/fformat.h"
#include "platform/funits.h"
#include "solutes/unifac_related.h"
#include "thermo/charges.h"
#include "thermo/extraproperties_routines.h"
#include "thermo/pitzionorgparas_data.h"
#include "thermo/reference1.h"
#include "thermo/reference2.h"
#include "thermo/reference3.h"
#include "thermo/species.h"
#include "thermo/species_routines.h"
#include "thermo/thermodata.h"
#include "web/wwwform_refusals.h"
#include "web/wwwreaddata_routines.h"

namespace ORGANIC_ROUTINES {

using REFERENCE3::ACTEQNPARAS_R;
using REFERENCE3::IACTEQNS_R;
using REFERENCE3::IMODELS_R;

namespace {

using REFERENCE2::NREACTION_R;

// Whether (type, index) is the neutral of compound species S in either liquid
// phase. A compound present only in the second liquid phase has its
// protonation and its salts built from (8, S); its salt option must find them.
bool is_organic_neutral(int64 type, int64 index, int64 S) { return (type == 3 || type == 8) && index == S; }

constexpr int64 kFirstOrganicReaction = 50;

// Switches off, by option IOPTION, the aminium salts of the amine S that the
// sum of codes ICODE names, the largest code first. With `existing`, the
// named salts that the amine does not form are passed over; otherwise one of
// them ends the run.
void AMINESALTSOFF(const fort::FRef<int64, 2>& OPTIONS_SPECIES, int64 ICODE, int64 IOPTION, int64 ISPECIES,
                   bool existing = false) {
  constexpr std::array<int64, 3> CODES = {1, 2, 4};
  constexpr std::array<int64, 3> ANIONS = {2, 3, 4};
  int64 NFOUND = 0;
  int64 NSWITCHEDOFF = 0;
  int64 remainder = ICODE;
  for (int64 ISALT = 3; ISALT >= 1; --ISALT) {
    const int64 code = ORGANICSALTCODES[static_cast<std::size_t>(ISALT - 1)];
    const int64 RESID = remainder - code;
    if (RESID < 0) continue;
    remainder = RESID;
    const auto at = std::find(CODES.begin(), CODES.end(), code);
    ++NFOUND;
    const int64 s = IFINDORGANICPRODUCT(ISPECIES, 4, ANIONS[static_cast<std::size_t>(at - CODES.begin())]);
    if (s > 0) {
      OPTIONS_SPECIES(4, s) = IOPTION;
      ++NSWITCHEDOFF;
    }
    if (RESID == 0) break;
  }
  if (NSWITCHEDOFF != NFOUND && !existing) {
    fort::write(UNITS::nUnit_Err,
                "(/,1X,'Error - formation of ',I1,' aminium salts should have been',/,1X,'switched off for (amine) "
                "neutral species ',I3,', but only',/,1X,I1,' of these were found. The summed integer code of the',/,"
                "1X,'specified salts is ',I3,'. Stop in routine AmineSaltsOff.')",
                NFOUND, ISPECIES, NSWITCHEDOFF, ICODE);
    GENERAL_ROUTINES::WWWSTOPPROGRAM();
  }
}

}  // namespace

int64 IFINDORGANICPRODUCT(int64 ISPECIES, int64 ITYPE, std::optional<int64> IANION) {
  for (int64 r = kFirstOrganicReaction; r <= kMaxReactions; ++r) {
    const int64 productType = NREACTION_R(5, 1, r);
    if (productType != ITYPE) continue;
    const int64 t1 = NREACTION_R(1, 1, r), i1 = NREACTION_R(1, 2, r);
    const int64 t2 = NREACTION_R(2, 1, r), i2 = NREACTION_R(2, 2, r);
    bool match = false;
    if (ITYPE == 4 || ITYPE == 9) {
      if (!IANION) {
        match = is_organic_neutral(t1, i1, ISPECIES) && (t2 == 99 || SPECIES_ROUTINES::ISH2O(t2, i2));
      } else {
        match = SPECIES_ROUTINES::ISH(t1, i1) && NREACTION_R(1, 3, r) > 0 && is_organic_neutral(t2, i2, ISPECIES) &&
                NREACTION_R(3, 1, r) == 2 && NREACTION_R(3, 2, r) == *IANION;
      }
    } else if (ITYPE == 5) {
      match = is_organic_neutral(t1, i1, ISPECIES) && t2 == 99;
    }
    if (match) return NREACTION_R(5, 2, r);
  }
  return 0;
}

int64 IAMINEPROTONATION(int64 ISPECIES) {
  for (int64 r = kFirstOrganicReaction; r <= kMaxReactions; ++r) {
    if (NREACTION_R(6, 1, r) == REFERENCE2::kAmine &&
        is_organic_neutral(NREACTION_R(2, 1, r), NREACTION_R(2, 2, r), ISPECIES))
      return r;
    if (NREACTION_R(1, 1, r) == 99) break;
  }
  return 0;
}

void SETORGSALTOPTIONS(const fort::FRef<int64, 2>& OPTIONS_SPECIES, int64 ISALTOPTION, int64 ISPECIES) {
  const int64 maxCode = ORGANICSALTCODES[0] + ORGANICSALTCODES[1] +
                        ORGANICSALTCODES[2];
  if (ISALTOPTION > maxCode) {
    fort::write(UNITS::nUnit_Err,
                "(/,1X,'Error - for neutral species number ',I2,' the total value of',/,1X,'the organic salt options "
                "(',I2,') is greater than the',/,1X,'maximum possible (',I2,'). This should not occur. Stop in ',/,"
                "1X,'routine SetOrgSaltOptions.')",
                ISPECIES, ISALTOPTION, maxCode);
    GENERAL_ROUTINES::WWWSTOPPROGRAM();
  }
  const int64 r = IAMINEPROTONATION(ISPECIES);
  const bool LAMINE = r > 0;
  bool LDISSOCON = false;
  if (LAMINE) {
    const int64 option = OPTIONS_SPECIES(NREACTION_R(5, 1, r), NREACTION_R(5, 2, r));
    LDISSOCON = option != 3 && option != 4;
  }
  const bool LSALTOPTIONS = ISALTOPTION > 0;
  if (LAMINE) {
    if (LDISSOCON && LSALTOPTIONS) AMINESALTSOFF(OPTIONS_SPECIES, ISALTOPTION, 4, ISPECIES);
    // Without its protonation the amine forms none of its salts, however
    // few it has: all of those it has are switched off.
    if (!LDISSOCON) AMINESALTSOFF(OPTIONS_SPECIES, maxCode, 3, ISPECIES, true);
  } else if (LSALTOPTIONS) {
    fort::write(UNITS::nUnit_Err,
                "(/,1X,'Error - neutral species number ',I2,' is not an amine, but',/,1X,'the organic salt options "
                "\"',I2,'\" have been specified. This',/,1X,'should not occur. Stop in routine SetOrgSaltOptions.')",
                ISPECIES, ISALTOPTION);
    GENERAL_ROUTINES::WWWSTOPPROGRAM();
  }
}

void PROCESSORGANICDATA(const fort::FRef<real, 2>& MOLES_SPECIES, const fort::FRef<int64, 2>& OPTIONS_SPECIES,
                        const fort::FRef<bool, 2>& LCASESORG, const fort::FRef<real, 1>& AMOUNTS,
                        const fort::FRef<int64, 1>& GASOPTIONS, const fort::FRef<int64, 1>& SOLIDOPTIONS,
                        const fort::FRef<int64, 1>& MIXEDOPTIONS, const fort::FRef<int64, 1>& DISSOCOPTIONS,
                        const fort::FRef<int64, 1>& LIQLIQOPTIONS, const fort::FRef<int64, 1>& ORGSALTOPTIONS,
                        int64 iCaseInorg, const fort::FRef<int64, 1>& ICASEORG, int64 nOrg) {
  const auto off = [](int64 option) { return option == 3 || option == 4; };
  for (int64 i = 1; i <= nOrg; ++i) {
    const int64 S = i + 2;
    const int64 icase = ICASEORG(i);
    if (icase == 2) {
      MOLES_SPECIES(8, S) = AMOUNTS(i);
    } else {
      MOLES_SPECIES(3, S) = AMOUNTS(i);
    }
    const std::array<std::pair<const fort::FRef<int64, 1>*, int64>, 3> products = {
        {{&GASOPTIONS, 5}, {&SOLIDOPTIONS, 4}, {&MIXEDOPTIONS, 9}}};
    for (const auto& [options, type] : products) {
      if ((*options)(i) == 0) continue;
      const int64 p = IFINDORGANICPRODUCT(S, type);
      if (p > 0) OPTIONS_SPECIES(type, p) = (*options)(i);
    }

    // The H+ types, the type of the organic neutral and the ion types of the
    // compound's dissociations, by its phase presence.
    std::array<int64, 2> hTypes = {1, 1};
    int64 neutralType = 3;
    std::array<int64, 4> ionTypes = {2, 2, 1, 1};
    if (icase == 2) {
      hTypes = iCaseInorg == 1 ? std::array<int64, 2>{6, 6} : std::array<int64, 2>{1, 1};
      neutralType = 8;
      ionTypes = {7, 7, 6, 6};
    } else if (icase == 4) {
      if (iCaseInorg == 1) hTypes = {1, 6};
      ionTypes = {2, 7, 1, 6};
    }

    bool LDISSOCAQ = false, LDISSOCLI = false, LLIQLIQ = false, LACID = false, LBASE = false;
    for (int64 r = 1; r <= kMaxReactions && NREACTION_R(5, 1, r) != 99; ++r) {
      const int64 t1 = NREACTION_R(1, 1, r), i1 = NREACTION_R(1, 2, r);
      const int64 t2 = NREACTION_R(2, 1, r), i2 = NREACTION_R(2, 2, r);
      const int64 tp = NREACTION_R(5, 1, r), ip = NREACTION_R(5, 2, r);
      if (t1 == neutralType && i1 == S && tp == 8 && ip == S) {
        if (off(LIQLIQOPTIONS(i))) OPTIONS_SPECIES(8, S) = 3;
        LLIQLIQ = LIQLIQOPTIONS(i) == 0;
      }
      const bool hPlus = i1 == 1 && (t1 == hTypes[0] || t1 == hTypes[1]);
      const bool ion = std::find(ionTypes.begin(), ionTypes.end(), tp) != ionTypes.end();
      if (!(hPlus && t2 == neutralType && i2 == S && ion)) continue;
      const bool inForce = !off(DISSOCOPTIONS(i));
      const int64 cls = NREACTION_R(6, 1, r);
      if (cls == REFERENCE2::kOrganicAcid && inForce) {
        LACID = true;
      } else if (cls == REFERENCE2::kAmine && inForce) {
        LBASE = true;
      }
      if (!inForce) {
        OPTIONS_SPECIES(tp, ip) = 3;
      } else if (off(LIQLIQOPTIONS(i)) && icase == 4 && (tp == 6 || tp == 7)) {
        OPTIONS_SPECIES(tp, ip) = 3;
      }
      if (tp == 1 || tp == 2) LDISSOCAQ = OPTIONS_SPECIES(tp, ip) == 0;
      if (tp == 6 || tp == 7) LDISSOCLI = OPTIONS_SPECIES(tp, ip) == 0;
    }

    if (ORGSALTOPTIONS(i) > 0) SETORGSALTOPTIONS(OPTIONS_SPECIES, ORGSALTOPTIONS(i), S);

    if (!(AMOUNTS(i) > 0)) continue;
    const int64 kind = LACID ? 2 : LBASE ? 3 : 1;
    int64 row = 0;
    if (icase == 2) {
      row = LDISSOCLI ? 3 : 4;
    } else if (icase == 1 || !LLIQLIQ) {
      row = LDISSOCAQ ? 1 : 2;
    } else if (LDISSOCLI && !LDISSOCAQ) {
      fort::write(UNITS::nUnit_Err,
                  "(/,1X,'Error - for additional compound no. ',I2,' flags indicate',/,1X,'dissociation in the "
                  "second liquid phase, but not the aqueous',/,1X,'phase. This should not occur. Stop in routine "
                  "ReadOrganicData.')",
                  i);
      GENERAL_ROUTINES::WWWSTOPPROGRAM();
    } else {
      row = LDISSOCAQ ? (LDISSOCLI ? 5 : 6) : 7;
    }
    LCASESORG(row, kind) = true;
  }

  for (int64 c = 2; c <= 3; ++c) {
    LCASESORG(8, c) = LCASESORG(1, c) || LCASESORG(5, c) || LCASESORG(6, c);
    LCASESORG(9, c) = LCASESORG(3, c) || LCASESORG(5, c);
  }
  bool aqueous = false, second = false;
  for (int64 s = 3; s <= nOrg + 2; ++s) {
    aqueous = aqueous || MOLES_SPECIES(3, s) > 0;
    second = second || MOLES_SPECIES(8, s) > 0;
  }
  for (int64 c = 1; c <= 3; ++c) second = second || LCASESORG(5, c) || LCASESORG(6, c) || LCASESORG(7, c);
  LCASESORG(10, 1) = aqueous;
  LCASESORG(11, 1) = second;
}

namespace {

// The marker that opens the items of every compound.
constexpr std::string_view kCompoundMarker = "+ 3a";

// Input text as a message shows it, without trailing blanks.
std::string shown(std::string_view text) { return GENERAL_ROUTINES::SHOWNINPUT(fort::trim(text)); }

// Where the compound descriptions come from: the file (its name, as the run
// opened it in its folder), or the web form.
std::string compound_source() {
  const std::string name = fort::units::name_of(UNITS::nUnit_Org);
  if (name.empty()) return "the web form";
  return "the file " + std::filesystem::path(name).filename().string();
}

// The item of MARKER as a message of the compound file names it: its marker,
// the compound it belongs to (compound 0: the header) and the file.
std::string item_named(std::string_view marker, int64 iCmpnd) {
  return "the item \"" + std::string(fort::trim(marker)) + "\" of " +
         (iCmpnd == 0 ? std::string("the header") : fort::format("('added organic compound number ',I0)", iCmpnd)) +
         " in " + compound_source();
}

// Reads lines of the organic compound file into STRING until one holds MARKER;
// LINE receives that line whole.
void READSTRINGFROMFILE(std::string_view MARKER, ValueText& STRING, int64 iCmpnd, std::string& line) {
  const std::string_view marker = fort::trim(MARKER);
  if (marker.empty()) {
    fort::write(UNITS::nUnit_Err,
                "(/,1X,'Error - the substring that is being searched is either blank',/,1X,'or has zero length. "
                "Stop in routine ReadStringFromFile.')");
    GENERAL_ROUTINES::WWWSTOPPROGRAM();
  }
  for (int64 count = 1; count <= kMaxLinesSearched; ++count) {
    const int status = fort::units::read_record(UNITS::nUnit_Org, line);
    if (status != 0) {
      fort::write(UNITS::nUnit_Err, "(/,1X,'Error - a read failure or end-of-file has been encountered.')");
      GENERAL_ROUTINES::WRITEWRAPPED(
          UNITS::nUnit_Err, "The program was looking for " + item_named(marker, iCmpnd) +
                                fort::format("('. The value of IOSTAT is ',I0,'.')", status) +
                                " Give the item, a line that holds its marker and, after a colon, its value. Stop "
                                "in routine ReadStringFromFile.");
      GENERAL_ROUTINES::WWWSTOPPROGRAM();
    }
    STRING = std::string_view(line).substr(0, kValueLength);
    if (fort::index(STRING.view(), marker) > 0) return;
    if (marker != kCompoundMarker && fort::index(STRING.view(), kCompoundMarker) > 0) {
      // The item is missing from its compound: the search would otherwise take
      // the value of a later compound.
      if (iCmpnd == 0) {
        fort::write(UNITS::nUnit_Err,
                    "(/,1X,'Error - the item with the marker \"',A,'\" has not been found',/,1X,'in the header of the "
                    "file before the next line that contains',/,1X,'\"',A,'\", which begins a compound. Stop in "
                    "routine',/,1X,'ReadStringFromFile.')",
                    marker, kCompoundMarker);
      } else {
        fort::write(UNITS::nUnit_Err,
                    "(/,1X,'Error - the item with the marker \"',A,'\" has not been found',/,1X,'for added organic "
                    "compound number ',I3,' before the next line that',/,1X,'contains \"',A,'\", which begins a "
                    "compound. Stop in routine',/,1X,'ReadStringFromFile.')",
                    marker, iCmpnd, kCompoundMarker);
      }
      GENERAL_ROUTINES::WWWSTOPPROGRAM();
    }
  }
  fort::write(UNITS::nUnit_Err, "(/,1X,'Error - ',I0,' lines have been read without finding an item.')",
              kMaxLinesSearched);
  GENERAL_ROUTINES::WRITEWRAPPED(UNITS::nUnit_Err, "The program was looking for " + item_named(marker, iCmpnd) +
                                                       ". Give the item within " +
                                                       std::to_string(kMaxLinesSearched) +
                                                       " lines of the one before it. Stop in ReadStringFromFile.");
  GENERAL_ROUTINES::WWWSTOPPROGRAM();
}

}  // namespace

void GETPROPERTYVALUESTRING(std::string_view LINEIN, std::string_view KEY, std::string_view MARKER,
                            std::string_view STARTMARKER, ValueText& STRING, int64 ICONTROL, int64 iCmpnd,
                            std::string* LINEVALUE) {
  if (LINEVALUE) LINEVALUE->clear();
  if constexpr (MODESOFUSE::ModeIsWww) {
    WWWREADDATA_ROUTINES::WWWSETREADCONTROLS("&", std::nullopt, std::nullopt, true, "getPropertyValueString");
    switch (ICONTROL) {
      case -1: WWWREADDATA_ROUTINES::WWWSETREADCONTROLS(std::nullopt, "TRAP", "TRAP"); break;
      case 0: WWWREADDATA_ROUTINES::WWWSETREADCONTROLS(std::nullopt, "BLANKZEROFALSE", "TRAP"); break;
      case 1: WWWREADDATA_ROUTINES::WWWSETREADCONTROLS(std::nullopt, "BLANKZEROFALSE", "BLANKZEROFALSE"); break;
      default: break;
    }
    WWWREADDATA_ROUTINES::WWWREADVALUE(LINEIN, fort::trim(KEY), STRING);
    return;
  }
  std::string line;
  READSTRINGFROMFILE(MARKER, STRING, iCmpnd, line);
  const int64 pos = STARTMARKER.empty() ? 0 : fort::index(STRING.view(), STARTMARKER);
  if (pos == 0) {
    fort::write(UNITS::nUnit_Err,
                "(/,1X,'Error - the marker (\"',A,'\") for the start of the data has',/,1X,'not been found in the "
                "input line, which is given below.')",
                fort::trim(STARTMARKER));
    GENERAL_ROUTINES::WRITEWRAPPED(UNITS::nUnit_Err, "The line is that of " + item_named(MARKER, iCmpnd) +
                                                         ". Put \"" + std::string(fort::trim(STARTMARKER)) +
                                                         "\" before its value. Stop in routine "
                                                         "getPropertyValueString.");
    fort::write(UNITS::nUnit_Err, "(1X,'\"',A,'\"')", shown(STRING.view()));
    GENERAL_ROUTINES::WWWSTOPPROGRAM();
  }
  STRING = STRING.view().substr(static_cast<std::size_t>(pos));
  if (LINEVALUE) *LINEVALUE = line.substr(static_cast<std::size_t>(pos));
}

namespace {

// The characters after an item's colon from which its number is read; what
// follows them on the line (a comment, say) is not read.
constexpr std::size_t kNumberWidth = 50;

// The text with its first letter raised, to begin a sentence.
std::string capitalised(std::string text) {
  if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] = static_cast<char>(text[0] - 'a' + 'A');
  return text;
}

constexpr real kWaterMolesPerKg = 55.508681Q;  // molality to mole-fraction scale

// The largest quotient that a division by a property of a compound may
// make: the program multiplies the constants and densities it so derives by
// amounts, activity coefficients and the terms of temperature, which must
// not carry them past the largest binary128 number (about 1.2e4932).
constexpr real kLargestQuotient = 1.0e4900Q;

// The molar mass of an aminium salt of the amine of molar mass MolarMass.
real salt_molar_mass(const AmineSalt& salt, real MolarMass) {
  return salt.VH * REFERENCE1::MOLAR_MASSES_R(1, 1) + salt.VX * MolarMass +
         salt.VA * REFERENCE1::MOLAR_MASSES_R(2, salt.IANION);
}

// x printed with four digits, rounded up: the least value a message advises.
std::string least_printed(real x) {
  real y = x;
  std::string text;
  for (int k = 0; k < 100; ++k, y = y * (1 + 1.0e-5Q)) {
    text = std::string(fort::strip(fort::format("(ES11.3E4)", y)));
    real back = 0;
    if (fort::read_list(text, back) == 0 && back >= x) break;
  }
  return text;
}

// What holds a value and how it was typed, as a sentence of a message.
std::string held_as_typed(const TypedValue& typed) {
  return capitalised(typed.source) +
         (typed.text.empty() ? " is blank." : " holds \"" + GENERAL_ROUTINES::SHOWNINPUT(typed.text) + "\".");
}

// The reading of the items of the organic compound file (or the fields of the
// web form) of the header (compound 0) or of one compound: the value text of
// the item last fetched, its numbers and lists read as a problem line reads
// them, and the refusals that name the item and show its value as typed.
class ItemReader {
 public:
  // `routine` names the routine that the refusals stop in.
  ItemReader(std::string_view linein, int64 iCmpnd, std::string_view routine)
      : linein_(linein), iCmpnd_(iCmpnd), suffix_(iCmpnd > 0 ? KEYSUFFIX(iCmpnd) : std::string()), routine_(routine) {}

  ValueText STRING;

  // Fetches the value text of an item: the key takes the compound's suffix.
  void fetch(std::string_view marker, std::string_view key, int64 control) {
    marker_ = marker;
    key_ = key.empty() ? std::string() : std::string(key) + suffix_;
    GETPROPERTYVALUESTRING(linein_, key_, marker, ":", STRING, control, iCmpnd_, &line_);
    fetched_ = STRING;
  }
  bool blank() const { return fort::trim(STRING.view()).empty(); }
  // The key of the item last fetched (with the compound's suffix).
  const std::string& key() const { return key_; }

  // The item as a message names it: the item of the file, or the form field.
  std::string source() const {
    if constexpr (MODESOFUSE::ModeIsWww) return "form field " + key_;
    return item_named(marker_, iCmpnd_);
  }
  // Another item of the compound as a message names it beside this one:
  // "the item "+ 8a"", or "form field KdissAmine1_01".
  std::string other_item(std::string_view marker, std::string_view key) const {
    if constexpr (MODESOFUSE::ModeIsWww) return "form field " + std::string(key) + suffix_;
    return "the item \"" + std::string(fort::trim(marker)) + "\"";
  }
  // The value as typed: the field as the form sent it (its commas kept), or
  // the value text of the file, of which a number takes the first 50
  // characters (`width`).
  std::string typed(std::size_t width = kValueLength) const {
    if constexpr (MODESOFUSE::ModeIsWww) return WWWREADDATA_ROUTINES::TYPEDVALUE(linein_, key_);
    return std::string(fort::strip(STRING.view().substr(0, width)));
  }
  TypedValue typed_value(std::string_view advice = {}) const {
    return {source(), typed(kNumberWidth), std::string(advice)};
  }

  // The value text read as one number (integer_value: one whole number); all
  // blank reads as 0. A range test follows where a test name is given, whose
  // refusal gives `advice` (none: a value within the range).
  real real_value(std::string_view test = {}, std::string_view advice = {}) {
    const std::string text = number_text(false);
    real x = 0;
    if (!text.empty()) {
      // Written non-zero but too small for binary128 (1e-5000): read as 0 or
      // as the smallest binary128 number it would be read as another number,
      // and the constants built from it (55.508681 / KH) would overflow.
      real rounded = 0;
      fort::read_list(text, rounded);
      STRING_ROUTINES::READASWRITTEN(text, x);
      if (rounded == 0 && x != 0)
        refuse("holds \"" + shown(typed(kNumberWidth)) +
               "\", a number too small for the program, which holds none between 0 and about 6.5E-4966. Write 0 "
               "where the property is absent, or a number of its size.");
    }
    if (!test.empty()) range_test(test, x, advice);
    return x;
  }
  int64 integer_value(std::string_view test = {}, std::string_view advice = {}) {
    const std::string text = number_text(true);
    int64 n = 0;
    if (!text.empty()) STRING_ROUTINES::READWHOLE(text, n);
    if (!test.empty()) range_test(test, static_cast<real>(n), advice);
    return n;
  }
  real real_item(std::string_view marker, std::string_view key, int64 control, std::string_view test) {
    fetch(marker, key, control);
    return real_value(test);
  }
  int64 integer_item(std::string_view marker, std::string_view key, int64 control, std::string_view test = {}) {
    fetch(marker, key, control);
    return integer_value(test);
  }

  // A value that the program divides `numerator` by (x > 0): refused where
  // the quotient would pass kLargestQuotient. `quotient` names what the
  // program forms ("55.508681 / KH, the constant of its gas"); `none`: 0
  // stands for an absent property.
  void quotient_test(real x, real numerator, std::string_view quotient, bool none = true) const {
    if (!(x > 0) || x >= numerator / kLargestQuotient) return;
    refuse_small(quotient, "Write " + std::string(none ? "0 where the compound has no such property, or " : "") +
                               "a value of at least " + least_printed(numerator / kLargestQuotient) + ".");
  }

  // Ends the run: the value last fetched is so small that `quotient` would
  // pass kLargestQuotient; `advice` says what to write.
  [[noreturn]] void refuse_small(std::string_view quotient, const std::string& advice) const {
    refuse("holds \"" + shown(typed(kNumberWidth)) + "\", so small that " + std::string(quotient) +
           ", would pass 1E+4900: the program, which holds no number above about 1.2E+4932, multiplies that "
           "quotient by amounts and by the terms of temperature. " + advice);
  }

  void range_test(std::string_view test, real x, std::string_view advice = {}) const {
    const TypedValue typed = typed_value(advice);
    TESTORGANICPROPERTY(test, x, iCmpnd_, &typed);
  }

  // Up to n numbers of the value text, parted by blanks or commas, into
  // first[0] to first[n - 1]; fewer numbers leave the rest unchanged.
  void parameters(real* first, int64 n) {
    if (n <= 0) return;
    check_not_cut();
    const std::string_view v = STRING.view();
    int64 k = 0;
    for (std::size_t at = v.find_first_not_of(" ,"); at != std::string_view::npos && k < n;
         at = v.find_first_not_of(" ,", at)) {
      const std::size_t end = std::min(v.find_first_of(" ,", at), v.size());
      const std::string_view number = v.substr(at, end - at);
      const std::string why = STRING_ROUTINES::NUMBERFAULT(number, false, "item");
      if (!why.empty())
        refuse("holds the parameters \"" + shown(typed()) + "\": \"" + shown(number) + "\", " + why);
      STRING_ROUTINES::READASWRITTEN(number, first[k++]);
      at = end;
    }
  }

  // A value that the cut of its line at the 200th character shortened is
  // refused: the program would read a part of it.
  void check_not_cut() const {
    if (cut_within(line_.size())) refuse_cut();
  }

  // Ends the run: the item last fetched is blank where the run needs its
  // value; `advice` says what to write. The form's field is named with the
  // form's number of the compound, the file's item with the file's.
  [[noreturn]] void refuse_blank(const std::string& advice) const {
    if constexpr (MODESOFUSE::ModeIsWww) WWWFORM_REFUSALS::REFUSEEMPTY(key_, advice);
    refuse("is blank. " + advice);
  }

  // Ends the run: the item, `what` it holds and what to write.
  [[noreturn]] void refuse(const std::string& what) const {
    fort::write(UNITS::nUnit_Err, "()");
    GENERAL_ROUTINES::WRITEWRAPPED(UNITS::nUnit_Err,
                                   "Error - " + source() + " " + what + " Stop in routine " + routine_ + ".");
    GENERAL_ROUTINES::WWWSTOPPROGRAM();
  }

  // A short name: the first 6 characters after the leading blanks. A blank
  // name is refused: the species it names could not be told apart.
  void name_item(std::string_view marker, std::string_view key, fort::FChar<30>& name, std::string_view what) {
    fetch(marker, key, -1);
    name = fort::adjustl(STRING.view()).substr(0, 6);
    if (!fort::trim(name.view()).empty()) return;
    fort::write(UNITS::nUnit_Err,
                "(/,1X,'Error - the short name of ',A,' of added organic',/,1X,'compound number ',I3,' is blank. "
                "Stop in routine ReadOrganicProp.')",
                what, iCmpnd_);
    GENERAL_ROUTINES::WWWSTOPPROGRAM();
  }

  int64 compound() const { return iCmpnd_; }

 private:
  [[noreturn]] void refuse_cut() const {
    refuse("holds \"" + shown(fort::strip(line_)) +
           "\" in a line that runs past its 200th character, where the program stops reading: the value is cut "
           "there. Shorten the line (the explanation before the colon) to 200 characters.");
  }

  // Whether the cut of the item's line at its 200th character took a
  // character other than a blank from the first n characters of its value.
  bool cut_within(std::size_t n) const {
    for (std::size_t i = 0; i < std::min(n, line_.size()); ++i)
      if (line_[i] != ' ' && (i >= static_cast<std::size_t>(kValueLength) || fetched_.view()[i] == ' ')) return true;
    return false;
  }

  // The number of the value text, checked: the form's reader refuses a
  // field's value that is no number of its kind; in the file the number
  // stands within the first 50 characters after the colon.
  std::string number_text(bool whole) const {
    const std::string text(fort::strip(STRING.view()));
    if constexpr (MODESOFUSE::ModeIsWww) {
      if (!text.empty()) {
        if (whole) {
          int64 n = 0;
          WWWREADDATA_ROUTINES::READVAR_INTEGER(text, key_, n, typed());
        } else {
          real x = 0;
          WWWREADDATA_ROUTINES::READVAR_REAL(text, key_, x, typed());
        }
      }
      return text;
    }
    if (cut_within(kNumberWidth)) refuse_cut();
    const std::string_view field = fort::strip(STRING.view().substr(0, kNumberWidth));
    const std::string_view after =
        line_.size() > kNumberWidth ? std::string_view(line_).substr(kNumberWidth) : std::string_view();
    if (field.empty()) {
      if (!fort::strip(after).empty())
        refuse("holds no number within the first 50 characters after its colon, from which its number is read, "
               "but \"" + shown(fort::strip(after)) + "\" after them. Write the value within those 50 characters.");
      return {};
    }
    if (STRING.view()[kNumberWidth - 1] != ' ' && !after.empty() && after.front() != ' ') {
      const std::string runs = std::string(field) + std::string(after.substr(0, after.find(' ')));
      refuse("holds \"" + shown(runs) +
             "\", which runs past the first 50 characters after its colon, from which its number is read. Write "
             "the number within those 50 characters.");
    }
    const std::string why = STRING_ROUTINES::NUMBERFAULT(field, whole, "item");
    if (!why.empty()) refuse("holds \"" + shown(field) + "\", " + why);
    return std::string(field);
  }

  std::string_view linein_;
  int64 iCmpnd_;
  std::string suffix_, routine_, marker_, key_;
  std::string line_;  // the value as its whole line holds it (the file)
  ValueText fetched_;  // STRING as fetched, before a reader shifts it
};

}  // namespace

void READORGANICHEADER(std::string_view LINEIN, int64& iCaseInorg, int64& nOrgCompounds) {
  ItemReader rd(LINEIN, 0, "OrganicProperties");
  rd.fetch("+ 1a ", "iCaseInorg", -1);
  iCaseInorg = rd.integer_value();
  if (iCaseInorg < 1 || iCaseInorg > 3) {
    fort::write(UNITS::nUnit_Err, "(/,1X,'Error - the inorganic case number for the second liquid',/,1X,'phase must be 1, 2, or 3.')");
    GENERAL_ROUTINES::WRITEWRAPPED(UNITS::nUnit_Err, held_as_typed(rd.typed_value()) +
                                                         " Give 1, 2 or 3. Stop in routine OrganicProperties.");
    GENERAL_ROUTINES::WWWSTOPPROGRAM();
  }

  rd.fetch("+ 1b ", "nCompounds", -1);
  nOrgCompounds = rd.integer_value();
  if (nOrgCompounds == 0) return;
  if (nOrgCompounds < 0 || nOrgCompounds > nOrgCompoundsMax) {
    fort::write(UNITS::nUnit_Err,
                "(/,1X,'Error - the total number of organic compounds (',A,') must',/,1X,'lie between zero and a "
                "maximum of ',I0,'.')",
                GENERAL_ROUTINES::SHOWNINPUT(rd.typed(kNumberWidth)), nOrgCompoundsMax);
    GENERAL_ROUTINES::WRITEWRAPPED(UNITS::nUnit_Err, held_as_typed(rd.typed_value()) + " Give a number from 0 to " +
                                                         std::to_string(nOrgCompoundsMax) +
                                                         ". Stop in routine OrganicProperties.");
    GENERAL_ROUTINES::WWWSTOPPROGRAM();
  }

  rd.fetch("+ 2a ", "ExcludeWater", -1);
  rd.STRING = fort::adjustl(rd.STRING.view());
  switch (rd.STRING.view()[0]) {
    case 'Y':
    case 'y': ORGANIC_RELATED::ExcludeWater = 1; break;
    case 'N':
    case 'n': ORGANIC_RELATED::ExcludeWater = 0; break;
    default:
      fort::write(UNITS::nUnit_Err,
                  "(/,1X,'Error - failure while trying to read a value (yes or no)',/,1X,'for the exclusion of water "
                  "from the second liquid phase.',/,1X,'The character string is listed below. Stop in routine ',/,1X,"
                  "'OrganicProperties.',/,1X,'\"',A,'\"')",
                  shown(rd.STRING.view()));
      GENERAL_ROUTINES::WWWSTOPPROGRAM();
  }

  rd.fetch("+ 2b ", "UNIFACchoice", 1);
  if (rd.blank()) return;
  if constexpr (MODESOFUSE::ModeIsWww) {
    // A choice the site holds no file for is refused, not run with the
    // standard file in its place.
    const int64 choice = rd.integer_value();
    static constexpr std::array<std::string_view, 3> kMasterFiles = {"unifacStandard.mst", "unifacPeng.mst",
                                                                       "unifacDortmund.mst"};
    if (choice < 1 || choice > 3)
      WWWFORM_REFUSALS::REFUSEVALUE(rd.key(), rd.typed(),
                                    "which is none of the values it takes. " + WWWFORM_REFUSALS::WHOLETAKES(rd.key()));
    UNIFAC_RELATED::UnifacMasterFile = kMasterFiles[static_cast<std::size_t>(choice - 1)];
  } else {
    fort::FChar<25> name = UNIFAC_RELATED::UnifacMasterFile;
    if (fort::read_list(rd.STRING.view(), name) > 0) {
      fort::write(UNITS::nUnit_Err,
                  "(/,1X,'Error - failure while trying read either iCaseInorg or',/,1X,'nOrgCompounds from a "
                  "character string read from',/,1X,A,'. The character string is listed',/,1X,'below. Stop in "
                  "routine OrganicProperties.',/,1X,'\"',A,'\"')",
                  compound_source(), GENERAL_ROUTINES::SHOWNINPUT(rd.STRING.view()));
      GENERAL_ROUTINES::WWWSTOPPROGRAM();
    }
    UNIFAC_RELATED::UnifacMasterFile = fort::adjustl(name.view());
  }
}

int64 NUMSUBSTRINGS(std::span<char> LINEIN, int64 NMAXNUMBERS) {
  const int64 count = GENERAL_ROUTINES::NUMSUBSTRINGS(LINEIN);
  if (count > NMAXNUMBERS && count > 1) {
    fort::write(UNITS::nUnit_Err,
                "(/,1X,'Error - the number of substrings present in the string',/,1X,'LineIn appears to exceed the "
                "maximum allowed (',I3,').',/,1X,'The content of LineIn is printed below. Stop in routine',/,1X,"
                "'NumbSubStrings.',/,1X,A)",
                NMAXNUMBERS, GENERAL_ROUTINES::SHOWNINPUT(std::string_view(LINEIN.data(), LINEIN.size())));
    GENERAL_ROUTINES::WWWSTOPPROGRAM();
  }
  return count;
}

namespace {

struct PropertyRange {
  std::string_view name;
  real min, max;
  std::string_view units;
};

// Permitted ranges of the organic properties, bounds included, searched in
// this order by the leading characters of the name asked for.
constexpr std::array<PropertyRange, 35> TestMatrix = {{
    {"iCaseOrg", 1, 4, ""},
    {"MolarMass", 0, 5000, "g mol-1"},
    {"MolarVolume", 0, 5000, "cm3 mol-1"},
    {"MolarVolSolid", 0, 5000, "cm3 mol-1"},
    {"Kdissoc1", 0, 100, "mol kg-1"},
    {"deltaH_Dissoc1", -200, 200, "kJ mol-1"},
    {"Kdissoc2", 0, 100, "mol kg-1"},
    {"deltaH_Dissoc2", -200, 200, "kJ mol-1"},
    {"KdissocAmine1", 0, 10, "mol kg-1"},
    {"deltaH_DissocAmine1", -100, 100, "kJ mol-1"},
    {"KdissocAmine2", 0, 10, "mol kg-1"},
    {"deltaH_DissocAmine2", -100, 100, "kJ mol-1"},
    {"a_ws", -1000, 1000, "mN m-1"},
    {"b_ws", -5, 5, "mN m-1"},
    {"a_sw", -500, 500, "mN m-1"},
    {"b_sw", -0.5Q, 0.5Q, "mN m-1"},
    {"c1", 0, 500, "mN m-1"},
    {"c2", -0.5Q, 0, "mN m-1"},
    {"KH", 0, 1.0e20Q, "mol kg-1 atm-1"},
    {"deltaH_KH", -200, 200, "kJ mol-1"},
    {"deltaCp_KH", -200, 200, "J mol-1 K-1"},
    {"p0", 0, 10, "atm"},
    {"deltaH_p0", -200, 200, "kJ mol-1"},
    {"deltaCp_p0", -200, 200, "J mol-1 K-1"},
    {"lnf_Tr", -4.6Q, 46, ""},  // the upper bound is 46 indeed, not 4.6
    {"lnf_dT", -1, 1, "K-1"},
    {"lnf_dT2", -0.5Q, 0.5Q, "K-2"},
    {"Ks", 0, 1000, "mol kg-1"},
    {"deltaH_Ks", -200, 200, "kJ mol-1"},
    {"deltaCp_Ks", -200, 200, "J mol-1 K-1"},
    {"nH2Ohydration", 0, 15, ""},
    {"KS_AmineSalt", 0, 1000, "mol kg-1"},
    {"deltaH_AmineSalt", -200, 200, "kJ mol-1"},
    {"deltaCp_AmineSalt", -200, 200, "J mol-1 K-1"},
    {"MolarVol_AmineSalt", 0, 5000, "cm3 mol-1"},
}};

// ModelsMatrix(model, equation, phase): the model may be used with the
// equation in the phase. Models 1 single components, 2 ZSR, 3 not used,
// 4 UNIFAC; equations 1 Raoult, 2 McGlashan, 3 DOD, 4 UNIFAC.
constexpr bool ModelsMatrix(int64 model, int64 equation, int64 phase) {
  if (model == 3) return false;
  if (phase == 1) return model != 4 || equation == 4;
  return model == 1 || (model == 4 && equation == 4);
}

}  // namespace

void TESTORGANICPROPERTY(std::string_view Name, real Value, int64 iCmpnd, const TypedValue* TYPED) {
  const std::string_view name = fort::trim(Name);
  for (const PropertyRange& row : TestMatrix) {
    if (!row.name.starts_with(name)) continue;
    if (Value >= row.min && Value <= row.max) return;
    if (TYPED) {
      // The value as typed, which no field of fixed width turns into
      // asterisks or rounds; then what holds it and what to give.
      const auto es = [](real x) { return std::string(fort::strip(fort::format("(ES11.3)", x))); };
      const std::string value = TYPED->text.empty() ? es(Value) : GENERAL_ROUTINES::SHOWNINPUT(TYPED->text);
      const std::string units = row.units.empty() ? std::string() : " " + std::string(row.units);
      fort::write(UNITS::nUnit_Err, "()");
      GENERAL_ROUTINES::WRITEWRAPPED(
          UNITS::nUnit_Err,
          fort::format("('Error - for added organic compound number ',I0,' the value of ')", iCmpnd) +
              std::string(name) + " (" + value + units + ") is outside the permitted range of " + es(row.min) +
              " to " + es(row.max) + units + ". " + held_as_typed(*TYPED) + " " +
              (TYPED->advice.empty() ? std::string("Give a value within that range.") : TYPED->advice) +
              " Stop in routine TestOrganicProperty.");
      GENERAL_ROUTINES::WWWSTOPPROGRAM();
    }
    fort::write(UNITS::nUnit_Err,
                "(/,1X,'Error - for added organic compound number ',I2,' the value',/,1X,'of ',A,' (',ES11.3,1X,A,"
                "') is outside the permitted range of',/,1X,ES11.3,' to ',ES11.3,'. Stop in routine "
                "TestOrganicProperty.')",
                iCmpnd, name, Value, row.units, row.min, row.max);
    GENERAL_ROUTINES::WWWSTOPPROGRAM();
  }
  fort::write(UNITS::nUnit_Err,
              "(/,1X,'Error - unable to find property name \"',A,'\" for compound',/,1X,'number ',I2,' in the "
              "character array TestMatrix. Stop in',/,1X,'routine TestOrganicProperty.')",
              name, iCmpnd);
  GENERAL_ROUTINES::WWWSTOPPROGRAM();
}

void TESTMODELANDEQUATION(int64 iCmpnd, int64 iPhase, const TypedValue* EQUATION, const TypedValue* MODEL) {
  constexpr int64 kMax = 4;
  const int64 model = IMODELS_R(iCmpnd, iPhase);
  if ((model < 1 || model > kMax) && MODEL) {
    // The model as typed (never asterisks), what holds it and what to give.
    fort::write(UNITS::nUnit_Err,
                "(/,1X,'Error - the model number (',A,') specified for compound',/,1X,'number ',I3,' in phase "
                "number ',I1,' is outside the',/,1X,'permitted range of 1 to ',I2,'. Note: a value of 0 may mean',/,"
                "1X,'that no entries were made in the relevant data block for',/,1X,'activity coefficient equation "
                "and model in the .org file.')",
                MODEL->text.empty() ? std::to_string(model) : GENERAL_ROUTINES::SHOWNINPUT(MODEL->text), iCmpnd,
                iPhase, kMax);
    GENERAL_ROUTINES::WRITEWRAPPED(UNITS::nUnit_Err,
                                   held_as_typed(*MODEL) +
                                       " Give the model 1 (single components), 2 (ZSR) or 4 (UNIFAC). Stop in routine "
                                       "TestModelandEquation.");
    GENERAL_ROUTINES::WWWSTOPPROGRAM();
  }
  if (model < 1 || model > kMax) {
    fort::write(UNITS::nUnit_Err,
                "(/,1X,'Error - the model number (',I2,') specified for compound',/,1X,'number ',I3,' in phase "
                "number ',I1,' is outside the',/,1X,'permitted range of 1 to ',I2,'. Note: a value of 0 may mean',/,"
                "1X,'that no entries were made in the relevant data block for',/,1X,'activity coefficient equation "
                "and model in the .org file.',/,1X,'Stop in routine TestModelandEquation.')",
                model, iCmpnd, iPhase, kMax);
    GENERAL_ROUTINES::WWWSTOPPROGRAM();
  }
  const int64 equation = IACTEQNS_R(iCmpnd, iPhase);
  if ((equation < 1 || equation > kMax) && EQUATION) {
    fort::write(UNITS::nUnit_Err,
                "(/,1X,'Error - the activity coefficient equation number specified',/,1X,'for compound number ',I3,"
                "' in phase number ',I1,' is',/,1X,'outside the permitted range of 1 to ',I2,'. Note: a value',/,1X,"
                "'of 0 may mean that no entries were made in the relevant data',/,1X,'block for activity "
                "coefficient equation and model in the',/,1X,'.org file.')",
                iCmpnd, iPhase, kMax);
    GENERAL_ROUTINES::WRITEWRAPPED(UNITS::nUnit_Err,
                                   held_as_typed(*EQUATION) +
                                       " Give the equation 1 (Raoult's law), 2 (McGlashan), 3 (DOD) or 4 (UNIFAC). "
                                       "Stop in routine TestModelandEquation.");
    GENERAL_ROUTINES::WWWSTOPPROGRAM();
  }
  if (equation < 1 || equation > kMax) {
    fort::write(UNITS::nUnit_Err,
                "(/,1X,'Error - the activity coefficient equation number specified',/,1X,'for compound number ',I3,"
                "' in phase number ',I1,' is',/,1X,'outside the permitted range of 1 to ',I2,'. Note: a value',/,1X,"
                "'of 0 may mean that no entries were made in the relevant data',/,1X,'block for activity "
                "coefficient equation and model in the',/,1X,'.org file. Stop in routine TestModelandEquation.')",
                iCmpnd, iPhase, kMax);
    GENERAL_ROUTINES::WWWSTOPPROGRAM();
  }
  if (ModelsMatrix(model, equation, iPhase)) return;
  fort::write(UNITS::nUnit_Err,
              "(/,1X,'Error - for added organic compound number ',I2,' the',/,1X,'activity coefficient equation "
              "that has been specified',/,1X,'(',I2,') cannot be used in combination with model number',/,1X,I2,' "
              "for the ',A,' phase. The allowed combinations for both',/,1X,'phases are tabulated below. Stop in "
              "routine',/,1X,'TestModelandEquation.')",
              iCmpnd, equation, model, iPhase == 1 ? "aqueous" : "other liquid");
  fort::write(UNITS::nUnit_Err,
              "(/,1X,' The models:                  The equations:',/,"
              "1X,'   1 - Single components        1 - Raoult''s law',/,"
              "1X,'   2 - ZSR                      2 - McGlashan   ',/,"
              "1X,'   3 - {not used}               3 - DOD         ',/,"
              "1X,'   4 - UNIFAC                   4 - UNIFAC      ',/,"
              "1X,'                                                ',/,"
              "1X,'                                                ',/,"
              "1X,' Allowable combinations in the two phases:      ',/,"
              "1X,'                                                ',/,"
              "1X,'             aqueous phase   other liquid phase ',/,"
              "1X,'                - Model -         - Model -     ',/,"
              "1X,'               1  2  3  4        1  2  3  4     ',/,"
              "1X,'                                                ',/,"
              "1X,' Equation: 1   y  y  -  n        y  n  -  n     ',/,"
              "1X,'                                                ',/,"
              "1X,'           2   y  y  -  n        y  n  -  n     ',/,"
              "1X,'                                                ',/,"
              "1X,'           3   y  y  -  n        y  n  -  n     ',/,"
              "1X,'                                                ',/,"
              "1X,'           4   y  y  -  y        y  n  -  y     ')");
  GENERAL_ROUTINES::WWWSTOPPROGRAM();
}

std::string KEYSUFFIX(int64 iCmpnd) {
  std::string suffix(3, ' ');
  fort::write_internal(suffix, "('_',I2.2)", iCmpnd);
  return suffix;
}

namespace {

struct UnifacSubgroup {
  std::string_view symbol;
  int64 id;
};

// The UNIFAC subgroups a composition may name, with their subgroup numbers
// (10 x main group + position in the main group, 0 for a lone subgroup).
constexpr std::array<UnifacSubgroup, 120> kUnifacSubgroups = {{
    {"CH3", 11}, {"CH2", 12}, {"CH", 13}, {"C", 14}, {"CH2=CH", 21}, {"CH=CH", 22}, {"CH2=C", 23}, {"CH=C", 24},
    {"C=C", 25}, {"ACH", 31}, {"AC", 32}, {"ACCH3", 41}, {"ACCH2", 42}, {"ACCH", 43}, {"OH", 50}, {"CH3OH", 60},
    {"H2O", 70}, {"ACOH", 80}, {"CH3CO", 91}, {"CH2CO", 92}, {"HCO", 100}, {"CH3COO", 111}, {"CH2COO", 112},
    {"HCOO", 120}, {"CH3O", 131}, {"CH2O", 132}, {"CHO", 133}, {"THF", 134}, {"CH3NH2", 141}, {"CH2NH2", 142},
    {"CHNH2", 143}, {"CH3NH", 151}, {"CH2NH", 152}, {"CHNH", 153}, {"CH3N", 161}, {"CH2N", 162}, {"ACNH2", 170},
    {"C5H5N", 181}, {"C5H4N", 182}, {"C5H3N", 183}, {"CH3CN", 191}, {"CH2CN", 192}, {"COOH", 201}, {"HCOOH", 202},
    {"CH2Cl", 211}, {"CHCl", 212}, {"CCl", 213}, {"CH2Cl2", 221}, {"CHCl2", 222}, {"CCl2", 223}, {"CHCl3", 231},
    {"CCl3", 232}, {"CCl4", 240}, {"ACCl", 250}, {"CH3NO2", 261}, {"CH2NO2", 262}, {"CHNO2", 263}, {"ACNO2", 270},
    {"CS2", 280}, {"CH3SH", 291}, {"CH2SH", 292}, {"furfural", 300}, {"DOH", 310}, {"I", 320}, {"Br", 330},
    {"CH{triple}C", 341}, {"C{triple}C", 342}, {"DMSO", 350}, {"acrylnitrile", 360}, {"Cl-C=C", 370}, {"ACF", 380},
    {"DMF", 391}, {"HCON(CH2)2", 392}, {"CF3", 401}, {"CF2", 402}, {"CF", 403}, {"COO", 410}, {"SiH3", 421},
    {"SiH2", 422}, {"SiH", 423}, {"Si", 424}, {"SiH2O", 431}, {"SiHO", 432}, {"SiO", 433}, {"NMP", 440},
    {"CCl3F", 451}, {"CCl2F", 452}, {"HCCl2F", 453}, {"HCClF", 454}, {"CClF2", 455}, {"HCClF2", 456}, {"CClF3", 457},
    {"CCl2F2", 458}, {"CONH2", 461}, {"CONHCH3", 462}, {"CONHCH2", 463}, {"CON(CH3)2", 464}, {"CONCH3CH2", 465},
    {"CON(CH2)2", 466}, {"C2H5O2", 471}, {"C2H4O2", 472}, {"CH3S", 481}, {"CH2S", 482}, {"CHS", 483}, {"MORPH", 490},
    {"C4H4S", 501}, {"C4H3S", 502}, {"C4H2S", 503}, {"NH3", 510}, {"CH2SuCH2", 521}, {"CH2SuCH", 522},
    {"CH2OCH2", 531}, {"CH2OCH", 532}, {"CH2OC", 533}, {"CHOCH", 534}, {"CHOC", 535}, {"COC", 536}, {"O=COC=O", 540},
    {"AC-CN", 550}, {"AC-Br", 560}
}};

// The subgroup number of NAME (letter case ignored), 0 when none has it.
int64 unifac_subgroup_id(std::string_view NAME) {
  const std::string key = STRING_ROUTINES::UPPERCASE(fort::trim(NAME));
  for (const UnifacSubgroup& g : kUnifacSubgroups) {
    if (STRING_ROUTINES::UPPERCASE(g.symbol) == key) return g.id;
  }
  return 0;
}

[[noreturn]] void group_string_error(std::string_view layout, std::string_view LOCALSTRING) {
  fort::write(UNITS::nUnit_Err, layout, shown(LOCALSTRING));
  GENERAL_ROUTINES::WWWSTOPPROGRAM();
}

constexpr std::string_view kEndOfGroupString =
    "(/,1X,'Error - end of string reached when trying to read a',/,1X,'UNIFAC group name or number from the input "
    "list in',/,1X,'localString, is printed below. Stop in routine',/,1X,'SetUNIFACGroups.',/,1X,'\"',A,'\"')";

// Stops on a failed read of a count or name: running out of text has its
// own message, any other failure the one given.
void check_group_read(int status, std::string_view failureLayout, std::string_view LOCALSTRING) {
  if (status < 0) group_string_error(kEndOfGroupString, LOCALSTRING);
  if (status > 0) group_string_error(failureLayout, LOCALSTRING);
}

}  // namespace

void SETUNIFACGROUPS(ValueText& STRING) {
  using UNIFAC_RELATED::IDGROUP;
  using UNIFAC_RELATED::nUnifacSolutes;
  using UNIFAC_RELATED::STGROUP;
  // Component 1 is water, one H2O group, registered before the first compound.
  if (nUnifacSolutes == 0) {
    nUnifacSolutes = 1;
    STGROUP(1, 1) = 1;
    IDGROUP(1, 1) = 70;
  }
  ++nUnifacSolutes;
  if (nUnifacSolutes > UNIFAC_RELATED::nComponentsMax) {
    fort::write(UNITS::nUnit_Err,
                "(/,1X,'Error - the maximum number of UNIFAC solutes (',I3,')',/,1X,'has been exceeded in this "
                "problem. Stop in routine',/,1X,'SetUNIFACGroups.')",
                UNIFAC_RELATED::nComponentsMax);
    GENERAL_ROUTINES::WWWSTOPPROGRAM();
  }
  const int64 nc = nUnifacSolutes;
  if (fort::len_trim(STRING.view()) == 0) {
    fort::write(UNITS::nUnit_Err,
                "(/,1X,'Error - the input string for UNIFAC solute number ',I2,/,1X,'does not contain its "
                "composition in terms of structural',/,1X,'groups (it is blank). Stop in routine SetUNIFACGroups.')",
                nc);
    GENERAL_ROUTINES::WWWSTOPPROGRAM();
  }
  STRING = fort::adjustl(STRING.view());
  std::string LOCALSTRING(STRING.view());
  const std::size_t len = LOCALSTRING.size();

  // Commas separate entries as blanks do.
  std::replace(LOCALSTRING.begin(), LOCALSTRING.begin() + fort::len_trim(LOCALSTRING), ',', ' ');

  // Blanks around each '*' are marked with '$' and then removed, so that
  // "2 * CH3" reads as "2*CH3".
  for (std::size_t from = 0;;) {
    const std::size_t star = LOCALSTRING.find('*', from);
    if (star == std::string::npos) break;
    std::size_t right = star + 1;
    while (right < len && LOCALSTRING[right] == ' ') LOCALSTRING[right++] = '$';
    if (right >= len) {
      group_string_error("(/,1X,'Error - attempted to read beyond the end of the local string',/,1X,'containing "
                         "group definitions while counting blanks (left to',/,1X,'right). The string is printed "
                         "below. Stop in routine',/,1X,'SetUNIFACGroups.',/,1X,'\"',A,'\"')",
                         LOCALSTRING);
    }
    std::size_t left = star;
    while (left > 0 && LOCALSTRING[left - 1] == ' ') LOCALSTRING[--left] = '$';
    if (left == 0) {
      group_string_error("(/,1X,'Error - attempted to read before the start of the local',/,1X,'string containing "
                         "group definitions while counting blanks',/,1X,'(right to left). The string is printed "
                         "below. Stop in',/,1X,'routine SetUNIFACGroups.',/,1X,'\"',A,'\"')",
                         LOCALSTRING);
    }
    from = star + 1;
  }
  STRING_ROUTINES::CONDENSE(LOCALSTRING, '$');

  // Each entry is COUNT*NAME, up to the first blank; one slot per entry.
  int64 NUMBER = 0;
  for (int64 IGROUP = 1;; ++IGROUP) {
    if (IGROUP > UNIFAC_RELATED::nGroupmax) {
      fort::write(UNITS::nUnit_Err,
                  "(/,1X,'Error - we have read nGroupmax (',I3,') UNIFAC groups',/,1X,'from the input string but "
                  "there are some that have not',/,1X,'been read (as localString is not empty). The input "
                  "string',/,1X,'(first) and local string (second) are printed below. Stop',/,1X,'in routine "
                  "SetUNIFACGroups.',/,1X,'\"',A,'\"',/,1X,'\"',A,'\"')",
                  UNIFAC_RELATED::nGroupmax, shown(STRING.view()), shown(LOCALSTRING));
      GENERAL_ROUTINES::WWWSTOPPROGRAM();
    }
    const std::string_view local(LOCALSTRING);
    const std::size_t star = local.find('*');
    const std::string_view countText = star == std::string_view::npos ? std::string_view() : local.substr(0, star);
    check_group_read(fort::read_list(countText, NUMBER),
                     "(/,1X,'Error - unable to read the number associated with the',/,1X,'UNIFAC group at the start "
                     "of the input list in localString,',/,1X,'which is printed below. Stop in routine "
                     "SetUNIFACGroups.',/,1X,'\"',A,'\"')",
                     local);
    // A list that fills the whole line ends at its last character.
    const std::size_t end = std::min(local.find(' '), len);
    const std::string_view nameText = end > star + 1 ? local.substr(star + 1, end - star - 1) : std::string_view();
    fort::FChar<15> NAME;
    check_group_read(nameText.empty() ? -1 : fort::read_internal(nameText, "(A)", NAME),
                     "(/,1X,'Error - unable to read the name of the UNFAC group at the',/,1X,'start of the input "
                     "list in localString, which is printed',/,1X,'below. Stop in routine SetUNIFACGroups.',/,1X,"
                     "'\"',A,'\"')",
                     local);
    const int64 ID = unifac_subgroup_id(NAME.view());
    if (ID == 0) {
      fort::write(UNITS::nUnit_Err,
                  "(/,1X,'Error - the current group name (',A,') and number (',I3,')',/,1X,'have not been found in "
                  "the master list of UNIFAC groups.',/,1X,'The list of names we are searching for is given below. "
                  "Stop',/,1X,'in routine SetUNIFACGroups.',/,1X,'\"',A,'\"')",
                  shown(NAME.view()), NUMBER, shown(local));
      GENERAL_ROUTINES::WWWSTOPPROGRAM();
    }
    STGROUP(IGROUP, nc) = NUMBER;
    IDGROUP(IGROUP, nc) = ID;
    std::string rest = fort::adjustl(end < len ? local.substr(end) : std::string_view());
    rest.resize(len, ' ');
    LOCALSTRING = std::move(rest);
    if (fort::len_trim(LOCALSTRING) == 0) return;
  }
}

namespace {

// Largest number of parameters of an activity equation.
constexpr int64 kMaxEquationParameters = 10;

[[noreturn]] void too_many_parameters(int64 iCmpnd, int64 npar) {
  fort::write(UNITS::nUnit_Err,
              "(/,1X,'Error - the activity coefficient equation of added organic',/,1X,'compound number ',I3,' has ',"
              "I3,' parameters; at most ',I2,' are allowed.',/,1X,'Stop in routine ReadOrganicProp.')",
              iCmpnd, npar, kMaxEquationParameters);
  GENERAL_ROUTINES::WWWSTOPPROGRAM();
}

// The activity equation, its parameters and the model of one liquid phase
// (markers "+ 10a " to "+ 10c " for phase 1, "+ 10d " to "+ 10f " for 2).
// Returns whether the UNIFAC groups were registered from this phase's item.
bool read_activity_settings(ItemReader& rd, int64 iPhase, int64 iCaseOrg, bool groupsRegistered) {
  const int64 c = rd.compound();
  const bool aqueous = iPhase == 1;
  const int64 equation = rd.integer_item(aqueous ? "+ 10a " : "+ 10d ", aqueous ? "ActEqn_aqu" : "ActEqn_hydr", -1);
  const TypedValue equationTyped = rd.typed_value();
  IACTEQNS_R(c, iPhase) = equation;
  rd.fetch(aqueous ? "+ 10b " : "+ 10e ", aqueous ? "ActEqnParas_aqu" : "ActEqnParas_hydr", 0);
  bool registered = false;
  switch (equation) {
    case 2: {
      const int64 npar = NUMSUBSTRINGS(rd.STRING, 100);
      if (npar > kMaxEquationParameters) too_many_parameters(c, npar);
      rd.parameters(&ACTEQNPARAS_R(1, c, iPhase), npar);
      break;
    }
    case 3: rd.parameters(&ACTEQNPARAS_R(1, c, iPhase), 2); break;
    case 4:
      // Present in both liquid phases: the groups are registered once, from
      // the aqueous item unless it is blank, else from the other phase's item.
      if (aqueous ? (iCaseOrg == 1 || !rd.blank()) : (iCaseOrg == 2 || !groupsRegistered)) {
        rd.check_not_cut();
        // Told by the item or field that the user left blank, not by the
        // UNIFAC component it would have become (water is component 1).
        if (rd.blank())
          rd.refuse_blank("Give the compound's UNIFAC groups, each as count*name, parted by blanks or commas, such "
                          "as 2*CH2, 1*CH, 3*OH: its activity equation (" +
                          rd.other_item(aqueous ? "+ 10a " : "+ 10d ", aqueous ? "ActEqn_aqu" : "ActEqn_hydr") +
                          ") is 4, UNIFAC.");
        SETUNIFACGROUPS(rd.STRING);
        registered = true;
      }
      break;
    default: break;
  }
  rd.fetch(aqueous ? "+ 10c " : "+ 10f ", aqueous ? "ActModel_aqu" : "ActModel_hydr", 1);
  if (MODESOFUSE::ModeIsWww && rd.blank()) rd.STRING = "1";
  IMODELS_R(c, iPhase) = rd.integer_value();
  const TypedValue modelTyped = rd.typed_value();
  TESTMODELANDEQUATION(c, iPhase, &equationTyped, &modelTyped);
  return registered;
}

// Copies the activity settings of phase `from` of compound c to phase `to`.
void copy_activity_settings(int64 c, int64 from, int64 to) {
  IMODELS_R(c, to) = IMODELS_R(c, from);
  IACTEQNS_R(c, to) = IACTEQNS_R(c, from);
  for (int64 k = 1; k <= kMaxEquationParameters; ++k) ACTEQNPARAS_R(k, c, to) = ACTEQNPARAS_R(k, c, from);
}

// A value of lnf_Tr, lnf_dT or lnf_dT2 (the file's items "+ 12g " to "+ 12i "):
// blank asks for it to be computed.
real lnf_item(ItemReader& rd, std::string_view marker, std::string_view test) {
  rd.fetch(marker, {}, -99);
  if (rd.blank()) return kLnfNotGiven;
  return rd.real_value(test);
}

}  // namespace

void READORGANICPROP(std::string_view LINEIN, OrganicRecord& REC, int64& iCaseOrg, int64 iCaseInorg, int64 iCmpnd) {
  REC = OrganicRecord{};
  ItemReader rd(LINEIN, iCmpnd, "ReadOrganicProp");
  constexpr bool www = MODESOFUSE::ModeIsWww;

  rd.name_item("+ 3a ", "CmpndShortName", REC.COMPOUNDNAME, "the compound");
  REC.MolarMass = rd.real_item("+ 3b ", "MolarMass", -1, "MolarMass");
  if (!(REC.MolarMass > 0)) {
    fort::write(UNITS::nUnit_Err,
                "(/,1X,'Error - the molar mass of added organic compound number ',I3,/,1X,'(',ES11.3,' g mol-1) must "
                "be greater than zero.')",
                iCmpnd, REC.MolarMass);
    GENERAL_ROUTINES::WRITEWRAPPED(UNITS::nUnit_Err,
                                   held_as_typed(rd.typed_value()) +
                                       " Give the molar mass of the compound, in g mol-1. Stop in routine "
                                       "ReadOrganicProp.");
    GENERAL_ROUTINES::WWWSTOPPROGRAM();
  }
  rd.quotient_test(REC.MolarMass, 1, "1 / MolarMass, by which the program turns masses into amounts", false);
  rd.fetch("+ 4 ", "MolarVol", 1);
  if (!rd.blank()) REC.MolarVolume = rd.real_value("MolarVol");

  rd.fetch("+ 5 ", "PhasePresence", -1);
  if constexpr (www) {
    // The form names the phase; the number that the organic compound file
    // gives in its place means nothing to a user of the form, and is refused
    // as any other text is, never read as a phase.
    constexpr std::array<std::string_view, 3> kPhases = {"aqueous", "hydrophobic", "both"};
    const std::string_view v = fort::trim(rd.STRING.view());
    const auto phase = std::find(kPhases.begin(), kPhases.end(), v);
    if (phase == kPhases.end())
      WWWFORM_REFUSALS::REFUSEVALUE(rd.key(), rd.typed(),
                                    "which is none of the values it takes: the field names the phase in words. Give "
                                    "aqueous, hydrophobic or both.");
    rd.STRING = std::to_string(phase - kPhases.begin() + 1);
  }
  iCaseOrg = rd.integer_value("iCaseOrg");
  if constexpr (www) {
    if (iCaseOrg == 3) {
      rd.fetch({}, "PhasePresence_Calc", 1);
      if (rd.integer_value() == 2) iCaseOrg = 2;
    }
  }

  if (!www || iCaseOrg != 2) {  // condition A: the acid and amine items
    struct Dissociation {
      std::string_view prefix, keyK, keyH, keyName, testK, testH, what;
      int64 controlK;
      real *K, *deltaH;
      fort::FChar<30>* name;
    };
    const std::array<Dissociation, 4> dissociations = {{
        {"+ 6", "Kdiss1", "Hdiss1", "Anion1ShortName", "Kdissoc1", "deltaH_Dissoc1", "the first anion", 0,
         &REC.Kdissoc1, &REC.deltaH_Dissoc1, &REC.ANIONNAME1},
        {"+ 7", "Kdiss2", "Hdiss2", "Anion2ShortName", "Kdissoc2", "deltaH_Dissoc2", "the second anion", 0,
         &REC.Kdissoc2, &REC.deltaH_Dissoc2, &REC.ANIONNAME2},
        {"+ 8", "KdissAmine1", "HdissAmine1", "Cation1ShortName", "KdissocAmine1", "deltaH_DissocAmine1",
         "the first aminium cation", 1, &REC.KdissocAmine1, &REC.deltaH_DissocAmine1, &REC.AMINECATIONNAME1},
        {"+ 9", "KdissAmine2", "HdissAmine2", "Cation2ShortName", "KdissocAmine2", "deltaH_DissocAmine2",
         "the second aminium cation", 1, &REC.KdissocAmine2, &REC.deltaH_DissocAmine2, &REC.AMINECATIONNAME2},
    }};
    for (std::size_t k = 0; k < dissociations.size(); ++k) {
      const Dissociation& d = dissociations[k];
      const std::string p(d.prefix);
      *d.K = rd.real_item(p + "a ", d.keyK, d.controlK, d.testK);
      if (!(*d.K > 0)) continue;
      // The constant of an aminium cation of charge z is 55.508681^z / K.
      if (k == 2) rd.quotient_test(*d.K, kWaterMolesPerKg, "55.508681 / KdissocAmine1, the constant of its cation");
      if (k == 3)
        rd.quotient_test(*d.K, kWaterMolesPerKg * kWaterMolesPerKg,
                         "55.508681^2 / KdissocAmine2, the constant of its cation");
      *d.deltaH = rd.real_item(p + "b ", d.keyH, 0, d.testH);
      rd.name_item(p + "c ", d.keyName, *d.name, d.what);
    }
  }

  REFERENCE3::VSOLUTES_R(iCmpnd) = 1;
  bool groupsRegistered = false;
  if (iCaseOrg != 2) groupsRegistered = read_activity_settings(rd, 1, iCaseOrg, false);
  if (iCaseOrg != 1) read_activity_settings(rd, 2, iCaseOrg, groupsRegistered);
  if (iCaseOrg == 1) copy_activity_settings(iCmpnd, 1, 2);
  if (iCaseOrg == 2) copy_activity_settings(iCmpnd, 2, 1);

  REC.a_ws = rd.real_item("+ 11a ", "a_ws_SurfTens", 1, "a_ws");
  REC.b_ws = rd.real_item("+ 11b ", "b_ws_SurfTens", 1, "b_ws");
  REC.a_sw = rd.real_item("+ 11c ", "a_sw_SurfTens", 1, "a_sw");
  REC.b_sw = rd.real_item("+ 11d ", "b_sw_SurfTens", 1, "b_sw");
  REC.c1 = rd.real_item("+ 11e ", "c1_SurfTens", 1, "c1");
  REC.c2 = rd.real_item("+ 11f ", "c2_SurfTens", 1, "c2");

  REC.KH = rd.real_item("+ 12a ", "KHenry", 0, "KH");
  rd.quotient_test(REC.KH, kWaterMolesPerKg, "55.508681 / KH, the constant of its gas");
  if (REC.KH > 0) {
    REC.deltaH_KH = rd.real_item("+ 12b ", "HHenry", 0, "deltaH_KH");
    REC.deltaCp_KH = rd.real_item("+ 12c ", "CpHenry", 0, "deltaCp_KH");
  } else {
    REC.p0 = rd.real_item("+ 12d ", "pVap", 0, "p0");
    if (REC.p0 > 0) {
      REC.deltaH_p0 = rd.real_item("+ 12e ", "HVap", 0, "deltaH_p0");
      REC.deltaCp_p0 = rd.real_item("+ 12f ", "CpVap", 0, "deltaCp_p0");
      if constexpr (www) {
        REC.lnf_Tr = REC.lnf_dT = REC.lnf_dT2 = kLnfNotGiven;
      } else {
        rd.fetch("+ 12g ", {}, -99);
        if (rd.blank()) {
          REC.lnf_Tr = kLnfNotGiven;
        } else {
          const real DUM = rd.real_value();
          if (DUM == 0 && IACTEQNS_R(iCmpnd, 2) != 1) {
            fort::write(UNITS::nUnit_Err,
                        "(/,1X,'Error - for added organic compound number ',I2,' the',/,1X,'activity coefficient "
                        "equation (',I2,') specified for the',/,1X,'second liquid phase, or both liquid phases, "
                        "requires a value',/,1X,'of the log of the infinite dilution activity coefficient in',/,1X,"
                        "'water at 25 oC. Either enter a non-zero value, or leave',/,1X,'blank for the model to "
                        "calculate the quantity. Stop in',/,1X,' routine ReadOrganicProp.')",
                        iCmpnd, IACTEQNS_R(iCmpnd, 2));
            GENERAL_ROUTINES::WWWSTOPPROGRAM();
          }
          // Values whose nearest integer is -32768 or less ask for the value
          // to be computed (compared as reals: no conversion of huge values).
          if (DUM <= -32767.5Q) {
            REC.lnf_Tr = kLnfNotGiven;
          } else {
            rd.range_test("lnf_Tr", DUM);
            REC.lnf_Tr = DUM;
          }
        }
        REC.lnf_dT = lnf_item(rd, "+ 12h ", "lnf_dT");
        REC.lnf_dT2 = lnf_item(rd, "+ 12i ", "lnf_dT2");
      }
    }
  }

  REC.Ks = rd.real_item("+ 13a ", "KSolid", 0, "Ks");
  if (REC.Ks > 0) {
    REC.nH2Ohydration = rd.integer_item("+ 13b ", "nH2OSolid", 0, "nH2Ohydration");
    REC.deltaH_Ks = rd.real_item("+ 13c ", "HSolid", 0, "deltaH_Ks");
    REC.deltaCp_Ks = rd.real_item("+ 13d ", "CpSolid", 0, "deltaCp_Ks");
    rd.fetch("+ 13e ", "MolarVolSolid", 1);
    if (!rd.blank()) REC.MolarVolSolid = rd.real_value("MolarVolSolid");
    const real solidMass = REC.MolarMass + static_cast<real>(REC.nH2Ohydration) * REFERENCE1::MOLAR_MASSES_R(3, 1);
    rd.quotient_test(REC.MolarVolSolid, solidMass, "the molar mass of the solid divided by it, its density");
  }

  // Condition D: the salts of an amine's cations with SO4--, NO3- and Cl-.
  const bool amine = REC.KdissocAmine1 > 0 || REC.KdissocAmine2 > 0;
  if (!amine || (iCaseOrg == 2 && iCaseInorg != 3)) return;
  struct SaltFields {
    std::string_view prefix, anion, ion;
    real *Ks, *MolarVol, *deltaH, *deltaCp;
  };
  const std::array<SaltFields, 3> salts = {{
      {"+ 14", "SO4", "SO4--", &REC.KS_AmineSO4, &REC.MolarVol_AmineSO4, &REC.deltaH_AmineSO4, &REC.deltaCp_AmineSO4},
      {"+ 15", "NO3", "NO3-", &REC.KS_AmineNO3, &REC.MolarVol_AmineNO3, &REC.deltaH_AmineNO3, &REC.deltaCp_AmineNO3},
      {"+ 16", "Cl", "Cl-", &REC.KS_AmineCl, &REC.MolarVol_AmineCl, &REC.deltaH_AmineCl, &REC.deltaCp_AmineCl},
  }};
  // A doubly charged aminium cation forms the salts in place of the first.
  const bool second = REC.KdissocAmine2 > 0;
  const real KD = second ? REC.KdissocAmine2 : REC.KdissocAmine1;
  for (std::size_t k = 0; k < salts.size(); ++k) {
    const SaltFields& s = salts[k];
    const std::string p(s.prefix), a(s.anion);
    const real Ks = rd.real_item(p + "a ", "KS_Amine" + a, 0, "KS_AmineSalt");
    if (!(Ks > 0)) continue;
    // The salt forms from its ions with the constant 55.508681^(VH+VX+VA) /
    // (Ks KD^VX), taken in logarithms: Ks KD^VX itself may be too small for
    // binary128.
    const AmineSalt salt = AMINESALT(second ? REC.AMINECATIONNAME2.view() : REC.AMINECATIONNAME1.view(),
                                     static_cast<int64>(k) + 1, second);
    const real lnLeast = (salt.VH + salt.VX + salt.VA) * logq(kWaterMolesPerKg) - salt.VX * logq(KD) -
                         logq(kLargestQuotient);
    if (logq(Ks) < lnLeast) {
      const std::string amine = second ? "KdissocAmine2" : "KdissocAmine1";
      const std::string item = second ? rd.other_item("+ 9a", "KdissAmine2") : rd.other_item("+ 8a", "KdissAmine1");
      const std::string quotient = "with the amine's constant " + amine + " of " + item + ", 55.508681^" +
                                   std::to_string(static_cast<int64>(salt.VH + salt.VX + salt.VA)) +
                                   " / (KS_AmineSalt x " + amine + "^" + std::to_string(static_cast<int64>(salt.VX)) +
                                   "), the constant of the salt with " + std::string(s.ion);
      // The largest constant of a salt that the range test passes.
      constexpr real kLargestSaltConstant = 1000;
      rd.refuse_small(quotient, lnLeast <= logq(kLargestSaltConstant)
                                    ? "Write 0 where the compound forms no such salt, or a value of at least " +
                                          least_printed(expq(lnLeast)) + "."
                                    : "Write 0 where the compound forms no such salt, or a larger constant of the "
                                      "amine in " + item + ": with its constant no constant of the salt up to 1000 "
                                      "will do.");
    }
    const real dH = rd.real_item(p + "b ", "deltaH_Amine" + a, 0, "deltaH_AmineSalt");
    const real dCp = rd.real_item(p + "c ", "Cp_Amine" + a, 0, "deltaCp_AmineSalt");
    const real Vm = rd.real_item(p + "d ", "MolarVol_Amine" + a, 0, "MolarVol_AmineSalt");
    rd.quotient_test(Vm, salt_molar_mass(salt, REC.MolarMass), "the molar mass of the salt divided by it, its density");
    *s.Ks = Ks;
    *s.deltaH = dH;
    *s.deltaCp = dCp;
    *s.MolarVol = Vm;
  }
}

// ------------------------------------------------------------ the ion-organic parameter file
namespace {

constexpr std::string_view kStartLineText = "Lambda(N, H+)   :";
constexpr std::string_view kChlorideLineText = "Lambda(N, Cl-)";
constexpr std::size_t kParLineLength = 150;

// The organic compounds of the run.
int64 organic_count() { return SPECIES::nNeutrals - 2; }

// Line `lineNo` (counted from the start line) of the parameter file, cut or
// padded to 150 characters; a line that cannot be read ends the run.
std::string next_par_line(int64 lineNo) {
  std::string line;
  const int status = fort::units::read_record(UNITS::nUnit_Org, line);
  if (status != 0) {
    fort::write(UNITS::nUnit_Err,
                "(/,1X,'Error - line ',I2,' of the ion-organic parameter file, counted',/,1X,'from the line that "
                "contains \"',A,'\", could not be read',/,1X,'(a read failure or end-of-file, IOSTAT = ',I6,').',/,1X,"
                "'Stop in routine ReadIonOrgParameters.')",
                lineNo, kStartLineText, status);
    GENERAL_ROUTINES::WWWSTOPPROGRAM();
  }
  line.resize(kParLineLength, ' ');
  return line;
}

// Stores the pairs (compound number, value) that follow the first colon of
// a data line, each checked first, in the column of `kind` (c, a) of its target.
template <class Store>
void read_pairs(const std::string& STRING, std::string_view kind, int64 c, int64 a, Store&& store) {
  const int64 nOrg = organic_count();
  if (nOrg <= 0) return;
  std::array<int64, nOrgCompoundsMax> IORGARRAY{};
  std::array<real, nOrgCompoundsMax> values{};
  std::array<fort::InItem, 2 * nOrgCompoundsMax> items{};
  for (int64 i = 0; i < nOrg; ++i) {
    items[static_cast<std::size_t>(2 * i)] = fort::detail::in_item(IORGARRAY[static_cast<std::size_t>(i)]);
    items[static_cast<std::size_t>(2 * i + 1)] = fort::detail::in_item(values[static_cast<std::size_t>(i)]);
  }
  const std::string_view data = std::string_view(STRING).substr(STRING.find(':') + 1);
  const auto read = [&](int64 nItems) {
    IORGARRAY.fill(999);
    values.fill(0);
    return fort::read_list_items(data, std::span<const fort::InItem>(items.data(), static_cast<std::size_t>(nItems)));
  };
  const auto read_failure = [&] {
    fort::write(UNITS::nUnit_Err,
                "(/,1X,'Error - a failure occurred while attempting to read pairs',/,1X,'of values ',A,' from the "
                "character variable',/,1X,'String, whose contents are listed below. Stop in routine',/,1X,"
                "'ReadIonOrgParameters.',/,1X,'String: ',A)",
                "(iNeut, " + std::string(kind) + ")", GENERAL_ROUTINES::SHOWNINPUT(STRING));
    GENERAL_ROUTINES::WWWSTOPPROGRAM();
  };
  int status = read(2 * nOrg);
  if (status > 0) read_failure();
  if (status < 0) {
    // Fewer pairs than compounds: the complete pairs stand, as if a slash
    // followed them; a compound number without its value is a failure.
    int64 nItems = 2 * nOrg - 1;
    while (nItems > 0 && read(nItems) != 0) --nItems;
    if (nItems % 2 == 1) read_failure();
    if (nItems == 0) read(0);
  }
  for (std::size_t i = 0; i < static_cast<std::size_t>(nOrg); ++i) {
    if (IORGARRAY[i] == 999) continue;
    TESTIONORGANICPARAMETER(kind, values[i], IORGARRAY[i], c, a);
    store(IORGARRAY[i] + 2, values[i]);
  }
}

[[noreturn]] void no_colon(std::string_view layout, int64 first, int64 second = 0) {
  if (second == 0) {
    fort::write(UNITS::nUnit_Err, layout, first);
  } else {
    fort::write(UNITS::nUnit_Err, layout, first, second);
  }
  GENERAL_ROUTINES::WWWSTOPPROGRAM();
}

}  // namespace

void READIONORGPARAMETERS() {
  std::string STRING;
  for (;;) {
    if (fort::units::read_record(UNITS::nUnit_Org, STRING) != 0) {
      fort::write(UNITS::nUnit_Err,
                  "(/,1X,'Error - failed to find the first line of data for',/,1X,'ion-neutral interactions in the "
                  "input file. Stop in',/,1X,'routine ReadIonOrgParameters.')");
      GENERAL_ROUTINES::WWWSTOPPROGRAM();
    }
    STRING.resize(kParLineLength, ' ');
    if (STRING.find(kStartLineText) != std::string::npos) break;
  }
  using PITZIONORGPARAS_DATA::LAMBDANA;
  using PITZIONORGPARAS_DATA::LAMBDANC;
  using PITZIONORGPARAS_DATA::ZETANCA;
  int64 lineNo = 1;
  for (int64 c = 1; c <= 3; ++c) {
    if (c > 1) STRING = next_par_line(++lineNo);
    if (STRING.find(':') == std::string::npos)
      no_colon("(/,1X,'Error - unable to find symbol \":\" indicating start of data',/,1X,'for Lambda parameters "
               "involving cation number ',I2,'. Stop',/,1X,'in routine ReadIonOrgParameters.')",
               c);
    read_pairs(STRING, "LambdaNC", c, 0, [&](int64 n, real v) { LAMBDANC(n, c) = v; });
  }
  next_par_line(++lineNo);
  for (int64 a = 1; a <= 6; ++a) {
    STRING = next_par_line(++lineNo);
    if (STRING.find(':') == std::string::npos)
      no_colon("(/,1X,'Error - unable to find symbol \":\" indicating start of data',/,1X,'for Lambda parameters "
               "involving anion number ',I2,'. Stop',/,1X,'in routine ReadIonOrgParameters.')",
               a);
    if (STRING.find(kChlorideLineText) != std::string::npos) continue;
    read_pairs(STRING, "LambdaNA", 0, a, [&](int64 n, real v) { LAMBDANA(n, a) = v; });
  }
  next_par_line(++lineNo);
  for (int64 c = 1; c <= 3; ++c)
    for (int64 a = 1; a <= 6; ++a) {
      STRING = next_par_line(++lineNo);
      if (STRING.find(':') == std::string::npos)
        no_colon("(/,1X,'Error - unable to find symbol \":\" indicating start of data',/,1X,'for Zeta parameters "
                 "involving cation number ',I2,' and anion',/,1X,'number ',I2,'. Stop in routine "
                 "ReadIonOrgParameters.')",
                 c, a);
      read_pairs(STRING, "ZetaNCA", c, a, [&](int64 n, real v) { ZETANCA(n, c, a) = v; });
    }
}

void TESTIONORGANICPARAMETER(std::string_view kind, real value, int64 k, int64 c, int64 a) {
  real limit = 0;
  fort::FChar<30> label;
  const std::string_view name = fort::trim(kind);
  if (name == "LambdaNC") {
    limit = 0.2Q;
    fort::write_internal(label, "('LambdaNC (cation ',I2,')')", c);
  } else if (name == "LambdaNA") {
    limit = 0.2Q;
    fort::write_internal(label, "('LambdaNA (anion ',I2,')')", a);
  } else if (name == "ZetaNCA") {
    limit = 0.05Q;
    fort::write_internal(label, "('ZetaNCA (cation ',I2,', anion ',I2,')')", c, a);
  } else {
    fort::write(UNITS::nUnit_Err,
                "(/,1X,'Error - the input parameter name (',A,') is not recognised.',/,1X,'Stop in routine "
                "TestIonOrganicParameters.')",
                name);
    GENERAL_ROUTINES::WWWSTOPPROGRAM();
  }
  const int64 nOrg = organic_count();
  if (k < 1 || k > nOrg) {
    fort::write(UNITS::nUnit_Err,
                "(/,1X,'Error - for ion-organic parameter ',A,' the reference',/,1X,'number of the organic compound "
                "that has been entered (',I4,')',/,1X,'is outside the permitted range of 1 to ',I2,'. Stop in',/,1X,"
                "'routine TestIonOrganicParameters.')",
                fort::trim(label.view()), k, nOrg);
    GENERAL_ROUTINES::WWWSTOPPROGRAM();
  }
  if (!(fabsq(value) <= limit)) {
    fort::write(UNITS::nUnit_Err,
                "(/,1X,'Error - for ion-organic parameter ',A,' the parameter value',/,1X,'(',ES11.4,') is outside "
                "the permitted range of +/-',F5.3,' for',/,1X,'organic compound number ',I2,'. Stop in routine',/,1X,"
                "'TestIonOrganicParameters.')",
                fort::trim(label.view()), value, limit, k);
    GENERAL_ROUTINES::WWWSTOPPROGRAM();
  }
}

// ------------------------------------------------------------ organic gases
void ADJUSTGASTHERMOPROP(const fort::FRef<real, 1>& ARRAYLNF_TR, const fort::FRef<real, 1>& ARRAYLNF_DT,
                         const fort::FRef<real, 1>& ARRAYLNF_DT2, const fort::FRef<int64, 1>& ARRAYGASINDEX,
                         const fort::FRef<int64, 1>& ICASEORG) {
  constexpr real RTr = 2478.93836Q;      // R Tr, J/mol (R = 8.3144, Tr = 298.15 K)
  constexpr real RTr2 = 739095.472034Q;  // R Tr^2, J K/mol
  constexpr real Tr = 298.15Q;
  constexpr real TINC = 2.9815Q;
  // The temperatures of the differences; the reference one last.
  const std::array<real, 5> T = {Tr + 2 * TINC, Tr + TINC, Tr - TINC, Tr - 2 * TINC, Tr};
  const int64 NCOMPOUNDS = ARRAYGASINDEX.size();
  fort::FArray<real, 1> MOLESSOLUTES{"MOLESSOLUTES", NCOMPOUNDS};
  fort::FArray<real, 1> FSOLUTES{"FSOLUTES", NCOMPOUNDS};
  fort::FArray<int64, 1> ISOLUTES{"ISOLUTES", NCOMPOUNDS};
  const real MOLESSOLVENT = 1;
  real FSOLVENT = 0;
  // A value whose nearest integer is -32768 or less asks to be computed.
  const auto computed = [](real v) { return v <= -32767.5Q; };
  for (int64 i = 1; i <= NCOMPOUNDS; ++i) {
    const int64 IGAS = ARRAYGASINDEX(i);
    if (IGAS <= 0) continue;
    const bool LCALC_TR = computed(ARRAYLNF_TR(i)), LCALC_DT = computed(ARRAYLNF_DT(i)),
               LCALC_DT2 = computed(ARRAYLNF_DT2(i));
    std::array<real, 5> X{};
    if (LCALC_TR || LCALC_DT || LCALC_DT2) {
      ISOLUTES(i) = 1;
      const int64 IPHASE = ICASEORG(i) == 2 ? 2 : 1;
      for (std::size_t j = 0; j < 5; ++j) {
        InfDilActivityCoeffs(T[j], MOLESSOLVENT, MOLESSOLUTES, FSOLVENT, FSOLUTES, ISOLUTES, IPHASE, false);
        X[j] = logq(FSOLUTES(i));
      }
      ISOLUTES(i) = 0;
    }
    const real LNF_TR = LCALC_TR ? X[4] : ARRAYLNF_TR(i);
    const real LNF_DT = LCALC_DT ? (-X[0] + 8 * X[1] - 8 * X[2] + X[3]) / (12 * TINC) : ARRAYLNF_DT(i);
    const real LNF_DT2 =
        LCALC_DT2 ? (-X[0] + 16 * X[1] - 30 * X[4] + 16 * X[2] - X[3]) / (12 * TINC * TINC) : ARRAYLNF_DT2(i);
    THERMODATA::G_SPECIES_R(5, IGAS) -= RTr * LNF_TR;
    THERMODATA::H_SPECIES_R(5, IGAS) += RTr2 * LNF_DT;
    THERMODATA::CP_SPECIES_R(5, IGAS, 1) += RTr * (2 * LNF_DT + Tr * LNF_DT2);
  }
}

// ------------------------------------------------------------ species and reactions
namespace {

constexpr real RTr = 2478.93836Q;         // R Tr, J/mol: ln K to a Gibbs energy at 298.15 K
constexpr real kMolarMassH = 1.0079Q;     // g/mol
constexpr real kSoluteReference = -100000.0Q;  // G and H of a new uncharged solute, J/mol

// The next index of a table, after checking that the table has room for it.
int64 next_index(int64& counter, int64 capacity, std::string_view table) {
  if (counter >= capacity) {
    fort::write(UNITS::nUnit_Err,
                "(/,1X,'Error - the organic compounds need more entries than the',/,1X,'table of ',A,' holds (',I3,"
                "'). Stop in routine OrganicProperties.')",
                table, capacity);
    GENERAL_ROUTINES::WWWSTOPPROGRAM();
  }
  return ++counter;
}

// The name of a species in the aqueous ("(aq)") or second liquid ("(li)") phase.
fort::FChar<22> phase_name(std::string_view name, std::string_view suffix) {
  return std::string(fort::trim(name.substr(0, std::min<std::size_t>(name.size(), 22)))) + std::string(suffix);
}

// Writes reaction r: the given slots (type, index, stoichiometry), the
// product in slot 5 and the class; every other field keeps its 99.
void set_reaction(int64 r, std::initializer_list<std::array<int64, 3>> reactants, std::array<int64, 3> product,
                  int64 klass) {
  int64 slot = 0;
  for (const auto& sp : reactants) {
    ++slot;
    for (int64 f = 1; f <= 3; ++f) REFERENCE2::NREACTION_R(slot, f, r) = sp[static_cast<std::size_t>(f - 1)];
  }
  for (int64 f = 1; f <= 3; ++f) REFERENCE2::NREACTION_R(5, f, r) = product[static_cast<std::size_t>(f - 1)];
  REFERENCE2::NREACTION_R(6, 1, r) = klass;
  REFERENCE2::IFLAG_REACTIONS_R(product[0], product[1]) = r;
}

// The type of H+ that forms the ions of the second liquid phase.
int64 second_phase_h_type(int64 iCaseInorg) { return iCaseInorg == 1 ? 6 : 1; }

// One ion of charge z (sign: -1 anion, +1 cation) formed from solute N with
// z H+: index and reactions, names, molar masses, G and H, for the types of
// the aqueous (ionAq) and second liquid (ionLi) phases. Returns the molar
// mass of the ion.
struct IonForm {
  int64 ionAq, ionLi, klass, sign;
};

real assign_ion(const IonForm& form, int64 index, std::string_view name, real MolarMass, real K, real deltaH,
                int64 z, int64 iCaseOrg, int64 iCaseInorg, int64 N, int64& NRCOUNT) {
  const int64 r = next_index(NRCOUNT, kMaxReactions, "reactions");
  int64 ITYPEH = 1, ITYPESOLUTE = 3, ITYPEION = form.ionAq;
  if (iCaseOrg == 2) {
    ITYPESOLUTE = 8;
    ITYPEION = form.ionLi;
    ITYPEH = second_phase_h_type(iCaseInorg);
    if (iCaseInorg == 1) REFERENCE2::IFLAG_PRIMARY_SPECIES_R(6, 1) = 1;
  }
  const real XLNK = logq(K / powq(kWaterMolesPerKg, static_cast<real>(z)));
  const real G = THERMODATA::G_SPECIES_R(ITYPESOLUTE, N) + static_cast<real>(form.sign) * RTr * XLNK;
  const real H = THERMODATA::H_SPECIES_R(ITYPESOLUTE, N) - static_cast<real>(form.sign) * 1000 * deltaH;
  REFERENCE1::NAMES_SPECIES_R(form.ionAq, index) = phase_name(name, "(aq)");
  REFERENCE1::NAMES_SPECIES_R(form.ionLi, index) = phase_name(name, "(li)");
  const real molarMass = MolarMass + static_cast<real>(form.sign * z) * kMolarMassH;
  const int64 stoich = form.sign * z;
  REFERENCE1::MOLAR_MASSES_R(ITYPEION, index) = molarMass;
  set_reaction(r, {{ITYPEH, 1, stoich}, {ITYPESOLUTE, N, 1}}, {ITYPEION, index, 1}, form.klass);
  THERMODATA::G_SPECIES_R(ITYPEION, index) = G;
  THERMODATA::H_SPECIES_R(ITYPEION, index) = H;
  if (iCaseOrg == 4) {
    // The ion of the second liquid phase, formed from the aqueous solute.
    const int64 r2 = next_index(NRCOUNT, kMaxReactions, "reactions");
    REFERENCE1::MOLAR_MASSES_R(form.ionLi, index) = molarMass;
    set_reaction(r2, {{second_phase_h_type(iCaseInorg), 1, stoich}, {3, N, 1}}, {form.ionLi, index, 1}, form.klass);
    THERMODATA::G_SPECIES_R(form.ionLi, index) = G;
    THERMODATA::H_SPECIES_R(form.ionLi, index) = H;
  }
  return molarMass;
}

}  // namespace

void ASSIGNLIQUIDS(std::string_view COMPOUNDNAME, real MolarMass, int64 iCaseOrg, int64& NNCOUNT, int64& NRCOUNT) {
  const int64 N = next_index(NNCOUNT, 2 + nOrgCompoundsMax, "neutral species");
  const int64 ITYPEORG = iCaseOrg == 2 ? 8 : 3;
  REFERENCE1::NAMES_SPECIES_R(3, N) = phase_name(COMPOUNDNAME, "(aq)");
  REFERENCE1::NAMES_SPECIES_R(8, N) = phase_name(COMPOUNDNAME, "(li)");
  REFERENCE1::MOLAR_MASSES_R(ITYPEORG, N) = MolarMass;
  REFERENCE2::IFLAG_PRIMARY_SPECIES_R(ITYPEORG, N) = 1;
  THERMODATA::G_SPECIES_R(ITYPEORG, N) = kSoluteReference;
  THERMODATA::H_SPECIES_R(ITYPEORG, N) = kSoluteReference;
  if (iCaseOrg != 3 && iCaseOrg != 4) return;
  const int64 r = next_index(NRCOUNT, kMaxReactions, "reactions");
  set_reaction(r, {{3, N, 1}}, {8, N, 1}, 0);
  REFERENCE1::MOLAR_MASSES_R(8, N) = MolarMass;
  THERMODATA::G_SPECIES_R(8, N) = THERMODATA::G_SPECIES_R(3, N);
  THERMODATA::H_SPECIES_R(8, N) = THERMODATA::H_SPECIES_R(3, N);
  for (int64 k = 1; k <= 4; ++k) THERMODATA::CP_SPECIES_R(8, N, k) = THERMODATA::CP_SPECIES_R(3, N, k);
}

void ASSIGNDISSOC(std::string_view ANIONNAME, real MolarMass, real MolarVolume, real Kdissoc, real deltaH_Dissoc,
                  int64 ICHARGE, int64 iCaseOrg, int64 iCaseInorg, int64 NNCOUNT, int64& NACOUNT, int64& NRCOUNT) {
  const int64 A = next_index(NACOUNT, kMaxAnions, "anions");
  CHARGES::ANCHRG(A) = static_cast<real>(ICHARGE);
  const real molarMass = assign_ion({2, 7, 7, -1}, A, ANIONNAME, MolarMass, Kdissoc, deltaH_Dissoc, ICHARGE, iCaseOrg,
                                    iCaseInorg, NNCOUNT, NRCOUNT);
  DENSITY_RELATED::ADDION(fort::trim(ANIONNAME), molarMass, MolarVolume, CHARGES::ANCHRG(A), "anion");
}

void ASSIGNDISSOCAMINE(std::string_view AMINECATIONNAME, real MolarMass, real MolarVolume, real KdissocAmine,
                       real deltaH_DissocAmine, int64 ICHARGE, int64 iCaseOrg, int64 iCaseInorg, int64 NNCOUNT,
                       int64& NCCOUNT, int64& NRCOUNT) {
  const int64 C = next_index(NCCOUNT, kMaxCations, "cations");
  CHARGES::CATCHRG(C) = static_cast<real>(ICHARGE);
  const real molarMass = assign_ion({1, 6, 8, +1}, C, AMINECATIONNAME, MolarMass, KdissocAmine, deltaH_DissocAmine,
                                    ICHARGE, iCaseOrg, iCaseInorg, NNCOUNT, NRCOUNT);
  const real builtIn = EXTRAPROPERTIES_ROUTINES::GET_EXTRA_AMINIUMMOLVOL(molarMass);
  DENSITY_RELATED::ADDION(fort::trim(AMINECATIONNAME), molarMass, builtIn > 0 ? builtIn : MolarVolume,
                          CHARGES::CATCHRG(C), "cation");
}

void VCALC(int64 ICAT, int64 IAN) {
  const real ZCAT = CHARGES::CATCHRG(ICAT), ZAN = CHARGES::ANCHRG(IAN);
  const auto nint = [](real x) { return static_cast<int64>(roundq(x)); };
  int64 ISTOICHC = 1, ISTOICHA = 1;
  if (nint(ZCAT) != nint(ZAN)) {
    const real DUM = fmaxq(ZCAT, ZAN) / fminq(ZCAT, ZAN);
    if (fabsq(DUM - truncq(DUM)) < 0.001Q) {
      (ZCAT < ZAN ? ISTOICHC : ISTOICHA) = nint(DUM);
    } else {
      ISTOICHC = nint(ZAN);
      ISTOICHA = nint(ZCAT);
    }
  }
  CHARGES::NCA(ICAT, IAN) = static_cast<real>(ISTOICHC);
  CHARGES::NAC(IAN, ICAT) = static_cast<real>(ISTOICHA);
  CHARGES::VCA(ICAT, IAN) = CHARGES::NCA(ICAT, IAN) / (CHARGES::NCA(ICAT, IAN) + CHARGES::NAC(IAN, ICAT));
  CHARGES::VAC(IAN, ICAT) = 1 - CHARGES::VCA(ICAT, IAN);
}

void ASSIGNGASPHASE(std::string_view COMPOUNDNAME, real MolarMass, real KH, real deltaH_KH, real deltaCp_KH, real p0,
                    real deltaH_p0, real deltaCp_p0, int64 iCaseOrg, int64 NNCOUNT, int64& NGCOUNT, int64& NRCOUNT) {
  using THERMODATA::CP_SPECIES_R;
  const int64 N = NNCOUNT;
  const int64 g = next_index(NGCOUNT, kMaxSpecies, "gases");
  const int64 r = next_index(NRCOUNT, kMaxReactions, "reactions");
  REFERENCE1::NAMES_SPECIES_R(5, g) = std::string(fort::trim(COMPOUNDNAME)) + "(g)";
  REFERENCE1::MOLAR_MASSES_R(5, g) = MolarMass;
  const int64 ITYPE = iCaseOrg == 2 ? 8 : 3;
  set_reaction(r, {{ITYPE, N, 1}}, {5, g, 1}, 1);
  real XLNK = 0, DELTAH = 0, DELTACP = 0;
  if (KH > 0) {
    XLNK = -logq(KH / kWaterMolesPerKg);
    DELTAH = -1000 * deltaH_KH;
    DELTACP = -deltaCp_KH;
  } else if (p0 > 0) {
    XLNK = logq(p0);
    DELTAH = 1000 * deltaH_p0;
    DELTACP = deltaCp_p0;
  }
  THERMODATA::G_SPECIES_R(5, g) = THERMODATA::G_SPECIES_R(ITYPE, N) - RTr * XLNK;
  THERMODATA::H_SPECIES_R(5, g) = THERMODATA::H_SPECIES_R(ITYPE, N) + DELTAH;
  CP_SPECIES_R(5, g, 1) = CP_SPECIES_R(ITYPE, N, 1) + DELTACP;
  for (int64 k = 2; k <= 4; ++k) CP_SPECIES_R(5, g, k) = CP_SPECIES_R(ITYPE, N, k);
}

void ASSIGNSOLID(std::string_view COMPOUNDNAME, real MolarMass, real Ks, real deltaH_Ks, real deltaCp_Ks,
                 int64 nH2Ohydration, int64 iCaseOrg, int64 NNCOUNT, int64& NSCOUNT, int64& NRCOUNT) {
  using THERMODATA::CP_SPECIES_R;
  using THERMODATA::G_SPECIES_R;
  using THERMODATA::H_SPECIES_R;
  const int64 N = NNCOUNT, n = nH2Ohydration;
  const int64 s = next_index(NSCOUNT, kMaxSpecies, "solids");
  const int64 r = next_index(NRCOUNT, kMaxReactions, "reactions");
  std::string name(fort::trim(COMPOUNDNAME));
  if (n > 0) {
    std::string waters(2, ' ');
    fort::write_internal(waters, "(I2)", n);
    name += "." + std::string(fort::strip(waters)) + "H2O";
  }
  REFERENCE1::NAMES_SPECIES_R(4, s) = name + "(s)";
  REFERENCE1::NAMES_SPECIES_R(9, s) = name + "(sm)";
  const int64 ITYPE = iCaseOrg == 2 ? 8 : 3;
  const real waters = static_cast<real>(n);
  REFERENCE1::MOLAR_MASSES_R(4, s) = MolarMass + waters * 18.0152Q;
  if (n > 0) {
    set_reaction(r, {{ITYPE, N, 1}, {3, 1, n}}, {4, s, 1}, 2);
  } else {
    set_reaction(r, {{ITYPE, N, 1}}, {4, s, 1}, 2);
  }
  const real XLNK = logq(Ks / kWaterMolesPerKg);
  G_SPECIES_R(4, s) = G_SPECIES_R(ITYPE, N) + waters * G_SPECIES_R(3, 1) + RTr * XLNK;
  H_SPECIES_R(4, s) = H_SPECIES_R(ITYPE, N) + waters * H_SPECIES_R(3, 1) - 1000 * deltaH_Ks;
  for (int64 k = 1; k <= 4; ++k)
    CP_SPECIES_R(4, s, k) = CP_SPECIES_R(ITYPE, N, k) + waters * CP_SPECIES_R(3, 1, k) - (k == 1 ? deltaCp_Ks : 0);
  if (n > 0) return;
  // The anhydrous solid's component of the ideal solid mixture.
  const int64 r2 = next_index(NRCOUNT, kMaxReactions, "reactions");
  REFERENCE1::MOLAR_MASSES_R(9, s) = MolarMass;
  set_reaction(r2, {{ITYPE, N, 1}}, {9, s, 1}, 3);
  G_SPECIES_R(9, s) = G_SPECIES_R(4, s);
  H_SPECIES_R(9, s) = H_SPECIES_R(4, s);
  for (int64 k = 1; k <= 4; ++k) CP_SPECIES_R(9, s, k) = CP_SPECIES_R(4, s, k);
}

void ASSIGNAMINESALT(std::string_view NAMESALT, real MOLARMASSSALT, real KS_AmineSalt, real deltaH_AmineSalt,
                     real deltaCp_AmineSalt, real VH, real VX, real VA, int64 IANION, int64 iCaseOrg, int64 NNCOUNT,
                     int64& NSCOUNT, int64& NRCOUNT) {
  using THERMODATA::CP_SPECIES_R;
  using THERMODATA::G_SPECIES_R;
  using THERMODATA::H_SPECIES_R;
  constexpr real kLnWaterMolesPerKg = 4.016539422935344Q;  // ln 55.508681
  const int64 N = NNCOUNT;
  const int64 s = next_index(NSCOUNT, kMaxSpecies, "solids");
  const int64 r = next_index(NRCOUNT, kMaxReactions, "reactions");
  REFERENCE1::NAMES_SPECIES_R(4, s) = std::string(fort::trim(NAMESALT)) + "(s)";
  const int64 ITYPEAMINE = iCaseOrg == 2 ? 8 : 3;
  REFERENCE1::MOLAR_MASSES_R(4, s) = MOLARMASSSALT;
  const auto nint = [](real x) { return static_cast<int64>(roundq(x)); };
  set_reaction(r, {{1, 1, nint(VH)}, {ITYPEAMINE, N, nint(VX)}, {2, IANION, nint(VA)}}, {4, s, 1}, 2);
  const real XLNK = logq(KS_AmineSalt) - (VH + VX + VA) * kLnWaterMolesPerKg;
  G_SPECIES_R(4, s) = VH * G_SPECIES_R(1, 1) + VX * G_SPECIES_R(ITYPEAMINE, N) + VA * G_SPECIES_R(2, IANION) + RTr * XLNK;
  H_SPECIES_R(4, s) = VH * H_SPECIES_R(1, 1) + VX * H_SPECIES_R(ITYPEAMINE, N) + VA * H_SPECIES_R(2, IANION) -
                      1000 * deltaH_AmineSalt;
  for (int64 k = 1; k <= 4; ++k)
    CP_SPECIES_R(4, s, k) = VH * CP_SPECIES_R(1, 1, k) + VX * CP_SPECIES_R(ITYPEAMINE, N, k) +
                            VA * CP_SPECIES_R(2, IANION, k) - (k == 1 ? deltaCp_AmineSalt : 0);
}

bool LADDPARENS(std::string_view NAME, int64 NUM) { return DENSITY_A::LADDPARENS(NAME, NUM); }

void CONVERTAMINESALT(real KD, real DELTAH, real V, real& KSALT, real& DELTAH_SALT, real& /*DELTACP_SALT*/) {
  KSALT *= powq(KD, V);
  DELTAH_SALT += V * DELTAH;
}

AmineSalt AMINESALT(std::string_view CATIONNAME, int64 iSalt, bool secondCation) {
  struct Row {
    real VH, VX, VA;
    int64 IANION;
    std::string_view tail;
  };
  // By anion (sulfate, nitrate, chloride), for the second then the first cation.
  static constexpr std::array<std::array<Row, 2>, 3> kSalts = {{
      {{{2, 1, 1, 2, "SO4"}, {2, 2, 1, 2, "2SO4"}}},
      {{{2, 1, 2, 3, "(NO3)2"}, {1, 1, 1, 3, "NO3"}}},
      {{{2, 1, 2, 4, "Cl2"}, {1, 1, 1, 4, "Cl"}}},
  }};
  const Row& row = kSalts[static_cast<std::size_t>(iSalt - 1)][secondCation ? 0 : 1];
  const std::string cation(fort::trim(CATIONNAME));
  const bool parens = LADDPARENS(cation, static_cast<int64>(roundq(row.VX)));
  return {(parens ? "(" + cation + ")" : cation) + std::string(row.tail), row.VH, row.VX, row.VA, row.IANION};
}


// ------------------------------------------------------------ the set-up driver
namespace {

// The running counters of the set-up: each holds the last index used, and
// starts at the number of built-in entries of its table.
struct Counters {
  int64 NCPCOUNT = REFERENCE2::nBuiltInComponents;
  int64 NRCOUNT = REFERENCE2::nBuiltInReactions;
  int64 NNCOUNT = 2;
  int64 NCCOUNT = 3;
  int64 NACOUNT = 6;
  int64 NSCOUNT = 30;
  int64 NGCOUNT = 6;
};

// An ion's name without its phase suffix: the text before its first "(aq)".
std::string ion_stem(std::string_view name) {
  const int64 at = fort::index(name, "(aq)");
  return std::string(at > 0 ? name.substr(0, static_cast<std::size_t>(at - 1)) : fort::trim(name));
}

// The compound's electrolyte component: its solute, in the phase it exists in,
// in the first and third species slots.
void add_component(int64& NCPCOUNT, std::string_view name, int64 iCaseOrg, int64 N) {
  const int64 c = next_index(NCPCOUNT, REFERENCE2::nComponentsMax, "components");
  REFERENCE2::NAMES_COMPONENTS_R(c) = name.substr(0, std::min<std::size_t>(name.size(), 22));
  const int64 ITYPEORG = iCaseOrg == 2 ? 8 : 3;
  for (int64 slot : {1, 3}) {
    REFERENCE2::NCOMPONENT_R(slot, 1, c) = ITYPEORG;
    REFERENCE2::NCOMPONENT_R(slot, 2, c) = N;
    REFERENCE2::NCOMPONENT_R(slot, 3, c) = 1;
  }
}

// The aminium salts of the compound of REC, sulfate, nitrate then chloride:
// each with a positive constant becomes a solid, registered for the densities.
void add_amine_salts(OrganicRecord& REC, int64 iCaseOrg, Counters& n) {
  struct SaltValues {
    real *KS, *deltaH, *deltaCp;
    real MolarVol;
  };
  const std::array<SaltValues, 3> salts = {{
      {&REC.KS_AmineSO4, &REC.deltaH_AmineSO4, &REC.deltaCp_AmineSO4, REC.MolarVol_AmineSO4},
      {&REC.KS_AmineNO3, &REC.deltaH_AmineNO3, &REC.deltaCp_AmineNO3, REC.MolarVol_AmineNO3},
      {&REC.KS_AmineCl, &REC.deltaH_AmineCl, &REC.deltaCp_AmineCl, REC.MolarVol_AmineCl},
  }};
  // A doubly charged aminium cation forms the salts in place of the first.
  const bool second = REC.KdissocAmine2 > 0;
  const std::string_view cation = second ? REC.AMINECATIONNAME2.view() : REC.AMINECATIONNAME1.view();
  const real KD = second ? REC.KdissocAmine2 : REC.KdissocAmine1;
  const real DELTAH = second ? REC.deltaH_DissocAmine2 : REC.deltaH_DissocAmine1;
  for (int64 iSalt = 1; iSalt <= 3; ++iSalt) {
    const SaltValues& v = salts[static_cast<std::size_t>(iSalt - 1)];
    if (!(*v.KS > 0)) continue;
    const AmineSalt salt = AMINESALT(cation, iSalt, second);
    CONVERTAMINESALT(KD, DELTAH, salt.VX, *v.KS, *v.deltaH, *v.deltaCp);
    const real MOLARMASSSALT = salt_molar_mass(salt, REC.MolarMass);
    const std::array<real, 1> MOLARVOLSALT = {v.MolarVol};
    ASSIGNAMINESALT(salt.NAMESALT, MOLARMASSSALT, *v.KS, *v.deltaH, *v.deltaCp, salt.VH, salt.VX, salt.VA,
                    salt.IANION, iCaseOrg, n.NNCOUNT, n.NSCOUNT, n.NRCOUNT);
    DENSITY_S::ADD_SOLID(salt.NAMESALT, MOLARMASSSALT, MOLARVOLSALT, n.NSCOUNT);
  }
}

// Everything compound iCmpnd adds to the run, in the order its species are
// numbered. Returns the index of its gas, 0 when it has none.
int64 add_compound(std::string_view LINEIN, int64 iCmpnd, int64 iCaseInorg, int64& iCaseOrg, OrganicRecord& REC,
                   Counters& n) {
  READORGANICPROP(LINEIN, REC, iCaseOrg, iCaseInorg, iCmpnd);
  const std::string_view name = fort::trim(REC.COMPOUNDNAME.view());
  ASSIGNLIQUIDS(name, REC.MolarMass, iCaseOrg, n.NNCOUNT, n.NRCOUNT);
  add_component(n.NCPCOUNT, name, iCaseOrg, n.NNCOUNT);
  DENSITY_N::ADD_N_SOLUTE(name, REC.MolarMass, REC.MolarVolume, n.NNCOUNT);
  SURFTENSION_RELATED::ADD_N_SOLUTE(name, REC.a_ws, REC.b_ws, REC.a_sw, REC.b_sw, REC.c1, REC.c2, n.NNCOUNT);

  if (REC.Kdissoc1 > 0)
    ASSIGNDISSOC(REC.ANIONNAME1.view(), REC.MolarMass, REC.MolarVolume, REC.Kdissoc1, REC.deltaH_Dissoc1, 1, iCaseOrg,
                 iCaseInorg, n.NNCOUNT, n.NACOUNT, n.NRCOUNT);
  if (REC.Kdissoc2 > 0)
    ASSIGNDISSOC(REC.ANIONNAME2.view(), REC.MolarMass, REC.MolarVolume, REC.Kdissoc2, REC.deltaH_Dissoc2, 2, iCaseOrg,
                 iCaseInorg, n.NNCOUNT, n.NACOUNT, n.NRCOUNT);
  if (REC.Kdissoc1 > 0 && REC.KdissocAmine1 > 0) {
    fort::write(UNITS::nUnit_Err,
                "(/,1X,'Error - dissociation constants for both organic acid and',/,1X,'amine cation are greater "
                "than zero for compound ',I3,'.',/,1X,'This is not possible. Stop in routine OrganicProperties.')",
                iCmpnd);
    GENERAL_ROUTINES::WWWSTOPPROGRAM();
  }
  if (REC.KdissocAmine1 > 0)
    ASSIGNDISSOCAMINE(REC.AMINECATIONNAME1.view(), REC.MolarMass, REC.MolarVolume, REC.KdissocAmine1,
                      REC.deltaH_DissocAmine1, 1, iCaseOrg, iCaseInorg, n.NNCOUNT, n.NCCOUNT, n.NRCOUNT);
  if (REC.KdissocAmine2 > 0)
    ASSIGNDISSOCAMINE(REC.AMINECATIONNAME2.view(), REC.MolarMass, REC.MolarVolume, REC.KdissocAmine2,
                      REC.deltaH_DissocAmine2, 2, iCaseOrg, iCaseInorg, n.NNCOUNT, n.NCCOUNT, n.NRCOUNT);

  int64 gas = 0;
  if (REC.KH > 0 || REC.p0 > 0) {
    ASSIGNGASPHASE(name, REC.MolarMass, REC.KH, REC.deltaH_KH, REC.deltaCp_KH, REC.p0, REC.deltaH_p0, REC.deltaCp_p0,
                   iCaseOrg, n.NNCOUNT, n.NGCOUNT, n.NRCOUNT);
    gas = n.NGCOUNT;
  }

  if (REC.Ks > 0) {
    ASSIGNSOLID(name, REC.MolarMass, REC.Ks, REC.deltaH_Ks, REC.deltaCp_Ks, REC.nH2Ohydration, iCaseOrg, n.NNCOUNT,
                n.NSCOUNT, n.NRCOUNT);
    const std::array<real, 1> MOLARVOLSOLID = {REC.MolarVolSolid};
    DENSITY_S::ADD_SOLID(name, REC.MolarMass + static_cast<real>(REC.nH2Ohydration) * REFERENCE1::MOLAR_MASSES_R(3, 1),
                         MOLARVOLSOLID, n.NSCOUNT);
  }

  add_amine_salts(REC, iCaseOrg, n);
  return gas;
}

}  // namespace

void ORGANICPROPERTIES(std::string_view LineIn, int64& iCaseInorg, const fort::FRef<int64, 1>& ICASEORG, int64& nOrg,
                       int64 /*nLength*/) {
  READORGANICHEADER(LineIn, iCaseInorg, nOrg);
  if (nOrg == 0) return;

  Counters n;
  std::array<real, nOrgCompoundsMax> lnfTr{}, lnfDT{}, lnfDT2{};
  std::array<int64, nOrgCompoundsMax> gasIndex{};
  OrganicRecord REC;
  for (int64 iCmpnd = 1; iCmpnd <= nOrg; ++iCmpnd) {
    const auto k = static_cast<std::size_t>(iCmpnd - 1);
    gasIndex[k] = add_compound(LineIn, iCmpnd, iCaseInorg, ICASEORG(iCmpnd), REC, n);
    lnfTr[k] = REC.lnf_Tr;
    lnfDT[k] = REC.lnf_dT;
    lnfDT2[k] = REC.lnf_dT2;
  }

  // Every salt of a new ion, for the densities and surface tensions.
  for (int64 ICAT = 1; ICAT <= n.NCCOUNT; ++ICAT) {
    for (int64 IAN = 1; IAN <= n.NACOUNT; ++IAN) {
      if (ICAT <= 3 && IAN <= 6) continue;
      VCALC(ICAT, IAN);
      DENSITY_A::ADD_A_SOLUTE(ICAT, IAN);
      SURFTENSION_RELATED::ADD_A_SOLUTE(ion_stem(REFERENCE1::NAMES_SPECIES_R(1, ICAT).view()),
                                        ion_stem(REFERENCE1::NAMES_SPECIES_R(2, IAN).view()), CHARGES::CATCHRG(ICAT),
                                        CHARGES::ANCHRG(IAN), ICAT, IAN);
    }
  }

  ADJUSTGASTHERMOPROP(fort::FRef<real, 1>(lnfTr.data(), "ARRAYLNF_TR", nOrg),
                      fort::FRef<real, 1>(lnfDT.data(), "ARRAYLNF_DT", nOrg),
                      fort::FRef<real, 1>(lnfDT2.data(), "ARRAYLNF_DT2", nOrg),
                      fort::FRef<int64, 1>(gasIndex.data(), "ARRAYGASINDEX", nOrg),
                      fort::FRef<int64, 1>(ICASEORG.ptr(1), "ICASEORG", nOrg));

  SPECIES::nGases = n.NGCOUNT;
  SPECIES::nSolids = n.NSCOUNT;
  SPECIES::nCations = n.NCCOUNT;
  SPECIES::nAnions = n.NACOUNT;
  for (int64 m = 7; m <= SPECIES::nAnions; ++m) SPECIES::NAN(m) = m;
  SPECIES::nNeutrals = n.NNCOUNT;
  for (int64 m = 3; m <= SPECIES::nNeutrals; ++m) SPECIES::NNEUT(m) = m;
}

}  // namespace ORGANIC_ROUTINES
