# The yardstick of the companion's picture: the same two panels drawn with
# matplotlib and saved as a 1200x640 PNG, for the run x <- 10 - 24/x from 5
# on [0, 10] until the step is at most 0.01. The iterates are computed here
# in plain Python floats: this is a reference cost, not the exact report.
#
#   python3 bench/matplotlib_plot.py FILE.png
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402

if len(sys.argv) != 2:
    sys.exit("usage: matplotlib_plot.py FILE.png")
target = sys.argv[1]

start, end, tolerance, x0 = 0.0, 10.0, 0.01, 5.0
steps = []  # (x0, x1, deviation)
x = x0
while True:
    x1 = 10 - 24 / x
    deviation = abs(x1 - x)
    steps.append((x, x1, deviation))
    if x1 < start or x1 > end or deviation <= tolerance:
        break
    x = x1

# The view: the interval with a margin of 5% on each side, in both axes.
margin = (end - start) * 0.05
low, high = start - margin, end + margin


def phi_branch(a, b, samples=600):
    xs = [a + (b - a) * i / (samples - 1) for i in range(samples)]
    xs = [v for v in xs if v != 0]
    return xs, [10 - 24 / v for v in xs]


figure, (cobweb, convergence) = plt.subplots(1, 2, figsize=(12, 6.4), dpi=100)

cobweb.set_title("Итерации x ← φ(x) = 10 − 24/x", fontweight="bold")
cobweb.axvspan(start, end, color="#fdf0dc", label="интервал [a, b]")
cobweb.plot([low, high], [low, high], "--", color="grey", linewidth=1, label="y = x")
# 10 - 24/x has its pole at 0: one branch on each side of it.
for a, b, label in ((low, -1e-9, None), (1e-9, high, "y = φ(x)")):
    if a < b:
        xs, ys = phi_branch(a, b)
        cobweb.plot(xs, ys, color="#0072b2", linewidth=2.5, label=label)
path_x, path_y = [steps[0][0]], [steps[0][0]]
for before, after, _ in steps:
    path_x += [before, after]
    path_y += [after, after]
cobweb.plot(path_x, path_y, color="#d62728", linewidth=2, label="путь x0 → x1 → …")
cobweb.plot([4, 6], [4, 6], "D", markerfacecolor="white", markeredgecolor="black",
            label="неподвижные точки 4 и 6")
cobweb.plot([x0], [x0], "s", color="#2ca02c", markeredgecolor="black", label="начало x0")
cobweb.set_xlim(low, high)
cobweb.set_ylim(low, high)
cobweb.set_xlabel("x")
cobweb.set_ylabel("y")
cobweb.grid(True, linestyle=":")
cobweb.legend(loc="lower right")

convergence.set_title("Погрешность шага (логарифмическая шкала)", fontweight="bold")
numbers = list(range(1, len(steps) + 1))
deviations = [deviation for _, _, deviation in steps]
convergence.plot(numbers, deviations, "-o", color="#9467bd", linewidth=2, markersize=4,
                 label="погрешность")
convergence.set_yscale("log")
convergence.set_xlabel("шаг")
convergence.set_ylabel("погрешность")
convergence.grid(True, linestyle=":")
convergence.legend(loc="upper right")

# The caption: how fast the last steps shrink, against |φ'(x)| at the end.
if len(deviations) >= 2 and deviations[-2] != 0:
    last = steps[-1][1]
    figure.text(0.01, 0.01, f"Отношение двух последних погрешностей: "
                f"{deviations[-1] / deviations[-2]:.7g}. |φ′(x)| = 24/x² при x={last:.7g}: "
                f"{24 / last ** 2:.7g}.", fontsize=10)
figure.savefig(target, format="png", dpi=100)
