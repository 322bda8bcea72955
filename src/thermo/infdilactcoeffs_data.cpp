/*
 * Every coefficient starts at 1 at load, and reset_state returns all 120 entries to 1.
 */
#include "thermo/infdilactcoeffs_data.h"

namespace INFDILACTCOEFFS_DATA {

fort::FArray<real, 2> ACTCOEFFS_INFDIL("ACTCOEFFS_INFDIL", 2, 60);

void reset_state() { ACTCOEFFS_INFDIL.fill(1.0Q); }

namespace {
const bool loaded = (reset_state(), true);
}  // namespace

}  // namespace INFDILACTCOEFFS_DATA
