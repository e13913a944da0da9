#!/usr/bin/env python3
"""Rates of the small mechanism of small_mechanism.h, worked out afresh from the rate laws.

Prints the values that the tests expect; after a change of the mechanism, paste them there.
"""
import math
import struct

RU = 8.31451e7      # erg/(mol K)
PA = 1013250.0      # dyn/cm2
SMALL = 1.0000000000000324e-300


def F(x):
    """x rounded to single precision."""
    return struct.unpack("f", struct.pack("f", x))[0]


# Species: name, molar mass, a1, a6, a7 of one fit that holds at every temperature here.
species = [
    ("H2", 2.016, 3.3, -1000.0, -3.2), ("O2", 31.998, 3.6, -1200.0, 3.7),
    ("H", 1.008, 2.5, 25470.0, -0.45), ("O", 15.999, 2.6, 29200.0, 4.9),
    ("OH", 17.007, 3.2, 3600.0, 4.2), ("H2O", 18.015, 4.0, -30000.0, 0.9),
    ("HO2", 33.006, 4.1, 300.0, 3.8), ("H2O2", 34.014, 4.6, -17700.0, 3.4),
    ("N2", 28.014, 3.5, -1000.0, 3.0), ("E", 5.486e-4, 2.5, -745.0, -11.7),
]
H2, O2, H, O, OH, H2O, HO2, H2O2, N2, E = range(1, 11)
KK = len(species)

T1, Te = 1500.0, 20000.0
P = 2 * PA
X = [0.2, 0.1, 0.03, 0.02, 0.04, 0.15, 0.01, 0.005, 0.444, 0.001]
C = [P * x / (RU * T1) for x in X]


def smh(k, T):
    _, _, a1, a6, a7 = species[k - 1]
    return a1 * (math.log(T) - 1) + a7 - a6 / T


# Reactions: reactants and products as (species, coefficient), A, b, E/R, reversible, extras.
R = [
    dict(r=[(H2, 1), (O, 1)], p=[(H, 1), (OH, 1)], k=(5.0e4, 2.67, 3165.0)),
    dict(r=[(H, 2)], p=[(H2, 1)], k=(1.0e18, -1.0, 0.0), tb=[(H2O, 12.0), (N2, 0.5)]),
    dict(r=[(H, 1), (O2, 1)], p=[(HO2, 1)], k=(4.65e12, 0.44, 0.0),
         fo=(1, 0, [6.4e20, -1.72, 262.0])),
    dict(r=[(OH, 2)], p=[(H2O2, 1)], k=(7.4e13, -0.37, 0.0),
         fo=(3, 0, [2.3e18, -0.9, -855.0, 0.7346, 94.0, 1756.0]), tb=[(H2O, 6.0)]),
    dict(r=[(H, 1), (OH, 1)], p=[(H2O, 1)], k=(2.5e13, 0.23, -57.0),
         fo=(4, N2, [4.0e22, -2.0, 0.0, 0.58, 210.0, 1200.0, 4000.0])),
    dict(r=[(H, 1), (HO2, 1)], p=[(H2O2, 1)], k=(1.2e13, 0.0, 100.0),
         fo=(2, 0, [3.0e20, -1.5, 50.0, 0.5, 300.0, 900.0, 1.2, 0.1])),
    dict(r=[(O, 1), (OH, 1)], p=[(O2, 1), (H, 1)], k=(2.0e13, 0.0, 0.0), rev=(3.5e14, -0.4, 8500.0),
         factor=0.5),
    dict(r=[(O2, 1), (N2, 1)], p=[(O, 2), (N2, 1)], k=(1.0e19, -1.0, 59400.0),
         lt=(-150.0, 2400.0), rlt=(30.0, -400.0)),
    dict(r=[(E, 1), (O2, 1)], p=[(E, 1), (O, 2)], k=(3.0e15, -0.5, 70000.0), eim=2, exc=12.5),
    dict(r=[(E, 1), (H2, 1)], p=[(E, 1), (H, 2)], k=(1.0e13, 0.3, 5000.0), rev_=False,
         logfit=[0.4, -0.3, 0.05]),
    dict(r=[(H2O2, 1)], p=[(OH, 2)], k=(3.0e14, 0.2, 0.0), rev_=False, itf=[-8000.0, 3.0e6]),
    dict(r=[(H2, 1), (O2, 0.5)], p=[(H2O, 1)], k=(1.0e10, 0.5, 12000.0), rev_=False, real=True),
    dict(r=[(H2, 1), (O2, 1)], p=[(OH, 2)], k=(1.7e13, 0.0, 24000.0),
         orders=[(-H2, 1.5), (-O2, 0.5), (OH, 1.7)]),
    dict(r=[(H, 1), (OH, 1)], p=[(H2O, 1)], k=(1.0e8, 0.0, 0.0), rev_=False, wl=309.0),
]
II = len(R)


def arr(k, T):
    A, b, Er = k
    return A * math.exp(b * math.log(T) - Er / T)


def slots(rx):
    s = [(k, -n) for k, n in rx["r"]] + [(0, 0)] * (3 - len(rx["r"]))
    s += [(k, n) for k, n in rx["p"]] + [(0, 0)] * (3 - len(rx["p"]))
    return s


c0 = PA / (RU * T1)
kf, kr, Kc = [0.0] * II, [0.0] * II, [0.0] * II
for i, rx in enumerate(R):
    T = Te if "logfit" in rx else (T1 if "eim" not in rx else [T1, Te][rx["eim"] - 1])
    kf[i] = arr(rx["k"], T)
    if "lt" in rx:
        B, Cc = rx["lt"]
        kf[i] *= math.exp(B / T1 ** F(1 / 3) + Cc / T1 ** F(2 / 3))
    if "logfit" in rx:
        x = math.log(Te / 11600.0)
        kf[i] *= math.exp(sum(c * x ** j for j, c in enumerate(rx["logfit"])))
    if "itf" in rx:
        kf[i] = rx["k"][0] * T1 ** rx["k"][1] * math.exp(sum(c / T1 ** (j + 1) for j, c in enumerate(rx["itf"])))
    S = sum(n * smh(k, T1) for k, n in slots(rx) if k)
    dn = sum(n for _, n in slots(rx))
    K = math.exp(min(S, 690.7755278982137)) * c0 ** dn
    if "eim" in rx:
        Tk = [T1, Te][rx["eim"] - 1]
        K *= (PA / (RU * Tk) / c0) ** dn
    Kc[i] = K
    if rx.get("rev_", True):
        kr[i] = kf[i] / max(K, SMALL)
    if "rev" in rx:
        kr[i] = arr(rx["rev"], T1)
        Kc[i] = kf[i] / kr[i]
    if "rlt" in rx:
        B, Cc = rx["rlt"]
        kr[i] *= math.exp(B / T1 ** F(1 / 3) + Cc / T1 ** F(2 / 3))
        Kc[i] = kf[i] / kr[i]
    if "logfit" in rx or "itf" in rx:
        kr[i] = 0.0

# Concentration step.
kfT, krT = kf[:], kr[:]
CTOT = sum(C)
CTB = [1.0] * II
for i, rx in enumerate(R):
    if "tb" in rx or ("fo" in rx and rx["fo"][1] == 0):
        CTB[i] = CTOT + sum((e - 1) * C[k - 1] for k, e in rx.get("tb", []))
for i, rx in enumerate(R):
    if "fo" not in rx:
        continue
    form, col, p = rx["fo"]
    k0 = arr(p[:3], T1)
    M = CTB[i] if col == 0 else C[col - 1]
    if col == 0:
        CTB[i] = 1.0
    Pr = k0 * M / kf[i]
    G = Pr / (1 + Pr)
    L = math.log10(max(Pr, SMALL))
    if form == 2:
        a, b, c, d, e = p[3:8]
        G *= d * (a * math.exp(-b / T1) + math.exp(-T1 / c)) ** (1 / (1 + L * L)) * T1 ** e
    elif form in (3, 4):
        al, T3, T1s = p[3:6]
        Fc = (1 - al) * math.exp(-T1 / T3) + al * math.exp(-T1 / T1s)
        if form == 4:
            Fc += math.exp(-p[6] / T1)
        Lc = math.log10(Fc)
        N = 0.75 - F(1.27) * Lc
        cc = L - (F(0.4) + F(0.67) * Lc)
        G *= 10 ** (Lc / (1 + (cc / (N - F(0.14) * cc)) ** 2))
    kf[i] *= G
    kr[i] *= G
kfc = [kf[i] * CTB[i] * R[i].get("factor", 1.0) for i in range(II)]
krc = [kr[i] * CTB[i] * R[i].get("factor", 1.0) for i in range(II)]
qf, qr = [0.0] * II, [0.0] * II
for i, rx in enumerate(R):
    if "orders" in rx:
        qf[i], qr[i] = kfc[i], krc[i]
        for k, o in rx["orders"]:
            if k < 0:
                qf[i] *= C[-k - 1] ** o
            else:
                qr[i] *= C[k - 1] ** o
        continue
    qf[i] = kfc[i] * math.prod(C[k - 1] ** n for k, n in rx["r"])
    qr[i] = krc[i] * math.prod(C[k - 1] ** n for k, n in rx["p"])
wdot = [0.0] * KK
for i, rx in enumerate(R):
    for k, n in slots(rx):
        if k:
            wdot[k - 1] += n * (qf[i] - qr[i])


def show(name, values):
    print(f"const std::vector<double> {name}{{")
    print(",\n".join("    " + ", ".join(f"{v:.16e}" for v in values[j:j + 3]) for j in range(0, len(values), 3)) + "};")


for name, values in [("kfT", kfT), ("krT", krT), ("Kc", Kc), ("CTB", CTB), ("kf", kfc), ("kr", krc),
                     ("qf", qf), ("qr", qr), ("wdot", wdot)]:
    show(name, values)
