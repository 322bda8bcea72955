// The single-solute parameter file, in-process: the first call of the model
// with the parameter-file setting on opens singlesol.par and reads it, then
// evaluates one solute.
//
// Input: the bytes of singlesol.par.
#include "fuzz_solutes_files.h"
#include "solutes/singlesolute_related.h"
#include "solutes/singlesolute_routines.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  solutes_fuzz::in_work_dir([&] {
    solutes_fuzz::reset_run();
    SINGLESOLUTE_RELATED::reset_state();
    SINGLESOLUTE_ROUTINES::reset_state();
    solutes_fuzz::write_file("singlesol.par", data, size);
    SINGLESOLUTE_RELATED::lReadParFile = true;
    SINGLESOLUTE_RELATED::nSingleComp = 1;
    SINGLESOLUTE_RELATED::IACTEQNS(1) = 1;
    solutes_fuzz::catching_stop([] {
      real aw = 0, f = 0;
      SINGLESOLUTE_ROUTINES::SINGLEFROMCONC(298.15Q, 0.25Q, aw, f, 1);
    });
  });
  return 0;
}
