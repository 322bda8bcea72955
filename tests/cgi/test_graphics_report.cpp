// The graph output of table lines that the report itself wrote into the result
// buffers (the web setting): every quantity of the real catalogue is found in
// its column and read, and the solid blocks become the solids table.
#include "common/modesofuse.h"
#include "common/pathswwwuse.h"
#include "report/report_fixture.h"
#include "common/wwwuse.h"
#include "cgi/graphics_routines.h"

namespace report_test {
namespace {

namespace fs = std::filesystem;

class GraphOfAReport : public Report {
 protected:
  void SetUp() override {
    if constexpr (!MODESOFUSE::ModeIsWww) GTEST_SKIP() << "the report fills the buffers in the web setting only";
    Report::SetUp();
    using namespace PRIMARYAMOUNTS_DATA;
    const char* names[] = {"H", "OH", "NH4", "Na", "SO4", "NO3", "Cl", "Br", "H2O"};
    nPrimary = 9;
    for (int64 i = 1; i <= nPrimary; ++i) PRIMARY(i).Name = names[i - 1];
    WWWUSE::wwwOutputMode = "graph";
    WWWUSE::wwwInputMode = "batch";
    BUFFERS_ROUTINES::reset_state();
    BUFFERS_ROUTINES::CREATEBUFFERS(kProblems);
    tmp_ = eraz_test::fresh_folder("graph_report");
    PATHSWWWUSE::WWWPaths(6) = tmp_.string() + "/";
    UNITS::nUnit_Graph = 120;
  }
  void TearDown() override {
    if constexpr (!MODESOFUSE::ModeIsWww) return;
    Report::TearDown();
    BUFFERS_ROUTINES::reset_state();
    PATHSWWWUSE::reset_state();
    WWWUSE::reset_state();
    fs::remove_all(tmp_);
  }

  static constexpr int64 kProblems = 3;

  void problem(int64 k, real RH, real T) {
    CONTROLANDDIAGNOSTICS::iProblem = k;
    print(RH, T, 1, 1);
  }

  Records graph_file(std::string_view ext) {
    for (const auto& e : fs::directory_iterator(tmp_)) {
      const std::string name = e.path().filename().string();
      if (name.size() == 12 && name.substr(9) == ext) return eraz_test::read_lines(e.path().string());
    }
    return {};
  }

  fs::path tmp_;
};

TEST_F(GraphOfAReport, EveryQuantityIsReadAndTheSolidsGetTheirColumns) {
  // An ammonium sulfate solution at three humidities and temperatures: solid
  // 10 in problem 1, solids 13 and 10 in problem 2, none in problem 3.
  OPTIONS(5, 1) = 1;
  OPTIONS(3, 1) = 2;
  OPTIONS(1, 2) = 2;
  OPTIONS(2, 2) = 2;
  OPTIONS(4, 10) = 2;
  OPTIONS(4, 13) = 2;
  ACTIVE.fill(1);
  MOLES(3, 1) = 1;
  MOLES(1, 2) = 0.02Q;
  MOLES(2, 2) = 0.01Q;
  MOLES(4, 10) = 0.002Q;
  ACT(3, 1) = 0.8Q;
  ACT(1, 2) = 0.5Q;
  ACT(2, 2) = 0.2Q;
  problem(1, 0.8Q, 298.15Q);
  MOLES(4, 13) = 0.004Q;
  MOLES(1, 2) = 0.03Q;
  problem(2, 0.7Q, 288.15Q);
  MOLES(4, 10) = 0;
  MOLES(4, 13) = 0;
  MOLES(1, 2) = 0.04Q;
  problem(3, 0.6Q, 278.15Q);
  const int64 before = RESULTS_RELATED::nResultsVariables;
  ASSERT_GT(before, 100);

  const std::string out = (tmp_.parent_path() / "graph_report_page.txt").string();
  fort::units::redirect_standard(fort::units::kStdOut, out);
  const auto s = eraz_test::capture_stop([] { GRAPHICS_ROUTINES::FORGRAPH(kProblems); }, 97);
  fort::units::redirect_standard(fort::units::kStdOut, "");
  EXPECT_EQ(eraz_test::read_lines(out).size(), 23u);
  fs::remove(out);
  ASSERT_EQ(s.status, -1) << ::testing::PrintToString(s.records);

  // Two solid records, in the order of first occurrence.
  ASSERT_EQ(RESULTS_RELATED::nResultsVariables, before + 2);
  const std::string s10(REFERENCE1::NAMES_SPECIES_R(4, 10).trimmed());
  const std::string s13(REFERENCE1::NAMES_SPECIES_R(4, 13).trimmed());
  EXPECT_EQ(RESULTS_RELATED::RESULTSVARIABLES(before + 1).Description.trimmed(), "moles " + s10);
  EXPECT_EQ(RESULTS_RELATED::RESULTSVARIABLES(before + 2).Description.trimmed(), "moles " + s13);
  EXPECT_EQ(graph_file("T05"), (Records{"moles_s01      moles_s02", "0.20000E-02    0.0E0",
                                        "0.20000E-02    0.40000E-02", "0.0E0          0.0E0"}));

  // The list names the temperature and relative humidity series as x
  // variables and the solids as y variables.
  const Records list = graph_file("T01");
  ASSERT_FALSE(list.empty());
  auto listed = [&list](std::string_view line) { return std::find(list.begin(), list.end(), line) != list.end(); };
  EXPECT_TRUE(listed(" 'T05'       1    'moles_s01'    'moles " + s10 + "'"));
  EXPECT_TRUE(listed(" 'T05'      16    'moles_s02'    'moles " + s13 + "'"));
  const auto& T = RESULTS_RELATED::RESULTSVARIABLES(3);
  ASSERT_EQ(T.Header.trimmed(), "T");
  EXPECT_TRUE(listed(fort::format("(1X,'''T2A''',2X,I6,4X,'''T''',4X,'''T / K''')", T.iStart)));
  EXPECT_EQ(T.GraphX, 'y');
  // The relative humidity of the aqueous phase differs from problem to problem.
  EXPECT_EQ(RESULTS_RELATED::RESULTSVARIABLES(4).Header.trimmed(), "RH");
  EXPECT_EQ(RESULTS_RELATED::RESULTSVARIABLES(4).GraphX, 'y');
  EXPECT_EQ(graph_file("T2A").size(), 4u);
}

}  // namespace
}  // namespace report_test
