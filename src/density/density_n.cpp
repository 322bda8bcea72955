/*
 * Keeps the neutral-solute store SPECIES and its row count, loads the NH3 row during static
 * initialisation, and computes single-solute densities from the store. Reads go from a link-table
 * ID through DENSITY_RELATED::GETINDEX to a store row, writes go straight to a row, and both pass
 * the 1..22 bound check in row_of. ADD_N_SOLUTE appends a store row and then its link, so the
 * store and the link table grow together.
 */
#include "density/density_n.h"

#include <string>

#include "density/density_related.h"
#include "density/registration_log.h"
#include "density/solutes_routines.h"
#include "density/store_messages.h"

namespace DENSITY_N {

namespace {

// Store rows are 1-based while the array is 0-based, so row 1 is SPECIES[0].
NeutralData& row_of(int64 row, std::string_view routine) {
  if (row < 1 || row > kStoreRows) STORE_MESSAGES::STOP_ROW(row, kStoreRows, "neutral solutes", routine);
  return SPECIES[static_cast<std::size_t>(row - 1)];
}

}  // namespace

int64 GETNUMSPECIES() { return nStoredNeutrals; }
void PUTNUMSPECIES(int64 count) { nStoredNeutrals = count; }

void GET_N_PROPERTY(int64 ID, std::span<char> name, real* molarMass, real* molarVolume, real* TMIN, real* TMAX) {
  const NeutralData& s = row_of(DENSITY_RELATED::GETINDEX(ID), "get_N_Property");
  if (!name.empty()) fort::fassign(name.data(), name.size(), s.name.view());
  if (molarMass) *molarMass = s.molarMass;
  if (molarVolume) *molarVolume = s.molarVolume;
  if (TMIN) *TMIN = s.TMIN;
  if (TMAX) *TMAX = s.TMAX;
}

void PUTPROPERTY(int64 row, const std::string_view* name, const real* molarMass, const real* molarVolume,
                 const real* TMIN, const real* TMAX) {
  NeutralData& s = row_of(row, "putProperty");
  if (name) s.name = fort::trim(*name);
  if (molarMass) s.molarMass = *molarMass;
  if (molarVolume) s.molarVolume = *molarVolume;
  if (TMIN) s.TMIN = *TMIN;
  if (TMAX) s.TMAX = *TMAX;
}

void ADD_N_SOLUTE(std::string_view NAME, real MOLARMASS, real MOLARVOL, int64 INEUT) {
  ORGANIC_REGISTRATIONS::record({"DENSITY_N::ADD_N_SOLUTE", {std::string(NAME)}, {MOLARMASS, MOLARVOL}, {INEUT}});
  const int64 IADD = GETNUMSPECIES() + 1;
  const real tmin = 0, tmax = 373.15Q;
  // The row is written before the count is raised, so a 23rd solute stops in row_of while the
  // count is still 22.
  PUTPROPERTY(IADD, &NAME, &MOLARMASS, &MOLARVOL, &tmin, &tmax);
  PUTNUMSPECIES(IADD);
  DENSITY_RELATED::ADDLINK('N', IADD, nullptr, nullptr, &INEUT);
}

void CALC(int64 ID, real T, real W, real molarMass, real& VPHI, real& RHO) {
  // Only NH3 gets a composition-dependent Vphi; every other solute returns its stored molar volume
  // at any T and W.
  if (ID == kNH3Solute) {
    VPHI = SOLUTES_ROUTINES::CALCVPHI_NH3(W, molarMass);
  } else {
    GET_N_PROPERTY(ID, {}, nullptr, &VPHI);
  }
  RHO = DENSITY_RELATED::FNCDENSFROMVPHI(T, W, molarMass, VPHI);
}

void DENS_N_SOLUTE(real T, real moles, real molesWater, int64 ID, real& RHO, real& VPHI) {
  char name[30];
  real M = 0, tmin = 0, tmax = 0;
  GET_N_PROPERTY(ID, name, &M, nullptr, &tmin, &tmax);
  STORE_MESSAGES::CHECK_SINGLE_SOLUTE(T, moles, molesWater, ID, std::string_view(name, 30), tmin, tmax);
  CALC(ID, T, STORE_MESSAGES::MASS_FRACTION(moles, molesWater, M), M, VPHI, RHO);
}

void reset_state() {
  SPECIES.fill(NeutralData{});
  // Fields go in declaration order: molar mass 17.03 g/mol, TMIN 150 K, TMAX 373.15 K, molar
  // volume 1e-30.
  SPECIES[0] = NeutralData{"NH3", 17.03Q, 150, 373.15Q, 1e-30Q};
  nStoredNeutrals = 1;
}

namespace {
const bool kFilled = (reset_state(), true);
}  // namespace

}  // namespace DENSITY_N
