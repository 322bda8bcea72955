// Parameter set "friese" (Model IV, 180 to 330 K): the binary parameters of
// twelve cation-anion pairs, each a constant or one of four temperature forms
// with its own coefficient row, then the like-ion mixing entries
// (dod_paramsets_friese_mix.cpp). The Na+ salts with NO3-, Cl- and SO4-- are
// written only from 220 K; below, they keep what the store holds.
#include "dod/dod_paramsets.h"
#include "dod/dod_related.h"
#include "dod/dod_routines.h"

namespace DOD_ROUTINES {

namespace {

using namespace PARAMSETS;
using namespace DOD_RELATED;
using K = Kind;

// Term masks for series10: a coefficient enters only if its term number is listed, so each row's
// pole and reciprocal terms are chosen here.
constexpr unsigned kTermsH = terms({1, 2, 3, 4, 5, 8, 9});
// Only the Na+/NO3- rows include term 10. Its B2 row has q1 alone, so B2CA(3, 3) is the constant
// -14.4987100627866.
constexpr unsigned kTermsNaNO3 = terms({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
constexpr unsigned kTermsNaCl = terms({1, 2, 3, 4, 5, 6, 7, 8, 9});
constexpr unsigned kTermsNaSO4 = terms({1, 2, 3, 4, 5, 6, 7, 8});

// Ten-term series of H+ with HSO4- and SO4-- (TR = 160): q1 .. q10.
const Series10 kHSulphates[] = {
    {{K::B1, 1, 1}, 160, kTermsH, {24.5633629175262Q, -24.5324779990532Q, 4.20128718815693Q, -0.212244677276709Q, 0.001105725701194575Q, 0, 0, -3369.81075818347Q, -403.566093967656Q, 0}},
    {{K::W, 1, 1}, 160, kTermsH, {-11.3761294932231Q, 0.681282473264306Q, -0.0759843531445696Q, 0.01902696792841672Q, 0.0001035119892732231Q, 0, 0, -17.1312051117709Q, 9.60280213308068Q, 0}},
    {{K::U, 1, 1}, 160, kTermsH, {-1.69437916592043Q, -0.0385965614530931Q, -0.235672432850261Q, 0.07681740540118515Q, -0.0002837855796854711Q, 0, 0, 66.22560487693Q, 24.9304164407324Q, 0}},
    {{K::V, 1, 1}, 160, kTermsH, {-2.67302874913386Q, 0.40726255404821Q, 0.211541808689113Q, -0.07979740159939235Q, 0.0005705535333749491Q, 0, 0, -122.199569966686Q, -13.7251401622351Q, 0}},
    {{K::B1, 1, 2}, 160, kTermsH, {-35.2100285296956Q, -15.3372551326248Q, -5.88243069912127Q, 0.936327609896768Q, -0.005191866369774949Q, 0, 0, -1445.58656582286Q, 143.324566719691Q, 0}},
    {{K::W, 1, 2}, 160, kTermsH, {-5.95331738315271Q, 0.953958781049717Q, -0.1055627088335Q, -0.0001738133847339422Q, -0.0001725409209932953Q, 0, 0, -26.3879139175123Q, 15.6651819997441Q, 0}},
    {{K::U, 1, 2}, 160, kTermsH, {5.82101432006018Q, 1.18407066865102Q, -0.225147848725044Q, 0.04917506020695056Q, -0.000442944315837146Q, 0, 0, -15.9961787759827Q, 28.1963836174238Q, 0}},
    {{K::V, 1, 2}, 160, kTermsH, {-14.9993591621879Q, -0.417415774892642Q, 0.211756355446828Q, -0.06598715254213115Q, 0.0003574161569396728Q, 0, 0, 3.39203503559359Q, -19.7827378703148Q, 0}},
};

// Ten-term series of the Na+ salts: NO3- (TR = 210), Cl- and SO4-- (TR = 215).
const Series10 kNaNitrate[] = {
    {{K::B1, 3, 3}, 210, kTermsNaNO3, {22.3981169365385Q, 22.7141236039287Q, -2.48905202804021Q, 0.141183899104106Q, -0.0003077121846501362Q, 0, 0, 8136.02548122602Q, -13505.9143948279Q, 3801.10830692083Q}},
    {{K::B2, 3, 3}, 210, kTermsNaNO3, {-14.4987100627866Q, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {{K::W, 3, 3}, 210, kTermsNaNO3, {0.410583806534427Q, 25.5751972525401Q, -3.66022963200519Q, 0.272324852411796Q, -0.000886132329184832Q, 0, 0, 7394.62364753817Q, -7956.70637354895Q, 1986.12997607255Q}},
    {{K::U, 3, 3}, 210, kTermsNaNO3, {0.348567359031815Q, 63.3880704578763Q, -9.02386080673599Q, 0.666361713054537Q, -0.002149183081409783Q, 0, 0, 18278.8530549108Q, -19521.4124416422Q, 4871.4964519963Q}},
    {{K::V, 3, 3}, 210, kTermsNaNO3, {-2.1753095365518Q, -42.1587997118235Q, 5.86558689230782Q, -0.422688757042954Q, 0.001314578416204623Q, 0, 0, -12555.2987868083Q, 13919.4568097665Q, -3531.65304856373Q}},
};
// TR = 215 and these rows are evaluated only from 220 K, so e = T - TR is at least 5 and the pole
// terms stay finite; the same holds for NaNO3 with TR = 210.
const Series10 kNaChloride[] = {
    {{K::B1, 3, 4}, 215, kTermsNaCl, {20.212Q, 3.81253Q, 0.523626Q, -0.0556459Q, 0, 0, 13.6714Q, -1353.09Q, 337.864Q, 0}},
    {{K::W, 3, 4}, 215, kTermsNaCl, {-5.26167Q, -0.797114Q, 0.585186Q, -0.060972Q, 0, 0, -1.58017Q, -230.617Q, 165.241Q, 0}},
    {{K::U, 3, 4}, 215, kTermsNaCl, {-2.70657Q, -4.46006Q, 1.53381Q, -0.150788Q, 0, 0, -7.17438Q, -487.196Q, 408.735Q, 0}},
    {{K::V, 3, 4}, 215, kTermsNaCl, {-3.02331Q, 2.44701Q, -0.993737Q, 0.0979532Q, 0, 0, 2.71029Q, 385.487Q, -294.2Q, 0}},
};
// Terms 1 to 8, with q5 and q7 zero; there is no second B term, so A2CA(3, 2) and B2CA(3, 2) are
// left as they were.
const Series10 kNaSulphate[] = {
    {{K::B1, 3, 2}, 215, kTermsNaSO4, {38.4722616499159Q, 2650.30674481865Q, -157.540814552522Q, 4.707601816688Q, 0, 123124.2517886Q, 0, -19077.7740245083Q, 0, 0}},
    {{K::W, 3, 2}, 215, kTermsNaSO4, {-10.6526830595902Q, 4310.16286454477Q, -255.741031479805Q, 7.59891098585558Q, 0, 199618.877475207Q, 0, -26729.2341633269Q, 0, 0}},
    {{K::U, 3, 2}, 215, kTermsNaSO4, {-19.3736080844659Q, 10100.4607833735Q, -598.545849895149Q, 17.7425058103275Q, 0, 468104.564049858Q, 0, -63494.6340906511Q, 0, 0}},
    {{K::V, 3, 2}, 215, kTermsNaSO4, {8.5022214777058Q, -6700.6947947878Q, 396.592319882135Q, -11.7318511802549Q, 0, -310735.780682712Q, 0, 42478.4191139995Q, 0, 0}},
};

// Heat-capacity form: P0 at 298.15 K, L, J.
const HeatCapacity kNH4Nitrate[] = {
    {{K::B1, 2, 3}, 15.9280501232667Q, 0.246597187554718Q, -0.007267756593266172Q},
    {{K::B2, 2, 3}, -20.1701414261676Q, -0.03967948330890279Q, 0.004755935309468047Q},
    {{K::W, 2, 3}, 0.650319436022594Q, -0.007857014401461681Q, -0.0000199615192527522Q},
    {{K::U, 2, 3}, -0.04717018305431427Q, 0.0003191616242041431Q, 0.00007516537595531051Q},
    {{K::V, 2, 3}, -0.766910947279978Q, 0.005050504539329688Q, 0.00001708009323691072Q},
};
// No B2 row: A2CA(2, 4) and B2CA(2, 4) are not written by this set.
const HeatCapacity kNH4Chloride[] = {
    {{K::B1, 2, 4}, 8.63481579859748Q, 0.08478674091293148Q, 0.0001885800668974944Q},
    {{K::W, 2, 4}, -0.398856041655943Q, -0.04548827352541854Q, 0.0004445878503277196Q},
    {{K::U, 2, 4}, 2.67936159970195Q, -0.098301361983058Q, 0.0008011844714149466Q},
    {{K::V, 2, 4}, -1.82136630596031Q, 0.05843812343558275Q, -0.0005715973404088692Q},
};
// NH4+ with SO4--, in the order B1, B2, W, U, V.
const HeatCapacity kNH4Sulphate[] = {
    {{K::B1, 2, 2}, 13.99385Q, 0, -0.021032Q},
    {{K::B2, 2, 2}, -17.13243Q, 0.84618Q, 0.0046881Q},
    {{K::W, 2, 2}, -1.904921Q, 0.079118Q, 0.00064804Q},
    {{K::U, 2, 2}, 2.125957Q, -0.0071602Q, 0.00025844Q},
    {{K::V, 2, 2}, -2.291087Q, -0.037725Q, -0.00043965Q},
};

// Linear form P0 + P1 (T - 298.15).
const Quadratic kHydrogenSulphates[] = {
    {{K::B1, 3, 1}, 298.15Q, 30.1442Q, -0.405404Q, 0},
    {{K::W, 3, 1}, 298.15Q, -2.91079Q, -0.0317003Q, 0},
    {{K::U, 3, 1}, 298.15Q, -5.69007Q, -0.04318Q, 0},
    {{K::V, 3, 1}, 298.15Q, 6.23307Q, 0, 0},
    {{K::B1, 2, 1}, 298.15Q, 32.6487Q, -0.660106Q, 0},
    {{K::W, 2, 1}, 298.15Q, -1.50189Q, 0.00659269Q, 0},
    {{K::U, 2, 1}, 298.15Q, 0.431267Q, 0, 0},
    {{K::V, 2, 1}, 298.15Q, 0, 0, 0},
};

// The NH4+/SO4-- pair: its alphas and the heat-capacity rows.
void CA_NH4SO4(real T) {
  // The NH4+/SO4-- alphas are 13 and 1.5, the same values PARASET_TROP writes.
  A1CA(2, 2) = 13;
  A2CA(2, 2) = 1.5Q;
  // At 298.15 K heat_capacity returns P0, so for example B1CA(2, 2) is 13.99385 there.
  for (const auto& r : kNH4Sulphate) put(r.slot, heat_capacity(r, T));
}

}  // namespace

// Each pair gets its alphas and then its rows through put. friese_mixing comes next, and
// PARASET_ANALOGUES must run last because it copies NH4+ (cation 2) entries and the salts already
// written into the organic ions' slots.
void PARASET_FRIESE(real T) {
  RHO = 13;
  A1CA(1, 1) = 17;
  // The loop bounds split kHSulphates by pair: rows 0 to 3 have slot (1, 1), rows 4 to 7 slot (1,
  // 2). These series have TR = 160, so their pole terms diverge as T nears 160 K.
  for (int i = 0; i < 4; ++i) put(kHSulphates[i].slot, series10(kHSulphates[i], T));
  A1CA(1, 2) = 9.5Q;
  for (int i = 4; i < 8; ++i) put(kHSulphates[i].slot, series10(kHSulphates[i], T));

  A1CA(2, 3) = 7;
  A2CA(2, 3) = 13;
  for (const auto& r : kNH4Nitrate) put(r.slot, heat_capacity(r, T));

  // The alphas of these three salts are inside the gate too, so below 220 K all of their A and B
  // elements keep their earlier values.
  if (T >= 220.0Q) {
    A1CA(3, 3) = 5;
    A2CA(3, 3) = 13;
    for (const auto& r : kNaNitrate) put(r.slot, series10(r, T));
    A1CA(3, 4) = 5;
    for (const auto& r : kNaChloride) put(r.slot, series10(r, T));
    A1CA(3, 2) = 13;
    for (const auto& r : kNaSulphate) put(r.slot, series10(r, T));
  }

  A1CA(2, 4) = 15;
  for (const auto& r : kNH4Chloride) put(r.slot, heat_capacity(r, T));

  // These are the rows PARASET_TROP uses; series330_friese gives the same values as
  // series330_trop, so H+ with NO3- and Cl- match "trop" at every T.
  A1CA(1, 3) = 29.03169775Q;
  for (int i = 0; i < 4; ++i) put(kHNitrateChloride330[i].slot, series330_friese(kHNitrateChloride330[i], T));
  A1CA(1, 4) = 2.43288Q;
  for (int i = 4; i < 8; ++i) put(kHNitrateChloride330[i].slot, series330_friese(kHNitrateChloride330[i], T));

  CA_NH4SO4(T);

  // Rows 0 to 3 are Na+/HSO4- (3, 1), rows 4 to 7 NH4+/HSO4- (2, 1). The last row is all zero, so
  // VNCA(1, 2, 1) is 0 at every T.
  A1CA(3, 1) = 13;
  for (int i = 0; i < 4; ++i) put(kHydrogenSulphates[i].slot, quadratic(kHydrogenSulphates[i], T));
  A1CA(2, 1) = 13;
  for (int i = 4; i < 8; ++i) put(kHydrogenSulphates[i].slot, quadratic(kHydrogenSulphates[i], T));

  // friese_mixing fills the W, U and Q like-ion entries that PARASET_ANALOGUES then copies from
  // NH4+ to the organic cations.
  friese_mixing(T);
  PARASET_ANALOGUES(T);
}

}  // namespace DOD_ROUTINES
