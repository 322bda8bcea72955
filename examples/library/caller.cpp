// A program that calls the library liberaz_dll.so. It sets up Model II, hands
// the library one problem in a record (the first problem of
// examples/ammonium/dozi.dat: ammonium sulfate and ammonium nitrate at
// 298.15 K and RH 0.80) and prints, from its own arrays, the problem as a line
// of dozi.dat, the amount and activity coefficient of every species found and
// the density, volume and surface tension of the aqueous phase. A fatal error
// of the library is written to dozi.err in the working folder and ends the
// program with status 1.
//
// Built by the project (build/example_caller); by hand, from the source root,
// into the scratch folder build/caller, with the folder of the library
// recorded in the program (-rpath), so that it starts from any folder:
//   mkdir -p build/caller
//   g++ -std=gnu++20 -Isrc examples/library/caller.cpp build/liberaz_dll.so -Wl,-rpath,"$PWD/build" -lquadmath -o build/caller/caller
//   cd build/caller && ./caller
#include "common/modeldefinition.h"
#include "driver/files_routines.h"
#include "pipeline/readcalcprint_routines.h"
#include "input/getdata_related.h"
#include "platform/fformat.h"
#include "platform/fstop.h"
#include "platform/funits.h"
#include "thermo/assignbasethermovalues.h"
#include "thermo/reference1.h"

namespace {

using fort::units::kStdOut;

// The problem of the record, field for field as on a problem line.
GETDATA_RELATED::InputVarRecord the_problem() {
  GETDATA_RELATED::InputVarRecord in;
  in.TemperatureIn = 298.15Q;  // K
  in.PressureIn = 1;           // atm
  in.VolumeIn = 1;             // m3
  in.WaterOptionIn = 1;        // a fixed relative humidity ...
  in.WaterValueIn = 0.8Q;      // ... of 0.80
  in.WaterDissocIn = 0;        // water dissociation decided by the program
  // H+, NH4+, Na+, SO4--, NO3-, Cl-, Br-, OH-, NH3 (mol)
  in.INORGMOLES(2) = 3.0e-7Q;
  in.INORGMOLES(4) = 1.0e-7Q;
  in.INORGMOLES(5) = 1.0e-7Q;
  // Trace gases HNO3, HCl, NH3, H2SO4, HBr: all may form (0).
  for (int64 i = 1; i <= 5; ++i) in.IGASOPTIONS(i) = 0;
  in.NSOLIDOPTIONS = 0;  // no solid switched off: pairs (number, option) in ISOLIDOPTIONS
  in.nOrgInCall = 0;     // no dozi.org in the working folder
  in.DensitySwitchIn = 1;
  in.SurfTensSwitchIn = 1;
  return in;
}

void run() {
  // Once per process: the error file dozi.err (the optimiser writes nothing),
  // then the model and its base data.
  FILES_ROUTINES::UNITSANDFILES(1);
  MODELDEFINITION::ModelName = "trop";  // Model II
  MODELDEFINITION::SETMODEL();
  ASSIGNBASETHERMOVALUES();

  // The caller's arrays, which the library clears and fills for each problem.
  real RH = 0, T = 0, P = 0, V = 0;
  fort::FArray<int64, 2> OPTIONS("OPTIONS_SPECIES", 9, 60);
  fort::FArray<int64, 2> LIST("LIST_VARIABLES", 9, fort::Dim(0, 60));
  fort::FArray<int64, 1> ACTIVE("ACTIVEREACTIONS", 119);
  fort::FArray<real, 2> MOLES("MOLES_SPECIES", 9, 60);
  fort::FArray<real, 2> ACTCOEFFS("ACTCOEFFS_SPECIES", 9, 60);
  READCALCPRINT_ROUTINES::PhaseDensitiesRecord densities;
  READCALCPRINT_ROUTINES::PhaseSurfTensionsRecord tensions;

  const GETDATA_RELATED::InputVarRecord in = the_problem();
  READCALCPRINT_ROUTINES::READANDCALC(RH, T, P, V, OPTIONS, LIST, ACTIVE, MOLES, ACTCOEFFS, densities, tensions,
                                      std::nullopt, std::nullopt, &in);

  fort::write(kStdOut, "(1X,'The problem as a line of dozi.dat (Model II):')");
  fort::write(kStdOut, "(1X,F6.2,2(1X,F4.2),2(1X,I2),1X,F6.4,9(1X,ES15.8),5(1X,I1),1X,I1)", in.TemperatureIn,
              in.PressureIn, in.VolumeIn, in.WaterOptionIn, in.WaterDissocIn, in.WaterValueIn,
              fort::seq(&in.INORGMOLES(1), 9), fort::seq(&in.IGASOPTIONS(1), 5), in.NSOLIDOPTIONS);

  // Every species with an amount: types 1 to 3 the aqueous phase, 4 the
  // solids, 5 the gases, 6 to 8 the second liquid phase. The activity
  // coefficients of the liquid species are on the mole-fraction basis.
  fort::write(kStdOut, "(/,1X,'Species                  Moles        Act. coeff.')");
  for (int64 t = 1; t <= 8; ++t) {
    for (int64 s = 1; s <= 60; ++s) {
      if (!(MOLES(t, s) > 0)) continue;
      if (t == 4 || t == 5) {
        fort::write(kStdOut, "(1X,A22,1X,ES12.5)", REFERENCE1::NAMES_SPECIES_R(t, s), MOLES(t, s));
      } else {
        fort::write(kStdOut, "(1X,A22,2(1X,ES12.5))", REFERENCE1::NAMES_SPECIES_R(t, s), MOLES(t, s),
                    ACTCOEFFS(t, s));
      }
    }
  }
  // Result code 0: computed from complete data.
  if (MOLES(3, 1) > 0 && densities.Aq.iUser(1) == 0)
    fort::write(kStdOut, "(/,1X,'Aqueous phase: density ',F8.5,' g/cm3, volume ',ES12.5,' cm3')",
                densities.Aq.Density, densities.Aq.Volume);
  if (MOLES(3, 1) > 0 && tensions.Aq.iUser(1) == 0)
    fort::write(kStdOut, "(1X,'Aqueous phase: surface tension ',F6.2,' mN/m')", tensions.Aq.SurfTension);
}

}  // namespace

// The frame of the run: a fatal error of the library ends it with status 1,
// and every file the library opened is closed.
int main() { return fort::run_main(run); }
