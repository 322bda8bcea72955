#!/usr/bin/env python3
"""Reference values for the thermodynamics tests, computed apart from the C++ code.

Prints, as C++ table rows with binary128 literals, for the model types "trop",
"25oC" and "friese":
  - ln K (mole-fraction basis) of the formation reaction of every built-in
    solid and gas, and
  - the Gibbs energy of formation (J/mol) of every species that takes part in
    those reactions,
at 298.15 K and, for "trop" and "friese", at 200, 250, 280 and 310 K
(temperatures chosen so that every data set and every coefficient counts:
below 256.2 K and above 305.38 K NH4NO3 has its own data, below 275.15 K water
vapour has its own, and liquid water changes its heat capacity at 273.15 and
231 K).

The script carries its own copy of the base data and does not share any code
with the program. It integrates the heat capacities in one general way (each
term a power of T, the Gibbs-Helmholtz and van 't Hoff integrals taken term by
term) instead of the program's closed forms, in 60-digit decimal arithmetic,
so a value that agrees to 20 digits agrees in data and in formula.

Run: python3 tests/thermo/formation_constants.py > table.txt
"""

from decimal import Decimal as D, getcontext

getcontext().prec = 60

R = D("8.3144")
# ln(55.508681) as the model states it (16 digits): molality to mole fraction
# in the dissolution constants of the "friese" type.
LN_WATER = D("4.016539422935344")
TR25 = D("298.15")


def power(t, p):
    """t**p for a decimal t > 0 and p an integer or a half-integer."""
    if p == int(p):
        return t ** int(p)
    return (t.ln() * D(p)).exp()


def int_t_pow(p, a, b):
    """Integral of t**p from a to b."""
    if p == -1:
        return (b / a).ln()
    return (power(b, p + 1) - power(a, p + 1)) / D(p + 1)


def j_integral(cp, tr, t):
    """Integral from tr to t of (H(s) - H(tr)) / s**2 ds, H' = Cp = sum k s**p."""
    total = D(0)
    for p, k in cp:
        k = D(k)
        if p == -1:
            # (H - Hr)/s^2 = k ln(s/tr)/s^2; antiderivative -(ln(s/tr) + 1)/s
            total += k * (D(1) / tr - ((t / tr).ln() + 1) / t)
        else:
            # (s^(p+1) - tr^(p+1)) / ((p+1) s^2)
            first = int_t_pow(p - 1, tr, t)
            second = power(tr, p + 1) * (D(1) / tr - D(1) / t)
            total += k * (first - second) / D(p + 1)
    return total


def h_increment(cp, tr, t):
    return sum((D(k) * int_t_pow(p, tr, t) for p, k in cp), D(0))


def gibbs(tr, g0, h0, cp, t):
    """G(T) from G, H at tr and Cp: d(G/T)/dT = -H/T^2."""
    g0, h0 = D(g0), D(h0)
    return t * (g0 / tr - h0 * (D(1) / tr - D(1) / t) - j_integral(cp, tr, t))


def cubic(c1, c2, c3, c4):
    return [(0, c1), (1, c2), (2, c3), (3, c4)]


# ---------------------------------------------------------------- base data
# (type, number): name, G, H, c1..c4 at 298.15 K
TROP = {
    (1, 1): ("H(aq)", "0", "0", "0", "0", "0", "0"),
    (1, 2): ("NH4(aq)", "-79310", "-132510", "76.54", "0", "0", "0"),
    (1, 3): ("Na(aq)", "-261905", "0", "0", "0", "0", "0"),
    (2, 2): ("SO4(aq)", "-744530", "-909270", "-5569.8294", "31.76549", "-0.04710391", "0"),
    (2, 3): ("NO3(aq)", "-111250", "-207360", "-568.03908", "2.2990619", "-0.00213091", "0"),
    (2, 4): ("Cl(aq)", "-131228", "-167159", "-514.195", "1.3", "0", "0"),
    (2, 5): ("Br(aq)", "-103960", "-121550", "-141.8", "0", "0", "0"),
    (3, 1): ("H2O(aq)", "-237129", "-285830", "295.1612", "-1.540498", "0.0027023", "0"),
    (4, 1): ("H2O(s)", "-99", "0", "0", "0", "0", "0"),
    (4, 2): ("H2SO4", "-99", "0", "0", "0", "0", "0"),
    (4, 3): ("H2SO4.H2O", "-980421.983781", "-1137431.60919", "-5274.6682", "32.726046664", "-0.04440161", "0"),
    (4, 4): ("H2SO4.2H2O", "-1219382.88194", "-1483562.28915", "-4979.507", "28.684494", "-0.04169931", "0"),
    (4, 5): ("H2SO4.3H2O", "-1466869.1679", "-1750563.72789", "-4684.3458", "28.7727204448", "-0.03899701", "0"),
    (4, 6): ("H2SO4.4H2O", "-1710313.18485", "-2033413.01455", "-4389.1846", "27.9334921984", "-0.03629471", "0"),
    (4, 7): ("H2SO4.6.5H2O", "-2296339.40159", "-2810129.52814", "-3651.2816", "21.752253", "-0.02953896", "0"),
    (4, 8): ("HNO3.H2O", "-343598.804094", "-493117.321922", "-272.87788", "1.5199633944", "0.00057139", "0"),
    (4, 9): ("HNO3.3H2O", "-825501.876972", "-1093186.67264", "317.44452", "-2.3224321", "0.00597599", "0"),
    (4, 10): ("(NH4)2SO4", "-932798.846467", "-1180373.93", "-7057.5894", "38.1587", "-0.04710391", "0"),
    (4, 11): ("(NH4)3H(SO4)2", "-1791460.86223", "-2210754.06457", "-10279.637609", "63.53098", "-0.09420782", "0"),
    (4, 12): ("NH4HSO4", "-852120.80467", "-1026612.43185", "-5251.008054", "31.76549", "-0.04710391", "0"),
    (4, 13): ("NH4NO3", "-204267.264872", "-365560", "-390.26908", "2.2990619", "-0.00213091", "0"),
    (4, 14): ("2NH4NO3.(NH4)2SO4", "-1342973.7393", "-1912875", "-6399.74756", "36.3636138", "-0.05136573", "0"),
    (4, 15): ("3NH4NO3.(NH4)2SO4", "-1547765.32443", "-2278760", "-6891.24664", "38.6626757", "-0.05349664", "0"),
    (4, 16): ("NH4NO3.NH4HSO4", "-1059222.67606", "-1390380", "-5984.78848", "34.0645519", "-0.04923482", "0"),
    (4, 17): ("NH4Cl", "-223374.502786", "0", "0", "0", "0", "0"),
    (4, 18): ("Na2SO4", "-1299975.08844", "0", "0", "0", "0", "0"),
    (4, 19): ("Na2SO4.10H2O", "-3676488.04664", "0", "0", "0", "0", "0"),
    (4, 20): ("Na3H(SO4)2", "-2338654.2745", "0", "0", "0", "0", "0"),
    (4, 21): ("NaHSO4.H2O", "-1274020.1886", "0", "0", "0", "0", "0"),
    (4, 22): ("NaHSO4", "-1032833.18014", "0", "0", "0", "0", "0"),
    (4, 23): ("NaH3(SO4)2.H2O", "-2020358.13711", "0", "0", "0", "0", "0"),
    (4, 24): ("Na2SO4.(NH4)2SO4.4H2O", "-3189408.83726", "0", "0", "0", "0", "0"),
    (4, 25): ("NaNO3", "-386917.228951", "0", "0", "0", "0", "0"),
    (4, 26): ("NaNO3.Na2SO4.H2O", "-1926410.04249", "0", "0", "0", "0", "0"),
    (4, 27): ("NaCl", "-404011.690111", "0", "0", "0", "0", "0"),
    (4, 28): ("HCl.3H2O", "-840020.668528", "-1020175.27579", "371.2886", "-2.7572123008", "0.0081069", "0"),
    (4, 29): ("HNO3.2H2O", "-581899.988914", "-806625.583415", "22.28332", "-0.7819341", "0.00327369", "0"),
    (4, 30): ("NaCl.2H2O", "-99", "0", "0", "0", "0", "0"),
    (5, 1): ("H2O(g)", "-228537.98", "-241772.39", "137.07248", "-0.439385", "-0.00093701", "4.27758e-6"),
    (5, 2): ("HNO3(g)", "-94519.9270564", "-135059.991229", "22.2999321712", "0.113333998843", "-3.10499312037e-5", "0"),
    (5, 3): ("HCl(g)", "-115126.303776", "-92306.95112", "29.1177824", "-6.32639999987e-6", "0", "0"),
    (5, 4): ("NH3(g)", "-16362.903254", "-46258", "42.192", "0", "0", "0"),
    (5, 5): ("H2SO4(g)", "-676421.316437", "-728886.831", "-3692.260003", "26.89703", "-0.04710391", "0"),
    (5, 6): ("HBr(g)", "-72957.9010822", "-36400", "-41.8", "0", "0", "0"),
}

# Gibbs energies of "25oC" that differ from "trop" (nothing else is kept there).
G_25OC = {(4, i): "-99" for i in range(3, 10)}
G_25OC.update({
    (4, 10): "-932915.569101",
    (4, 11): "-1791544.49268",
    (4, 12): "-852178.42437",
    (4, 13): "-204270.398163",
    (4, 14): "-1342953.9078",
    (4, 15): "-1547633.94069",
    (4, 16): "-1057745.26326",
    (4, 28): "-99",
    (4, 29): "-99",
    (5, 6): "-99",
})

# Data sets that replace the tables: (T range test, Tr, G, H, c1..c4)
ICE = ("273.15", "-241294.330406", "-293736.15", ("59.856189", "-0.57943577", "0.002879618", "-3.8444421e-6"))
VAPOUR_LOW = ("273.15", "-229685.737145", "-242646.44281", ("33.269811", "0.00113261", "-1.099821e-5", "3.573575e-8"))
NH4NO3_LOW = ("298.15", "-204189.769172", "-366033.4015", ("-390.26908", "2.2990619", "-0.00213091", "0"))
NH4NO3_HIGH = ("298.15", "-204227.057891", "-363861.8929", ("-390.26908", "2.2990619", "-0.00213091", "0"))


def gibbs_set(s, t):
    tr, g0, h0, c = s
    return gibbs(D(tr), g0, h0, cubic(*c), t)


def gibbs_tables(model, key, t):
    """Gibbs energy of the "trop" and "25oC" types (and of the "friese" ions)."""
    if key == (4, 13) and t < D("256.2"):
        return gibbs_set(NH4NO3_LOW, t)
    if key == (4, 13) and t > D("305.38"):
        return gibbs_set(NH4NO3_HIGH, t)
    if key == (5, 1) and t < D("275.15"):
        return gibbs_set(VAPOUR_LOW, t)
    if key == (4, 1):
        return gibbs_set(ICE, t)
    row = TROP[key]
    g0, h0, c = row[1], row[2], row[3:]
    if model == "25oC":
        g0 = G_25OC.get(key, g0)
        h0, c = "0", ("0", "0", "0", "0")
    if model == "friese" and key == (1, 3):
        h0, c = "-240120", ("46.4", "0", "0", "0")
    if D(g0) == D(-99):
        return None
    return gibbs(TR25, g0, h0, cubic(*c), t)


# ---------------------------------------------------------------- "friese"
# Solids: number: (form, ions, a|Tr, b|K0, c|dH, d|A, B)
SOLIDS = {
    3: (1, 3, "996.167", "-45592.2", "1.64244", "-76.4537"),
    4: (1, 3, "15.0848", "-870.435", "0", "0"),
    5: (1, 3, "109.202", "-12805.6", "-0.200569", "0"),
    6: (1, 3, "93.8083", "-11956.8", "-0.163049", "0"),
    7: (1, 6, "54.6948", "-11438.9", "0", "0"),
    8: (1, 2, "37.2355", "-4061.51", "-0.045788", "0"),
    9: (1, 2, "18.3084", "-3408.14", "0", "0"),
    10: (2, 3, "298.15", "1.093739", "6084", "1640.773", "-6.393"),
    11: (2, 6, "298.15", "0.15815", "-3119.48", "-508.688", "0"),
    12: (2, 3, "298.15", "1.96777", "-14961.6", "-222.996", "0"),
    13: (2, 2, "298.15", "12.226", "25690", "-101.2", "0"),
    14: (2, 7, "298.15", "84.33", "58850", "0", "0"),
    15: (2, 9, "298.15", "825.348", "84860", "0", "0"),
    17: (2, 2, "298.15", "17.497", "16821.6", "319.213", "-1.18749"),
    18: (2, 3, "298.15", "0.538394", "-2430", "-1301.11", "3.19915"),
    19: (2, 3, "298.15", "0.0595821", "79450", "-14.8929", "0"),
    20: (2, 6, "298.15", "0.185993", "-21385.8", "-351.37", "0"),
    21: (2, 3, "298.15", "0.753343", "-5757.47", "7.99323", "0"),
    22: (2, 3, "298.15", "4.1089", "-19137.3", "0", "0"),
    24: (2, 6, "298.15", "0.0215476", "47500.6", "4943.22", "-19.0232"),
    25: (2, 2, "298.15", "12.1261", "20350.4", "-973.103", "2.72068"),
    26: (2, 5, "298.15", "2.57114", "30036.8", "-780.026", "0"),
    27: (2, 2, "298.15", "38.4372", "4016.94", "-342.831", "0.704029"),
    28: (1, 2, "27.5098", "-2478.44", "-0.033934", "0"),
    29: (1, 2, "20.623", "-3320.2", "0", "0"),
    30: (2, 2, "298.15", "37.1127", "18301", "-2021.39", "6.69664"),
}
NH4NO3_K_LOW = ("256.2", "1.93357", "30410", "-101.2", "0")
NH4NO3_K_HIGH = ("305.38", "15.5719", "23260", "-101.2", "0")
# Gases: number: (ions, Tr, K0, dH, dCp coefficients of T^0, T^1, T^2)
GASES = {
    2: (2, "298.15", "2628563", "-72300", ("-577.8992", "1.508666", "3.10414e-5")),
    3: (2, "298.15", "2040000", "-74852", ("-543.315", "1.3", "0")),
    4: (0, "298.15", "1.066696e11", "-86251.4", ("34.347", "0", "0")),
    5: (3, "298.15", "1.463243e17", "-180383", ("-1877.57", "4.8685", "0")),
}


def van_t_hoff(tr, k0, dh, dcp, t):
    """ln K(T) from K, dH at tr and dCp: d ln K/dT = dH(T)/(R T^2)."""
    tr = D(tr)
    return D(k0).ln() + (D(dh) * (D(1) / tr - D(1) / t) + j_integral(dcp, tr, t)) / R


def ln_k_solid_friese(n, t):
    rec = SOLIDS[n]
    if rec[0] == 1:
        a, b, c, d = (D(x) for x in rec[2:])
        ln_ksp = a + b / t + c * t + d * t.sqrt()
    else:
        tr, k0, dh, a, b = rec[2:]
        if n == 13 and t < D("256.2"):
            tr, k0, dh, a, b = NH4NO3_K_LOW
        elif n == 13 and t > D("305.38"):
            tr, k0, dh, a, b = NH4NO3_K_HIGH
        ln_ksp = van_t_hoff(tr, k0, dh, [(0, a), (1, b)], t)
    return -(ln_ksp - rec[1] * LN_WATER)


def ln_k_gas_friese(n, t):
    nu, tr, k0, dh, c = GASES[n]
    ln_km = van_t_hoff(tr, k0, dh, [(0, c[0]), (1, c[1]), (2, c[2])], t)
    return -(ln_km - nu * LN_WATER)


def water_friese(t):
    """Gibbs energy of liquid water: three ranges joined at 273.15 and 231 K."""
    cp273 = [(0, "295.1612"), (1, "-1.540498"), (2, "0.0027023")]
    cp231 = [(0, "-2026733.8"), (1, "754.57483"), (-0.5, "66430774"), (-1, "-816477360"), (-1.5, "3567950900")]
    cp167 = list(enumerate(["38565.2", "-635.6299", "0.964911", "0.03646245", "-0.0002189861", "4.197441e-8",
                            "2.456321e-9", "-4.839049e-12"]))
    ranges = [(D("298.15"), cp273), (D("273.15"), cp231), (D("231"), cp167)]
    g, h = D(-237129), D(-285830)
    tr, cp = ranges[0]
    for lower, (next_tr, next_cp) in zip([D("273.15"), D("231")], ranges[1:]):
        if t >= lower:
            break
        g, h = gibbs(tr, g, h, cp, next_tr), h + h_increment(cp, tr, next_tr)
        tr, cp = next_tr, next_cp
    return gibbs(tr, g, h, cp, t)


def ice_friese(t):
    cp = list(enumerate(["-1.337802", "0.250984", "-0.00111185", "3.889942e-6", "-4.572352e-9"]))
    return gibbs(D("273.15"), "-241294.330406", "-293736.15", cp, t)


def tanh(x):
    e = (2 * x).exp()
    return (e - 1) / (e + 1)


def ln_vapour_pressure_friese(t):
    """ln of the vapour pressure of liquid water in atm (Murphy and Koop 2005)."""
    ln_pa = (D("54.842763") - D("6763.22") / t - D("4.21") * t.ln() + D("0.000367") * t
             + tanh(D("0.0415") * (t - D("218.8")))
             * (D("53.878") - D("1331.22") / t - D("9.44523") * t.ln() + D("0.014025") * t))
    return ln_pa - D(101325).ln()


# ---------------------------------------------------------------- reactions
H, NH4, NA, SO4, NO3, CL, BR, W = (1, 1), (1, 2), (1, 3), (2, 2), (2, 3), (2, 4), (2, 5), (3, 1)
# reaction: (product, product stoichiometry, [(reactant, stoichiometry)])
REACTIONS = {
    1: ((5, 1), 1, [(W, 1)]),
    2: ((5, 2), 1, [(H, 1), (NO3, 1)]),
    3: ((5, 3), 1, [(H, 1), (CL, 1)]),
    4: ((5, 4), 1, [(H, -1), (NH4, 1)]),
    6: ((4, 1), 1, [(W, 1)]),
    7: ((4, 3), 1, [(H, 2), (SO4, 1), (W, 1)]),
    8: ((4, 4), 1, [(H, 2), (SO4, 1), (W, 2)]),
    9: ((4, 5), 1, [(H, 2), (SO4, 1), (W, 3)]),
    10: ((4, 6), 1, [(H, 2), (SO4, 1), (W, 4)]),
    11: ((4, 7), 2, [(H, 4), (SO4, 2), (W, 13)]),
    12: ((4, 8), 1, [(H, 1), (NO3, 1), (W, 1)]),
    13: ((4, 9), 1, [(H, 1), (NO3, 1), (W, 3)]),
    14: ((4, 10), 1, [(NH4, 2), (SO4, 1)]),
    15: ((4, 11), 1, [(NH4, 3), (H, 1), (SO4, 2)]),
    16: ((4, 12), 1, [(NH4, 1), (H, 1), (SO4, 1)]),
    17: ((4, 13), 1, [(NH4, 1), (NO3, 1)]),
    18: ((4, 14), 1, [(NH4, 4), (NO3, 2), (SO4, 1)]),
    19: ((4, 15), 1, [(NH4, 5), (NO3, 3), (SO4, 1)]),
    20: ((4, 16), 1, [(NH4, 2), (H, 1), (NO3, 1), (SO4, 1)]),
    21: ((4, 17), 1, [(NH4, 1), (CL, 1)]),
    22: ((4, 18), 1, [(NA, 2), (SO4, 1)]),
    23: ((4, 19), 1, [(NA, 2), (SO4, 1), (W, 10)]),
    24: ((4, 20), 1, [(NA, 3), (H, 1), (SO4, 2)]),
    25: ((4, 21), 1, [(NA, 1), (H, 1), (SO4, 1), (W, 1)]),
    26: ((4, 22), 1, [(NA, 1), (H, 1), (SO4, 1)]),
    27: ((4, 23), 1, [(NA, 1), (H, 3), (SO4, 2), (W, 1)]),
    28: ((4, 24), 1, [(NA, 2), (NH4, 2), (SO4, 2), (W, 4)]),
    29: ((4, 25), 1, [(NA, 1), (NO3, 1)]),
    30: ((4, 26), 1, [(NA, 3), (NO3, 1), (SO4, 1), (W, 1)]),
    31: ((4, 27), 1, [(NA, 1), (CL, 1)]),
    32: ((5, 5), 1, [(H, 2), (SO4, 1)]),
    33: ((4, 28), 1, [(H, 1), (CL, 1), (W, 3)]),
    34: ((5, 6), 1, [(H, 1), (BR, 1)]),
    35: ((4, 29), 1, [(H, 1), (NO3, 1), (W, 2)]),
    38: ((4, 30), 1, [(NA, 1), (CL, 1), (W, 2)]),
}


def ln_k_friese(r, t):
    """ln K of reaction r under "friese", None where a species has no data."""
    product = REACTIONS[r][0]
    if product == (5, 1):
        return ln_vapour_pressure_friese(t)
    if product == (4, 1):
        return -(ice_friese(t) - water_friese(t)) / (R * t)
    if product[0] == 4:
        return ln_k_solid_friese(product[1], t) if product[1] in SOLIDS else None
    return ln_k_gas_friese(product[1], t) if product[1] in GASES else None


def gibbs_friese(key, t):
    if key == W:
        return water_friese(t)
    if key == (4, 1):
        return ice_friese(t)
    if key == BR:
        return None
    if key[0] in (1, 2):
        return gibbs_tables("friese", key, t)
    r = next(n for n, rx in REACTIONS.items() if rx[0] == key)
    ln_k = ln_k_friese(r, t)
    if ln_k is None:
        return None
    product, n_p, reactants = REACTIONS[r]
    return (-R * t * ln_k + sum(nu * gibbs_friese(k, t) for k, nu in reactants)) / n_p


def gibbs_model(model, key, t):
    return gibbs_friese(key, t) if model == "friese" else gibbs_tables(model, key, t)


def ln_k_from_gibbs(model, r, t):
    product, n_p, reactants = REACTIONS[r]
    g = [gibbs_model(model, k, t) for k, _ in reactants] + [gibbs_model(model, product, t)]
    if any(x is None for x in g):
        return None
    dg = n_p * g[-1] - sum(nu * gk for (_, nu), gk in zip(reactants, g))
    return -dg / (R * t)


# ---------------------------------------------------------------- output
def literal(x):
    if x is None:
        return "kNoData"
    if x == 0:
        return "0.0Q"
    s = format(+x.quantize(D(10) ** (x.adjusted() - 35)), "E")
    mantissa, exponent = s.split("E")
    return f"{mantissa}e{int(exponent)}Q"


def main():
    cases = [("trop", t) for t in ("298.15", "200.0", "250.0", "280.0", "310.0")]
    cases += [("25oC", "298.15")]
    cases += [("friese", t) for t in ("298.15", "200.0", "250.0", "280.0", "310.0")]
    species = sorted({k for rx in REACTIONS.values() for k in [rx[0]] + [s for s, _ in rx[2]]})

    print("// ln K (mole-fraction basis): model, T, reaction, ln K")
    for model, ts in cases:
        t = D(ts)
        for r in REACTIONS:
            ln_k = ln_k_from_gibbs(model, r, t)
            if model == "friese":
                direct = ln_k_friese(r, t)
                assert (ln_k is None) == (direct is None)
                assert ln_k is None or abs(ln_k - direct) < D("1e-40"), (r, ts)
            print(f'{{"{model}", {ts}Q, {r}, {literal(ln_k)}}},')
    print("// Gibbs energy of formation (J/mol): model, T, type, number, G")
    for model, ts in cases:
        t = D(ts)
        for key in species:
            print(f'{{"{model}", {ts}Q, {key[0]}, {key[1]}, {literal(gibbs_model(model, key, t))}}},')


if __name__ == "__main__":
    main()
