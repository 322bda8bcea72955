// The UNIFAC structure definition file unifac.dat, in-process: mode of use 3
// reads it at the first call, then a mixture of water and two solutes is
// evaluated with a master file of a few groups.
//
// Input: the bytes of unifac.dat.
#include "fuzz_solutes_files.h"

namespace {

const char kMaster[] =
    "    11  CH3                                       0.9011  0.848\n"
    "    12  CH2                                       0.6744  0.540\n"
    "    70  H2O                                       0.92    1.40\n"
    "    91  CH3CO                                     1.6724  1.488\n"
    "- END\n   1   9   476.4\n   9   1   26.76\n- END\n";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  solutes_fuzz::in_work_dir([&] {
    solutes_fuzz::reset_run();
    solutes_fuzz::write_file("unifac.dat", data, size);
    solutes_fuzz::write_file("unifac.mst", reinterpret_cast<const std::uint8_t*>(kMaster), sizeof kMaster - 1);
    UNIFAC_RELATED::iModeOfUse = 3;
    solutes_fuzz::evaluate();
  });
  return 0;
}
