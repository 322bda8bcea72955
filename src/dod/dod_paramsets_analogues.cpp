// The parameters every model type completes the same way: the hydroxide pairs,
// the binary sets of the pairs with an organic ion, and the like-ion entries
// of the organic cations.
#include <span>

#include "dod/dod_paramsets.h"
#include "dod/dod_related.h"
#include "dod/dod_routines.h"
#include "platform/ftext.h"
#include "thermo/charges.h"
#include "thermo/extraproperties_routines.h"
#include "thermo/reference1.h"
#include "thermo/species.h"

namespace DOD_ROUTINES {

namespace {

using namespace PARAMSETS;
using namespace DOD_RELATED;

// c, a, A1CA, B1CA, second term?, A2CA, B2CA, WNCA, UNCA, VNCA
const BinarySet kNaOH = {3, 6, 13, 52.6677Q, true, 13, 0, -8.2157Q, -1.2338Q, -7.346Q};
const BinarySet kNH4OH = {2, 6, 13, 15, true, 13, 0, -11.9307Q, -8.85814Q, 0};

// Fixed sets of organic cations: F1 (charge 1 with Cl-), F2 (charge 2 with an
// anion of charge 1), F3 (charge 2 with an anion of charge 2).
struct Values {
  real A1, B1, A2, B2, W, U, V;
};
const Values kF1 = {15, 4.659688Q, 13, 0, -0.5682911Q, 2.072437Q, -1.25Q};
const Values kF2 = {13, 172.104Q, 13, 0, -15.8323Q, 8.56623Q, -23.2868Q};
const Values kF3 = {13, 140.975Q, 13, 0, -13.2302Q, 6.64363Q, -16};

void assign(int64 c, int64 a, const Values& v) {
  put_binary({c, a, v.A1, v.B1, true, v.A2, v.B2, v.W, v.U, v.V});
}
void copy_pair(int64 c, int64 a, int64 cs, int64 as) {
  assign(c, a, {A1CA(cs, as), B1CA(cs, as), A2CA(cs, as), B2CA(cs, as), WNCA(1, cs, as), UNCA(1, cs, as),
                VNCA(1, cs, as)});
}

int64 charge_type(real z) { return fort::abs(fort::nint(z)); }

// The binary set of a pair with an organic ion, by analogy with an inorganic
// salt of the same charge type; nothing for a charge type other than 1 or 2.
void by_analogy(int64 ICAT, int64 IAN) {
  const int64 zc = charge_type(CHARGES::CATCHRG(ICAT));
  const int64 za = charge_type(CHARGES::ANCHRG(IAN));
  if (ICAT <= 3) {  // organic anion
    if (za == 1) copy_pair(ICAT, IAN, ICAT, 1);
    else if (za == 2) copy_pair(ICAT, IAN, ICAT, 2);
    return;
  }
  if (zc == 1) {
    if (IAN <= 6) {
      if (IAN == 4) assign(ICAT, IAN, kF1);
      else copy_pair(ICAT, IAN, 2, IAN);
    } else if (za == 1) {
      copy_pair(ICAT, IAN, 2, 1);
    } else if (za == 2) {
      copy_pair(ICAT, IAN, 2, 2);
    }
  } else if (zc == 2) {
    if (za == 1) assign(ICAT, IAN, kF2);
    else if (za == 2) assign(ICAT, IAN, kF3);
  }
}

}  // namespace

void PARASET_ANALOGUES(real T) {
  const int64 nc = SPECIES::nCations;
  const int64 na = SPECIES::nAnions;

  put_binary(kNaOH);
  put_binary(kNH4OH);

  if (nc > 3 || na > 6) {
    for (int64 ICAT = 1; ICAT <= nc; ++ICAT) {
      for (int64 IAN = 1; IAN <= na; ++IAN) {
        if (ICAT <= 3 && IAN <= 6) continue;
        fort::FChar<50> name;
        real further = 0, TMIN = 0, TMAX = 0;
        bool FOUNDSALT = false;
        EXTRAPROPERTIES_ROUTINES::ActCoeffOut out;
        out.Name = std::span<char>(name.data(), 50);
        out.TDUM = &further;
        out.TMIN = &TMIN;
        out.TMAX = &TMAX;
        out.A1CA = A1CA.ptr(ICAT, IAN);
        out.B1CA = B1CA.ptr(ICAT, IAN);
        out.A2CA = A2CA.ptr(ICAT, IAN);
        out.B2CA = B2CA.ptr(ICAT, IAN);
        out.WNCA = WNCA.ptr(1, ICAT, IAN);
        out.UNCA = UNCA.ptr(1, ICAT, IAN);
        out.VNCA = VNCA.ptr(1, ICAT, IAN);
        out.FOUND = &FOUNDSALT;
        EXTRAPROPERTIES_ROUTINES::GET_EXTRA_ACTCOEFF(REFERENCE1::NAMES_SPECIES_R(1, ICAT).view(),
                                                     REFERENCE1::NAMES_SPECIES_R(2, IAN).view(), out);
        // A record counts only when its range (inclusive) covers T.
        const bool LTEST = FOUNDSALT && (T < TMIN || T > TMAX);
        if (FOUNDSALT && !LTEST) continue;
        by_analogy(ICAT, IAN);
      }
    }
  }

  // Organic cations take NH4+'s current like-ion entries with the inorganic
  // ions, so they follow the temperature as NH4+'s do. Their pairing with NH4+
  // itself copies NH4+'s diagonal, 0.
  for (int64 ICAT1 = 4; ICAT1 <= nc; ++ICAT1) {
    for (int64 ICAT2 = 1; ICAT2 <= 3; ++ICAT2) {
      for (int64 IAN = 1; IAN <= nAnMix; ++IAN) {
        put({Kind::WCCA, ICAT1, ICAT2, IAN}, WCCA(2, ICAT2, IAN));
        put({Kind::UCCA, ICAT1, ICAT2, IAN}, UCCA(2, ICAT2, IAN));
        put({Kind::QCCA, ICAT1, ICAT2, IAN}, QNCCA(1, 2, ICAT2, IAN));
      }
    }
  }
  for (int64 ICAT = 4; ICAT <= nc; ++ICAT) {
    for (int64 IAN1 = 1; IAN1 <= nAnMix - 1; ++IAN1) {
      for (int64 IAN2 = IAN1 + 1; IAN2 <= nAnMix; ++IAN2) {
        put({Kind::WAAC, IAN1, IAN2, ICAT}, WAAC(IAN1, IAN2, 2));
        put({Kind::UAAC, IAN1, IAN2, ICAT}, UAAC(IAN1, IAN2, 2));
        put({Kind::QAAC, IAN1, IAN2, ICAT}, QNAAC(1, IAN1, IAN2, 2));
      }
    }
  }
}

}  // namespace DOD_ROUTINES
