// The ZSR parameter file zsr.par, in-process: the first call of the ZSR model
// reads it, then evaluates a mixture of two Raoult solutes.
//
// Input: the bytes of zsr.par.
#include "fuzz_solutes_files.h"
#include "solutes/singlesolute_related.h"
#include "solutes/singlesolute_routines.h"
#include "solutes/zsr_related.h"
#include "solutes/zsr_routines.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  solutes_fuzz::in_work_dir([&] {
    solutes_fuzz::reset_run();
    SINGLESOLUTE_RELATED::reset_state();
    SINGLESOLUTE_ROUTINES::reset_state();
    ZSR_RELATED::reset_state();
    solutes_fuzz::write_file("zsr.par", data, size);
    SINGLESOLUTE_RELATED::nSingleComp = 2;
    for (int64 i = 1; i <= 2; ++i) {
      SINGLESOLUTE_RELATED::IACTEQNS(i) = 1;
      SINGLESOLUTE_RELATED::VSOLUTES(i) = 1;
    }
    fort::FArray<real, 1> M("M", 2), F("F", 2);
    fort::FArray<int64, 1> I("I", 2);
    M.fill(0.1Q);
    I.fill(1);
    solutes_fuzz::catching_stop([&] {
      real fw = 0;
      ZSR_ROUTINES::ZSR_ACTIVITY_COEFFS(298.15Q, 1, M, fw, F, I);
    });
  });
  return 0;
}
