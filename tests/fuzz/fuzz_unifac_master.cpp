// The UNIFAC master coefficient file, in-process: a mixture of water and two
// solutes (subgroups 11, 12, 91) evaluated once, which reads the file.
//
// Input: the bytes of the master file.
#include "fuzz_solutes_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  solutes_fuzz::in_work_dir([&] {
    solutes_fuzz::reset_run();
    solutes_fuzz::write_file("unifac.mst", data, size);
    using namespace UNIFAC_RELATED;
    nUnifacSolutes = 3;
    IDGROUP(1, 1) = 70, STGROUP(1, 1) = 1;
    IDGROUP(1, 2) = 11, STGROUP(1, 2) = 1, IDGROUP(2, 2) = 91, STGROUP(2, 2) = 1;
    IDGROUP(1, 3) = 11, STGROUP(1, 3) = 2, IDGROUP(2, 3) = 12, STGROUP(2, 3) = 3;
    solutes_fuzz::evaluate();
  });
  return 0;
}
