#!/usr/bin/env python3
# The literal values of proof_test.cpp, at 40 digits, with mpmath. The
# numbers of a formula are the doubles the program reads (mpf of a Python
# float is that double exactly); pi and e are exact. Run by hand when a row
# changes; the tests do not need mpmath.
from mpmath import mp, mpf, sqrt, exp, log, sin, cos, tan, cot, asin, acos, atan, acot
from mpmath import sinh, cosh, tanh, pi, e, diff, findroot, cbrt

mp.dps = 60


def show(name, value):
    print(f"{name}: {mp.nstr(value, 40, strip_zeros=False)}")


D = lambda v: mpf(v)  # a double of the formula

points = [
    ("sqrt(x)", 2, lambda x: sqrt(x)),
    ("exp(x)", 0.75, lambda x: exp(x)),
    ("ln(x)", 3, lambda x: log(x)),
    ("lg(x)", 7, lambda x: log(x, 10)),
    ("sin(x)", 2, lambda x: sin(x)),
    ("cos(x)", 2, lambda x: cos(x)),
    ("tg(x)", 1.25, lambda x: tan(x)),
    ("ctg(x)", 0.5, lambda x: cot(x)),
    ("arcsin(x)", 0.75, lambda x: asin(x)),
    ("arccos(x)", -0.25, lambda x: acos(x)),
    ("arctg(x)", 3, lambda x: atan(x)),
    ("arcctg(x)", -2, lambda x: pi / 2 - atan(x)),
    ("sh(x)", 1.5, lambda x: sinh(x)),
    ("ch(x)", -1.5, lambda x: cosh(x)),
    ("th(x)", 0.5, lambda x: tanh(x)),
    ("abs(x)", -2.5, lambda x: abs(x)),
    ("x^x", 1.5, lambda x: x ** x),
    ("(x+1)/(x-3)", 2, lambda x: (x + 1) / (x - 3)),
    ("2^x", 0.5, lambda x: 2 ** x),
    ("(-x)^3 - 2*x", 1.25, lambda x: (-x) ** 3 - 2 * x),
    ("pi*x + e", 1, lambda x: pi * x + e),
    ("x^(1/3)", 8, lambda x: cbrt(x)),
    ("sqrt(1 + sin(x)^2) * exp(-x/3)", 0.7, lambda x: sqrt(1 + sin(x) ** 2) * exp(-x / 3)),
    ("1.1*x - 0.1", 0.3, lambda x: D(1.1) * x - D(0.1)),
]
for text, x, f in points:
    x = mpf(x)
    show(f"{text} at {x} value", f(x))
    show(f"{text} at {x} slope", diff(f, x))

lam = D(0.05)
psi = lambda x: (1 - lam) * x + lam * (10 - 24 / x)
show("relaxation 0.05 of 10 - 24/x at 5.5 value", psi(mpf(5.5)))
show("relaxation 0.05 of 10 - 24/x at 5.5 slope", diff(psi, mpf(5.5)))
def steffensen(x):
    y = cos(x)
    z = cos(y)
    return x - (y - x) ** 2 / (z - 2 * y + x)
show("steffensen cos at 0.5 value", steffensen(mpf(0.5)))
show("steffensen cos at 0.5 slope", diff(steffensen, mpf(0.5)))

# The analysis table: q = max |g'| on [a, b], and the root.
show("q 10 - 24/x [5, 7]", mpf(24) / 25)
show("q cos [0, 1]", sin(1))
show("q exp(-x) [0.2, 1]", exp(-D(0.2)))
show("q (x+2)^(1/3) [1, 2]", mpf(1) / 3 * mpf(3) ** (-mpf(2) / 3))
show("q sqrt(x+2) [0, 3]", 1 / (2 * sqrt(2)))
show("q th spike [0, 1]", D(0.1) * D(1e6))
show("q relaxation 0.05 [5, 7]", 1 - lam + lam * mpf(24) / 25)
c, h = D(0.6), D(1e6)
show("q gaussian spike [0, 1]", c * h * 2 / sqrt(2 * h) * exp(-mpf(1) / 2))
show("root cos", findroot(lambda x: cos(x) - x, 0.74))
show("root exp(-x)", findroot(lambda x: exp(-x) - x, 0.57))
show("root (x+2)^(1/3)", findroot(lambda x: x ** 3 - x - 2, 1.52))
spike = lambda x: D(0.5) + D(0.1) * tanh(h * (x - D(0.50025)))
show("root th spike near 0.6", findroot(lambda x: spike(x) - x, 0.6))
show("root sqrt 2", sqrt(2))
