#include "optimiser/sqp_errors.h"

#include <string>

#include "common/general_routines.h"

namespace SQP {

void ERRHLT() { GENERAL_ROUTINES::WWWSTOPPROGRAM(); }

namespace detail {

bool errext_noisy(int64 IFAIL) {
  if (IFAIL == -1 || IFAIL == 0 || IFAIL == -13) return true;
  return IFAIL > 0 && fort::mod(IFAIL / 10, int64{10}) != 0;
}

void errext_close(int64 NERR, int64 IFAIL, int64 IERROR, std::string_view SRNAME, std::string_view VARBNM,
                  bool with_variable) {
  std::string REC(72, ' ');
  const std::string_view VAR = fort::trim(VARBNM);
  if (!with_variable) {
    fort::write_internal(REC, "(' ** ABNORMAL EXIT from optimiser routine ',A,': IFAIL =',I6)", SRNAME, IERROR);
  } else if (!VAR.empty()) {
    fort::write_internal(REC, "(' ** ABNORMAL EXIT from optimiser routine ',A,': ',A,' =',I6)", SRNAME, VAR,
                         IERROR);
  } else {
    fort::write_internal(REC, "(' ** ABNORMAL EXIT from optimiser routine ',A)", SRNAME);
  }
  MSGOUT(NERR, REC);
  if (fort::abs(fort::mod(IFAIL, int64{10})) != 1) {
    MSGOUT(NERR, " ** Hard failure - execution terminated");
    ERRHLT();
  }
  MSGOUT(NERR, " ** Soft failure - control returned");
}

namespace {
// Counts the error and tells whether its report is to be written.
bool count_bad_argument(int64 INFORM, int64& IERR) {
  IERR = IERR + 1;
  return !(fort::mod(INFORM, int64{10}) == 1 && fort::mod(INFORM / 10, int64{10}) == 0);
}

void write_parameter_line(int64 NERR, std::string_view NAME, std::string_view SRNAME) {
  std::string REC(65, ' ');
  fort::write_internal(REC, "(' *****  Parameter  ',A,'  is invalid in routine  ',A,'  ***** ')", NAME, SRNAME);
  MSGOUT(NERR, " ");
  MSGOUT(NERR, REC);
}
}  // namespace

}  // namespace detail

void ERRBDI(int64 N, std::string_view NAME, int64 INFORM, int64& IERR, std::string_view SRNAME) {
  if (!detail::count_bad_argument(INFORM, IERR)) return;
  int64 NERR = 0;
  MSGERU(0, NERR);
  detail::write_parameter_line(NERR, NAME, SRNAME);
  std::string REC(65, ' ');
  fort::write_internal(REC, "(8X,'Value supplied is ',I6)", N);
  MSGOUT(NERR, REC);
}

void ERRBDC(std::string_view N, std::string_view NAME, int64 INFORM, int64& IERR, std::string_view SRNAME) {
  if (!detail::count_bad_argument(INFORM, IERR)) return;
  int64 NERR = 0;
  MSGERU(0, NERR);
  detail::write_parameter_line(NERR, NAME, SRNAME);
  MSGOUT(NERR, "        Value supplied is");
  std::string REC(65, ' ');
  fort::write_internal(REC, "(8X,A)", N);
  MSGOUT(NERR, REC);
}

void LAARGE(std::string_view SRNAME, int64 INFO) {
  std::string REC(80, ' ');
  fort::write_internal(REC, "(' ** On entry to ',A13,' parameter number ',I2,' had an illegal value')", SRNAME,
                       INFO);
  // The library's own kernels report error -1 without a variable; any other
  // caller gives the argument position as the error.
  int64 IERROR;
  std::string_view VARBNM;
  if (SRNAME.substr(0, 2) == "LA") {
    IERROR = -1;
    VARBNM = "    ";
  } else {
    IERROR = -INFO;
    VARBNM = "INFO";
  }
  const std::string_view NAME6 = SRNAME.substr(0, 6);
  ERREXV(0, IERROR, NAME6, VARBNM, 1, &REC);
  // IFAIL 0 is a hard failure: the exit above does not come back.
  ERRHLT();
}

void PRMCHK(int64* IPERM, int64 M1, int64 M2, int64& IFAIL) {
  // IPERM(I) for 1-based I.
  auto P = [IPERM](int64 I) -> int64& { return IPERM[I - 1]; };
  std::string REC[2] = {std::string(80, ' '), std::string(80, ' ')};
  int64 IERR = 0;
  if (M2 < 1 || M1 < 1 || M1 > M2) {
    IERR = 1;
    REC[0] = fort::fpad(" ** On entry, one or more of the following parameter values is illegal", 80);
    fort::write_internal(REC[1], "('    M1 =',I16,'  M2 =',I16)", M1, M2);
  } else {
    // Mark every element that is not in place by negating it, then walk each
    // cycle of the permutation, setting its elements back: a cycle that does
    // not close on its start has met a value twice.
    int64 restore_to = M2;   // the elements that step may have negated
    for (int64 I = M1; I <= M2; ++I) {
      const int64 J = P(I);
      if (J < M1 || J > M2) {
        IERR = 2;
        fort::write_internal(REC[1], "('    IPERM(',I6,') contains an out-of-range value =',I16)", I, J);
        restore_to = I - 1;
        break;
      }
      if (I != J) P(I) = -J;
    }
    if (IERR == 0) {
      for (int64 I = M1; I <= M2 && IERR == 0; ++I) {
        int64 K = -P(I);
        if (K > 0) {
          int64 J = I;
          do {
            P(J) = K;
            J = K;
            K = -P(J);
          } while (K > 0);
          if (J != I) {
            IERR = 3;
            fort::write_internal(REC[1], "('    IPERM contains a duplicate value =',I16)", J);
          }
        }
      }
    }
    if (IERR != 0) {
      REC[0] = fort::fpad(" ** IPERM(M1:M2) does not contain a permutation of the integers M1 to M2", 80);
      // Only the elements checked so far were negated; a negative value past
      // an out-of-range one is the caller's own and keeps its sign.
      for (int64 I = M1; I <= restore_to; ++I) P(I) = fort::abs(P(I));
    }
  }
  if (IERR != 0) {
    IFAIL = ERREXT(IFAIL, IERR, "PRMCHK", 2, REC);
  } else {
    IFAIL = 0;
  }
}

void BANNRL(fort::FChar<80>* MSG) {
  static const char* const kLines[20] = {
      " *****************************************************************************",
      " ",
      " *  E-RAZ SQP optimiser: dense kernels, QP subproblems and major iterations",
      " *  Arithmetic: IEEE binary128, 113-bit significand, 64-bit integers",
      " *  Product code: ERAZ-SQP",
      " *  Release: 1",
      " ",
      " *  Built with:",
      " *    compiler: GNU C++ (C++20 with GNU extensions)",
      " *    binary128 support: libquadmath",
      " *    no fused multiply-add, no reassociation",
      " *    64-bit signed integers for counts and indices",
      " *    single-threaded",
      " ",
      " *  Applies to:",
      " *    any platform with IEEE binary128 arithmetic",
      " *    machine precision 2**-112 * (1 + 7 * 2**-112)",
      " *    safe range 2.22507385850721E-308",
      " ",
      " *****************************************************************************",
  };
  for (int I = 0; I < 20; ++I) MSG[I] = kLines[I];
}

void BANNER() {
  fort::FChar<80> MSG[20];
  BANNRL(MSG);
  int64 NOUT = 0;
  MSGADU(0, NOUT);
  MSGOTN(NOUT, 7, MSG);
  MSGOUT(NOUT, MSG[19]);
}

}  // namespace SQP
