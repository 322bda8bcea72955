// Whole runs of eraz with organic compounds: the set-up from dozi.org and
// dozi.par, the organic columns of the tables, and problems with organic
// amounts solved by each activity model of the organic solutes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "driver/eraz_program_fixture.h"
#include "driver/unifac_master_file.h"
#include "organics/dozi_org_text.h"
#include "platform/fformat.h"
#include "platform/ftext.h"

namespace {

using eraz_test::write_file;
using organic_test::dozi_org;
using organic_test::Items;

const std::string kHeader =
    "Organic runs\nEnter model name (Model I, Model II, Model III, or Model IV): Model II\n#####\n";

// A problem at 298.15 K, 1 atm, 1 m3 and fixed relative humidity rh with
// NH4+ and SO4-- (mol), no gas or solid options, then the amounts of the
// organic compounds and their six groups of options, all 0.
std::string problem(const std::string& rh, const std::string& nh4, const std::string& so4,
                    const std::vector<std::string>& amounts) {
  std::string line = "298.15 1.0 1.0 1 0 " + rh + "  0.0 " + nh4 + " 0.0 " + so4 + " 0.0 0.0 0.0 0.0 0.0  0 0 0 0 0  0 ";
  for (const std::string& a : amounts) line += " " + a;
  for (std::size_t k = 0; k < 6 * amounts.size(); ++k) line += " 0";
  return line + "\n";
}

// dozi.par of two compounds: the start line, the lines of NH4+ and Na+, a
// line passed over, the six anion lines, a line passed over and 18 pair
// lines, each holding `pairs`.
std::string dozi_par(const std::string& pairs) {
  std::string text = "Ion-organic parameters of the run\nLambda(N, H+)   :" + pairs + "\n";
  for (int line = 2; line <= 29; ++line)
    text += line == 4 || line == 11 ? "passed over\n" : "Parameter :" + pairs + "\n";
  return text;
}
const std::string kSmallParameters = " 1 0.01, 2 -0.01";
const std::string kNoParameters = " 999 0.0";  // compound 999: sets nothing

// An acid with a vapour pressure whose infinite-dilution items are blank,
// ideal in water; an amine with a Henry's law constant and its sulfate and
// chloride salts.
const Items kAcid = {{"+ 3a ", "MALON"}, {"+ 3b ", "104.06"}, {"+ 4 ", "68.5"},   {"+ 6a ", "1.4e-3"},
                     {"+ 6b ", "0.5"},   {"+ 6c ", "HMal"},   {"+ 12d ", "1e-3"}, {"+ 12e ", "92.4"}};
const Items kAmine = {{"+ 3a ", "DMA"},  {"+ 3b ", "45.08"}, {"+ 8a ", "1.8e-11"}, {"+ 8b ", "50"},
                      {"+ 8c ", "DMAH"}, {"+ 12a ", "56"},   {"+ 12b ", "-40"},    {"+ 14a ", "0.5"},
                      {"+ 14b ", "10"},  {"+ 14d ", "120"},  {"+ 16a ", "3"},      {"+ 16b ", "20"},
                      {"+ 16d ", "55"}};

using eraz_test::kMasterFile;

class OrganicRuns : public eraz_test::ProgramRun {
 protected:
  // Writes the files (name, text) and runs eraz on dozi.dat; the exit status.
  int run(const std::vector<std::pair<std::string, std::string>>& files, const std::string& problems,
          const std::string& header = kHeader) {
    for (const auto& [name, text] : files) write_file((dir_ / name).string(), text);
    return run_input(header + problems + "END\n");
  }

  // The value of the column titled `title` in line `row` (1 on) of a table
  // file: a value starts where its title does and ends where the next begins.
  real value(const char* table, const std::string& title, std::size_t row) {
    const Records lines = file(table);
    if (lines.size() <= row) {
      ADD_FAILURE() << table << " has no line " << row;
      return -1;
    }
    const std::string header = lines[0] + " ";
    const std::size_t at = header.find(" " + title + " ");
    if (at == std::string::npos) {
      ADD_FAILURE() << table << " has no column " << title;
      return -1;
    }
    const std::size_t start = at + 1;
    const std::size_t next = header.find_first_not_of(' ', start + title.size());
    const std::string field = lines[row].substr(start, next == std::string::npos ? std::string::npos : next - start);
    real x = 0;
    EXPECT_EQ(fort::read_list(field, x), 0) << title << ": \"" << field << "\"";
    return x;
  }

  // The water activity of the aqueous phase of problem `row` equals the
  // fixed relative humidity: the table values have 6 digits, so the product
  // of mole fraction and coefficient holds to about 1e-5.
  void expect_water_activity(std::size_t row, real rh) {
    const real x = value("dozi.r3a", "x_H2O(aq)", row), f = value("dozi.r3a", "f_H2O(aq)", row);
    ASSERT_GT(x, 0) << "no liquid water in problem " << row;
    EXPECT_LT(fabsq(x * f - rh), 1e-5Q) << "problem " << row << ": a_w " << fort::format("(F10.7)", x * f);
  }

  // Problem `row` solved with an optimiser's code that raises no warning,
  // and, where `letters` is false, no letter.
  void expect_solved(std::size_t row, bool letters = false) {
    const Records r2a = file("dozi.r2a");
    ASSERT_GT(r2a.size(), row);
    std::istringstream fields(r2a[row]);
    std::string number, iFail, next;
    fields >> number >> iFail >> next;
    EXPECT_TRUE(iFail == "0" || iFail == "1" || iFail == "4" || iFail == "6") << r2a[row];
    if (!letters) {
      EXPECT_EQ(next.find_first_not_of("0123456789"), std::string::npos) << r2a[row];
    }
  }

  // Each liquid phase of problem `row` neutral, to the 6 digits of the
  // tables: the ions of each phase that a column of dozi.r2a or dozi.r2b
  // names, with their charges.
  void expect_neutral_phases(std::size_t row) {
    const std::map<std::string, int> charges = {{"H", 1},     {"NH4", 1},  {"Na", 1},  {"AMH", 1},
                                                {"HSO4", -1}, {"SO4", -2}, {"NO3", -1}, {"Cl", -1},
                                                {"Br", -1},   {"OH", -1},  {"ACD", -1}};
    for (const auto& [table, phase] : {std::pair{"dozi.r2a", "(aq)"}, std::pair{"dozi.r2b", "(li)"}}) {
      std::istringstream titles(file(table)[0]);
      real plus = 0, minus = 0;
      for (std::string t; titles >> t;) {
        if (t.rfind("n_", 0) != 0 || t.size() < 7 || t.substr(t.size() - 4) != phase) continue;
        const auto it = charges.find(t.substr(2, t.size() - 6));
        if (it == charges.end()) continue;
        (it->second > 0 ? plus : minus) += std::abs(it->second) * value(table, t, row);
      }
      EXPECT_LE(fabsq(plus - minus), 2e-5Q * (plus + minus)) << phase << fort::format("(2ES14.6)", plus, minus);
    }
  }

  // The water of each liquid phase of problem `row` that holds any at the
  // relative humidity rh.
  void expect_liquid_water_at(std::size_t row, real rh) {
    for (const char* phase : {"(aq)", "(li)"}) {
      const char* table = phase[1] == 'a' ? "dozi.r3a" : "dozi.r3b";
      const real x = value(table, std::string("x_H2O") + phase, row);
      const real f = value(table, std::string("f_H2O") + phase, row);
      if (x > 0) {
        EXPECT_LT(fabsq(x * f - rh), 1e-5Q) << phase << fort::format("(F10.7)", x * f);
      }
    }
  }

  // The amounts of the species (title stems, "n_" added) of a compound in
  // the aqueous phase (.r2a), the second liquid phase (.r2b) and the gas sum
  // to its amount `total`, to the 6 digits of the tables.
  void expect_mass_balance(std::size_t row, const std::vector<std::string>& aqueous,
                           const std::vector<std::string>& other, const std::string& gas, real total) {
    real sum = value("dozi.r2a", "n_" + gas, row);
    for (const std::string& s : aqueous) sum += value("dozi.r2a", "n_" + s, row);
    for (const std::string& s : other) sum += value("dozi.r2b", "n_" + s, row);
    EXPECT_LT(fabsq(sum / total - 1), 2e-5Q) << gas << " in problem " << row << ": " << fort::format("(ES14.6)", sum);
  }
};

TEST_F(OrganicRuns, ProblemsWithoutOrganicAmountsRunWithTheOrganicColumns) {
  ASSERT_EQ(run({{"dozi.org", dozi_org(1, {kAcid, kAmine})}, {"dozi.par", dozi_par(kSmallParameters)}},
                problem("0.80", "2.0E-7", "1.0E-7", {"0", "0"}) + problem("0.90", "1.0E-7", "0.5E-7", {"0", "0"})),
            0)
      << file("dozi.rs1").size();
  for (const char* table : {"dozi.r2a", "dozi.r2b", "dozi.r3a", "dozi.r3b", "dozi.rs4"})
    EXPECT_EQ(file(table).size(), 3U) << table;
  const std::string r2a = file("dozi.r2a")[0] + " ", r2b = file("dozi.r2b")[0] + " ", rs4 = file("dozi.rs4")[0];
  for (const char* title : {" n_DMAH(aq) ", " n_HMal(aq) ", " n_MALON(aq) ", " n_DMA(aq) ", " n_MALON(g) ", " n_DMA(g) "})
    EXPECT_NE(r2a.find(title), std::string::npos) << title;
  for (const char* title : {" n_MALON(li) ", " n_DMAH(li) ", " n_HMal(li) "})
    EXPECT_NE(r2b.find(title), std::string::npos) << title;
  EXPECT_NE(rs4.find(" total_MALON   total_DMA"), std::string::npos) << rs4;
  EXPECT_TRUE(value("dozi.rs4", "total_MALON", 1) == 0 && value("dozi.rs4", "total_DMA", 2) == 0);
  expect_water_activity(1, 0.8Q);
  expect_water_activity(2, 0.9Q);
}

// The acid partly dissociates and mostly evaporates, the amine is mostly
// protonated; each compound's amount is kept whole. No ion-organic parameter
// is set: their interaction terms have a limit that the optimiser's trial
// points with very little water can pass, which ends the run.
TEST_F(OrganicRuns, AnAcidAndAnAmineWithAmountsAreSolvedAndBalanced) {
  ASSERT_EQ(run({{"dozi.org", dozi_org(1, {kAcid, kAmine})}, {"dozi.par", dozi_par(kNoParameters)}},
                problem("0.80", "2.0E-7", "1.0E-7", {"1e-7", "1e-7"}) +
                    problem("0.90", "1.0E-7", "0.5E-7", {"2e-7", "5e-8"})),
            0);
  const real amounts[2][2] = {{1e-7Q, 1e-7Q}, {2e-7Q, 5e-8Q}};
  for (std::size_t row = 1; row <= 2; ++row) {
    expect_water_activity(row, row == 1 ? 0.8Q : 0.9Q);
    const real acid = amounts[row - 1][0], amine = amounts[row - 1][1];
    EXPECT_TRUE(value("dozi.rs4", "total_MALON", row) == acid && value("dozi.rs4", "total_DMA", row) == amine);
    expect_mass_balance(row, {"MALON(aq)", "HMal(aq)"}, {"MALON(li)", "HMal(li)"}, "MALON(g)", acid);
    expect_mass_balance(row, {"DMA(aq)", "DMAH(aq)"}, {"DMA(li)", "DMAH(li)"}, "DMA(g)", amine);
    EXPECT_GT(value("dozi.r2a", "n_HMal(aq)", row), 0);
    EXPECT_GT(value("dozi.r2a", "n_DMAH(aq)", row), value("dozi.r2a", "n_DMA(aq)", row));
  }
}

// The zsr.par of docs/organics.md: compounds 1 and 2 with p1 = 0.5, p2 = 0.2
// and p3 = -0.1, which add water to their mixture at every water activity.
const std::string kDocumentedZsrPar =
    "ZSR pair parameters: the numbers of two compounds in dozi.org, then p1, p2, p3\n####\n1 2 0.5 0.2 -0.1\n####\n";

// One problem per activity model of the organic solutes, the compound alone
// with water (a ZSR mixture with two solutes) or with ammonium sulfate. A
// ZSR pair that adds water, beside the salt, leaves the optimiser's trial
// points of a nearly dry solution short of the water that the pair alone
// holds: each is solved all the same.
TEST_F(OrganicRuns, EachActivityModelSolvesProblemsWithOrganicAmounts) {
  const Items mcGlashan = {{"+ 3a ", "GLYC"}, {"+ 10a ", "2"}, {"+ 10b ", "0.5 -0.3"}, {"+ 10c ", "1"},
                           {"+ 12d ", "1e-4"}};
  const Items dod = {{"+ 3a ", "SUCC"}, {"+ 10a ", "3"}, {"+ 10b ", "0.5 0.3"}, {"+ 10c ", "1"}};
  const Items unifac = {{"+ 3a ", "PROP"},    {"+ 3b ", "60.1"}, {"+ 10a ", "4"}, {"+ 10b ", "1*CH3, 2*CH2, 1*OH"},
                        {"+ 10c ", "4"},      {"+ 12d ", "0.03"}, {"+ 12e ", "47"}};
  Items zsr1 = mcGlashan, zsr2 = dod;
  zsr1["+ 10c "] = zsr2["+ 10c "] = "2";
  struct Case {
    const char* name;
    std::vector<Items> compounds;
    std::vector<std::pair<std::string, std::string>> files;
    std::string nh4, so4;
  };
  const Case cases[] = {
      {"McGlashan", {mcGlashan}, {}, "2.0E-7", "1.0E-7"},
      {"DOD binary", {dod}, {}, "2.0E-7", "1.0E-7"},
      {"UNIFAC", {unifac}, {{"unifac.mst", kMasterFile}}, "2.0E-7", "1.0E-7"},
      {"ZSR", {zsr1, zsr2}, {{"zsr.par", "pair parameters\n####\n1 2 0.1 -0.05\n####\n"}}, "0.0", "0.0"},
      {"ZSR, the documented pair, with the salt", {zsr1, zsr2}, {{"zsr.par", kDocumentedZsrPar}}, "2.0E-7", "1.0E-7"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    auto files = c.files;
    files.emplace_back("dozi.org", dozi_org(1, c.compounds));
    const std::vector<std::string> amounts(c.compounds.size(), "1e-7");
    ASSERT_EQ(run(files, problem("0.80", c.nh4, c.so4, amounts) + problem("0.95", c.nh4, c.so4, amounts)), 0)
        << (file("dozi.rs1").empty() ? "" : file("dozi.rs1").back());
    for (std::size_t row = 1; row <= 2; ++row) {
      expect_water_activity(row, row == 1 ? 0.8Q : 0.95Q);
      expect_neutral_phases(row);
      for (const Items& compound : c.compounds) {
        const std::string name = compound.at("+ 3a ");
        const bool gas = compound.contains("+ 12d ");
        const real inGas = gas ? value("dozi.r2a", "n_" + name + "(g)", row) : 0;
        const real sum = value("dozi.r2a", "n_" + name + "(aq)", row) + value("dozi.r2b", "n_" + name + "(li)", row) +
                         inGas;
        EXPECT_LT(fabsq(sum / 1e-7Q - 1), 2e-5Q) << name << " in problem " << row;
        EXPECT_GT(value("dozi.r2a", "n_" + name + "(aq)", row), 0) << name;
      }
    }
    TearDown();
  }
}

// A compound present only in the second liquid phase, into which inorganic
// case 3 lets the inorganic ions follow it: NH3 with an acid, and with an
// amine, whose ions only cations from the aqueous phase can meet there at
// first; nitric acid with a neutral compound, whose nitrate has no cation to
// go with it; sulfuric acid with an amine and no water dissociation, so that
// the second liquid phase has no H+ of its own to give the amine. Each is
// solved without a letter: both liquid phases neutral, the compound and every
// inorganic species kept whole, and the water of each liquid at the humidity.
TEST_F(OrganicRuns, ACompoundOnlyInTheSecondLiquidPhaseIsSolvedWithTheInorganicIons) {
  const Items acid = {{"+ 5 ", "2"}, {"+ 6a ", "1e-4"}, {"+ 6c ", "ACD"}};
  const Items amine = {{"+ 5 ", "2"}, {"+ 8a ", "1e-4"}, {"+ 8c ", "AMH"}};
  const Items neutral = {{"+ 5 ", "2"}};
  struct Case {
    const char* name;
    Items compound;
    const char* line;  // water dissociation, then H+ NH4+ Na+ SO4-- NO3- Cl- Br- OH- NH3
    real NH3, NO3, SO4;
  };
  const Case cases[] = {
      {"acid and NH3", acid, "0 0.80 0 0 0 0 0 0 0 0 1e-8", 1e-8Q, 0, 0},
      {"amine and NH3", amine, "1 0.80 0 0 0 0 0 0 0 0 1e-8", 1e-8Q, 0, 0},
      {"neutral and HNO3", neutral, "0 0.80 1e-8 0 0 0 1e-8 0 0 0 0", 0, 1e-8Q, 0},
      {"amine and H2SO4, water not dissociating", amine, "-1 0.80 2e-8 0 0 1e-8 0 0 0 0 0", 0, 0, 1e-8Q},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    ASSERT_EQ(run({{"dozi.org", dozi_org(3, {c.compound})}},
                  std::string("298.15 1.0 1.0 1 ") + c.line + " 0 0 0 0 0 0 1e-7 0 0 0 0 0 0\n"),
              0)
        << (file("dozi.rs1").empty() ? "" : file("dozi.rs1").back());
    expect_solved(1);
    expect_neutral_phases(1);
    expect_liquid_water_at(1, 0.8Q);
    // Every species kept whole.
    auto sum = [&](const std::vector<std::pair<const char*, std::string>>& columns) {
      real s = 0;
      for (const auto& [table, title] : columns) s += value(table, title, 1);
      return s;
    };
    const std::string ion = c.compound.contains("+ 6a ") ? "ACD" : c.compound.contains("+ 8a ") ? "AMH" : "";
    real compound = sum({{"dozi.r2a", "n_ORG(aq)"}, {"dozi.r2b", "n_ORG(li)"}});
    if (!ion.empty()) compound += sum({{"dozi.r2b", "n_" + ion + "(li)"}});
    EXPECT_LT(fabsq(compound / 1e-7Q - 1), 2e-5Q) << fort::format("(ES14.6)", compound);
    const real held[] = {sum({{"dozi.r2a", "n_NH4(aq)"}, {"dozi.r2a", "n_NH3(aq)"}, {"dozi.r2a", "n_NH3(g)"},
                              {"dozi.r2b", "n_NH4(li)"}, {"dozi.r2b", "n_NH3(li)"}}),
                         sum({{"dozi.r2a", "n_NO3(aq)"}, {"dozi.r2a", "n_HNO3(g)"}, {"dozi.r2b", "n_NO3(li)"}}),
                         sum({{"dozi.r2a", "n_HSO4(aq)"}, {"dozi.r2a", "n_SO4(aq)"}, {"dozi.r2a", "n_H2SO4(g)"},
                              {"dozi.r2b", "n_HSO4(li)"}, {"dozi.r2b", "n_SO4(li)"}})};
    const real given[] = {c.NH3, c.NO3, c.SO4};
    for (int k = 0; k < 3; ++k)
      EXPECT_LE(fabsq(held[k] - given[k]), 2e-5Q * given[k]) << k << fort::format("(ES14.6)", held[k]);
    TearDown();
  }
}

// The acid again, beside sodium chloride alone under inorganic case 2 with
// water not dissociating: the H+ it gives up in the second liquid phase
// passes through the aqueous phase, where every anion goes with Na+. The run
// is refused at input, naming the problem, the compound, the items of
// dozi.org and the switch; each change the refusal advises is solved.
TEST_F(OrganicRuns, AnAcidWhoseHydrogenTheAqueousPhaseCannotHoldIsRefusedWithAdviceThatSolves) {
  const Items acid = {{"+ 5 ", "2"}, {"+ 6a ", "1e-4"}, {"+ 6c ", "ACD"}};
  const std::string header =
      "Organic runs\nEnter model name (Model I, Model II, Model III, or Model IV): Model III\n#####\n";
  auto line = [](const char* dissociation) {
    return std::string("298.15 1.0 1.0 1 ") + dissociation +
           " 0.80 0 0 1e-8 0 0 1e-8 0 0 0 0 0 0 0 0 0 1e-7 0 0 0 0 0 0\n";
  };
  ASSERT_EQ(run({{"dozi.org", dozi_org(2, {acid})}}, line("-1"), header), 1);
  std::string message;
  for (const std::string& r : file("dozi.rs1")) message += (r.empty() ? r : r.substr(1)) + " ";  // lines joined
  for (const char* text : {"Error - problem 1: the aqueous phase cannot hold the H+",
                           "Compound 1, ORG (field 22; phase presence 2, item + 5 of compound 1 in dozi.org)",
                           "inorganic case 2 (item + 1a of dozi.org)", "dissociation switch (field 5) is -1",
                           "Give the switch 0 (decided by the program) or 1 (on), or inorganic case 1 or 3"})
    EXPECT_NE(message.find(text), std::string::npos) << text << "\n" << message;
  EXPECT_TRUE(file("dozi.r2a").empty() || file("dozi.r2a").size() == 1U);
  struct Advised {
    int iCaseInorg;
    const char* dissociation;
  };
  for (const Advised& a : {Advised{2, "0"}, Advised{2, "1"}, Advised{1, "-1"}, Advised{3, "-1"}}) {
    SCOPED_TRACE(std::string("inorganic case ") + std::to_string(a.iCaseInorg) + ", switch " + a.dissociation);
    SetUp();
    ASSERT_EQ(run({{"dozi.org", dozi_org(a.iCaseInorg, {acid})}}, line(a.dissociation), header), 0)
        << (file("dozi.rs1").empty() ? "" : file("dozi.rs1").back());
    // Under inorganic case 2 the ions' passage between the liquids may keep a
    // reaction from its equilibrium (the letter R, with the report's note).
    expect_solved(1, a.iCaseInorg == 2);
    expect_neutral_phases(1);
    expect_liquid_water_at(1, 0.8Q);
    TearDown();
  }
}

// A model's data file that is missing ends the run with the model's message
// in its own error file, which the report and standard error name. The
// infinite-dilution coefficients of the organic solutes are computed with the
// first problem, whatever its amounts, so no report is written before.
TEST_F(OrganicRuns, AMissingModelFileEndsTheRunWithTheModelsMessage) {
  const Items unifac = {{"+ 3a ", "PROP"}, {"+ 10a ", "4"}, {"+ 10b ", "1*CH3, 2*CH2, 1*OH"}, {"+ 10c ", "4"}};
  const Items zsr = {{"+ 3a ", "GLYC"}, {"+ 10a ", "2"}, {"+ 10b ", "0.5 -0.3"}, {"+ 10c ", "2"}};
  struct Case {
    Items compound;
    const char* errFile;
    Records message;
    const char* model;
  } cases[] = {
      {unifac, "unifac.err",
       {"", " Error - the UNIFAC master coefficients file \"unifac.mst\" cannot",
        " be opened: No such file or directory. The UNIFAC model reads it",
        " from the folder in which the program runs: put the file there.",
        " Stop in routine Coefficients in module UNIFAC_Routines."},
       "UNIFAC"},
      {zsr, "zsr.err",
       {"", " Error - failed to open file zsr.par, IOStat =   2.",
        " The ZSR model reads it from the folder in which the program runs:",
        " put the file there. Stop in routine ZSR_Activity_Coeffs."},
       "ZSR"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.errFile);
    SetUp();
    EXPECT_EQ(run({{"dozi.org", dozi_org(1, {c.compound})}}, problem("0.80", "2.0E-7", "1.0E-7", {"1e-7"})), 1);
    EXPECT_EQ(file(c.errFile), c.message);
    EXPECT_TRUE(file("dozi.r2a").empty());
    const Records note = {" Error - the " + std::string(c.model) + " model of the organic compounds ended the run:",
                          " its message is in the file " + std::string(c.errFile) + "."};
    EXPECT_EQ(file("dozi.rs1"), (Records{"", note[0], note[1]}));
    EXPECT_EQ(file("stderr.txt"), note);
    TearDown();
  }
}

// A model whose message file cannot be made (a folder of that name) writes
// its message to standard output: the report and standard error never send
// the user to the file, which holds nothing.
TEST_F(OrganicRuns, AMessageFileThatCannotBeMadeLeavesTheMessageOnStandardOutput) {
  const Items unifac = {{"+ 3a ", "PROP"}, {"+ 10a ", "4"}, {"+ 10b ", "1*CH3, 2*CH2, 1*OH"}, {"+ 10c ", "4"}};
  const Items single = {{"+ 3a ", "GLYC"}, {"+ 10a ", "2"}, {"+ 10b ", "0.5 -0.3"}, {"+ 10c ", "1"}};
  const Items zsr = {{"+ 3a ", "GLYC"}, {"+ 10a ", "2"}, {"+ 10b ", "0.5 -0.3"}, {"+ 10c ", "2"}};
  struct Case {
    Items compound;
    const char* errFile;
    const char* message;
  } cases[] = {
      {unifac, "unifac.err", " Error - failed to open file unifac.err to write error"},
      {single, "singlesol.err", " Error - failed to open file singlesol.err, IOStat =  21."},
      {zsr, "zsr.err", " Error - failed to open file zsr.err, IOStat =  21."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.errFile);
    SetUp();
    std::filesystem::create_directory(dir_ / c.errFile);
    EXPECT_EQ(run({{"dozi.org", dozi_org(1, {c.compound})}, {"unifac.mst", kMasterFile}, {"zsr.par", "none\n####\n####\n"}},
                  problem("0.80", "2.0E-7", "1.0E-7", {"1e-7"})),
              1);
    const Records out = file("stdout.txt");
    EXPECT_EQ(out.size() > 1 ? out[1] : "", c.message);
    for (const char* f : {"dozi.rs1", "stderr.txt"})
      for (const std::string& line : file(f)) EXPECT_EQ(line.find(c.errFile), std::string::npos) << f << ": " << line;
    TearDown();
  }
}

// Pair parameters that cancel in the ZSR water (A0 + A1 y = 0 at the mixture's
// solute fractions 0.9 and 0.1) leave the water activity found, but put an
// activity coefficient of the solutes past the range of the numbers: the run
// ends with the message that lists them.
TEST_F(OrganicRuns, ZsrCoefficientsOutOfRangeEndTheRunWithTheirList) {
  const Items first = {{"+ 3a ", "RA"}, {"+ 10a ", "1"}, {"+ 10c ", "2"}};
  const Items second = {{"+ 3a ", "RB"}, {"+ 10a ", "1"}, {"+ 10c ", "2"}};
  EXPECT_EQ(run({{"dozi.org", dozi_org(1, {first, second})}, {"zsr.par", "pairs\n####\n1 2 1e5 -1e6\n####\n"}},
                problem("0.80", "0.0", "0.0", {"9e-8", "1e-8"})),
            1);
  const Records err = file("zsr.err");
  ASSERT_EQ(err.size(), 11U);
  const Records fixed = {"",
                         " Error - the solvent activity coefficient and/or one or more",
                         " solute activity coefficients is less than or equal to zero.",
                         " The solvent mole fraction is 0.80000, its activity is 0.80000.",
                         " Solute properties are listed below:",
                         "",
                         " iSolute    xSolute         fSolute"};
  EXPECT_EQ(Records(err.begin(), err.begin() + 7), fixed);
  EXPECT_EQ(err[7].substr(0, 20), "     1       0.1800E");
  EXPECT_EQ(err[8].substr(0, 20), "     2       0.2000E");
  EXPECT_EQ(err[8].substr(29), "0.0000E+00");  // below the smallest number: 0
  EXPECT_EQ(err[9], "");
  EXPECT_EQ(err[10], " Stop in routine ZSR_Activity_Coeffs.");
}

}  // namespace
