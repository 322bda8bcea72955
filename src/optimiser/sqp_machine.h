// The optimiser's machine constants, its shared constant array and its two
// message units with the record writers that every optimiser message uses.
//
// Two constants are deliberately not the limits of binary128: the precision is
// a hair above 2**-112 and the safe range is the double-precision one, so the
// optimiser's largest number is about 4.49E+307. Its tolerances and overflow
// guards are tuned to exactly these values.
#pragma once

#include <string_view>

#include "platform/farray.h"
#include "platform/real.h"

namespace SQP {

// ------------------------------------------------------------ machine constants
// Relative precision: 2**-112 * (1 + 7 * 2**-112), bits 3F8F0000 00000000 00000000 00000007.
inline constexpr real MCHEPS() { return 0x1.0000000000000000000000000007p-112Q; }
// Safe range: the binary128 number nearest to 2.22507385850721E-308,
// bits 3C010000 00000001 170D98C8 BD939653.
inline constexpr real MCHTNY() { return 0x1.000000000001170d98c8bd939653p-1022Q; }
// Base and number of base digits of the significand.
inline constexpr int64 MCHBAS() { return 2; }
inline constexpr int64 MCHDIG() { return 113; }
// Whether underflow flushes to zero: never. The argument is ignored.
inline constexpr bool MCHUFL(real /*X*/) { return false; }

// The shared constant array, elements 1 to 11 (zero until the first MCHSET):
// 1 base, 2 digits, 3 EPS, 4 sqrt(EPS), 5 RMIN, 6 sqrt(RMIN), 7 RMAX = 1/RMIN,
// 8 sqrt(RMAX), 9 underflow flag, 10 the constant 5, 11 the advisory unit.
inline fort::FixedArray<real, 1, 11> MACHCONST{"MACHCONST"};

// Fills MACHCONST: elements 1 to 9 on the first call of the run, 10 and 11 on
// every call (11 follows the advisory unit at the time of the call).
void MCHSET();

// MCHSET, then the powers of the precision that the optimiser's tolerances use
// (EPS33, EPS50, EPS80, EPS90 and RECIPEPS), as the optimiser's entry sets them
// at every call.
void MCHSET_POWERS();

// ------------------------------------------------------------ message units
// IFLAG 0: NERR receives the stored error unit; 1: the stored unit becomes
// NERR; anything else: nothing happens. Both units start as 6.
void MSGERU(int64 IFLAG, int64& NERR);
// The same for the advisory unit.
void MSGADU(int64 IFLAG, int64& NADV);

// Writes REC as one record to unit NOUT without its trailing blanks (a blank
// text gives a record of one blank, an empty text an empty record). A negative
// unit means no output.
void MSGOUT(int64 NOUT, std::string_view REC);

// MSGOUT for REC(1) to REC(NREC), in order. REC holds texts of one length
// (std::string, std::string_view or fort::FChar<N>).
template <class S>
void MSGOTN(int64 NOUT, int64 NREC, const S* REC) {
  for (int64 I = 1; I <= NREC; ++I) MSGOUT(NOUT, std::string_view(REC[I - 1]));
}

// ------------------------------------------------------------ run-long state
// Back to the state at program start: MACHCONST zero and unfilled, both
// message units 6. The state that the optimiser's later layers keep for the
// run is reset from here too.
void reset_state();  // also puts the shared optimiser settings back (reset_settings)

}  // namespace SQP
