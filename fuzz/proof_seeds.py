#!/usr/bin/env python3
"""Writes the proof fuzzer's seed corpus, fuzz/corpus/proof/, in the input
layout proof_fuzzer.cpp describes: textbook equations on their intervals,
by the simple iteration and by relaxation."""

import pathlib
import struct

# The tables of proof_fuzzer.cpp, as far as the seeds use them.
LAMBDAS = [1, 0.5, 0.25, 0.1, -0.5, 2, 1.5, 0.9, -1]
ENDS = [0, 1, -1, 0.2, 0.5, 2, 3, 5, 6, 7, 10, -1.5, 1.6]
FRACTIONS = [0, 1, 0.5, 0.25, 0.75, 0.1, 0.9, 1 / 3, 0.8]
TOLERANCES = [0.01, 1e-3, 1e-6, 1e-9, 1e-12, 1e-15, 0, 0.1]


def field(value, table):
    """A table value's tag where the table has it, else the raw double."""
    if value in table:
        return bytes([table.index(value)]) + bytes(8)
    return bytes([0xC0]) + struct.pack("<d", value)


def seed(formula, a, b, x0, tolerance, lam=None):
    """x0 is a fraction of [a, b] from the table, or a raw double."""
    method = bytes([0 if lam is None else 1])
    return (method + field(1 if lam is None else lam, LAMBDAS) + field(a, ENDS) + field(b, ENDS) +
            field(x0, FRACTIONS) + bytes([TOLERANCES.index(tolerance)]) + formula.encode())


SEEDS = {
    "worked-example": seed("10 - 24/x", 5, 7, 0, 0.01),
    "pole-at-the-end": seed("10 - 24/x", 0, 10, 0.5, 0.01),
    "relaxed-repelling-root": seed("10 - 24/x", 3.5, 4.5, 0.1, 1e-6, lam=-1),
    "cosine": seed("cos(x)", 0, 1, 0.5, 1e-6),
    "relaxed-cosine": seed("cos(x)", 0, 1, 0.5, 1e-9, lam=0.5),
    "exponential": seed("exp(-x)", 0.2, 1, 0.5, 1e-6),
    "square-root": seed("sqrt(x+2)", 0, 3, 0, 1e-9),
    "sine-reaches-one": seed("sin(x)", -1.5, 1.6, 0.8, 1e-3),
    "spike-of-the-slope": seed("0.5 + 0.1*th(1e6*(x-0.50025))", 0, 1, 0.8, 1e-6),
    "spike-of-the-value": seed("0.5 + 0.6*exp(-1e6*(x-0.3)^2)", 0, 1, 0.5, 1e-6),
    "linear": seed("0.5*x+3", 0, 1, 0, 0.01),
    "square-root-from-zero": seed("sqrt(x)", 0, 2, 0, 1e-9),
    "raw-start": seed("(x+2)^(1/3)", 1, 2, 1.25, 1e-9),
    # The other functions of the language, for the fuzzer to take apart.
    "logarithm": seed("ln(x) + 2", 2, 5, 0.5, 1e-9),
    "arcsine-slope-at-the-ends": seed("arcsin(x)/2", -1, 1, 0.75, 1e-6),
    "arccotangent": seed("arcctg(x)", 0, 2, 0.5, 1e-9),
    "tangent-pole": seed("tg(x) - 1", 1, 2, 0.25, 1e-6),
    "absolute-value": seed("abs(x - 1)/2 + lg(x + 2)", -1, 2, 0.25, 1e-9),
    "hyperbolic": seed("1/ch(x) + sh(x)/10", 0, 1, 0.5, 1e-12, lam=0.9),
    # ch is past every range at most of [0, 2^563], where Arb's ch is not a
    # number; the program's long double underflows to 0 in exp(-11500).
    "past-every-range": seed("1/ch(x) + th(x)/5", 0, 2.0**563, 0.5, 1e-6, lam=0.9),
    "underflow": seed("0.3 + 0.2*(1 - exp(-11500)*exp(5000)*exp(6500))", 0.25, 0.4, 0.5, 1e-6),
    # The same underflow hides a root past the double range.
    "root-past-the-range": seed("2*(1 - exp(-13000)*exp(10000)*exp(6500))", 2, 100, 0, 1e-6),
    "constants": seed("pi/4*e^(-x) + ctg(x + 1)/10 + arccos(x/2)/10 + arctg(x)/10", 0, 1, 0.5, 1e-6),
}

corpus = pathlib.Path(__file__).resolve().parent / "corpus" / "proof"
corpus.mkdir(parents=True, exist_ok=True)
for name, data in SEEDS.items():
    (corpus / name).write_bytes(data)
