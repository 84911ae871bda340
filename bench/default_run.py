# The companion's default run as a plain Python loop, the yardstick its
# start-up is measured against: x <- 10 - 24/x from 5 on [0, 10] until the
# step is at most 0.01, printing the same report lines and result.
def general(value):
    return format(value, ".7g")


x0, start, end, tolerance = 5.0, 0.0, 10.0, 0.01
number = 0
while True:
    number += 1
    x1 = 10 - 24 / x0
    deviation = abs(x1 - x0)
    print(f"Итерация {number} x0={general(x0)}; x1={general(x1)}; погрешность {general(deviation)}")
    if x1 < start or x1 > end:
        print("На заданном интервале корня нет")
        break
    if deviation <= tolerance:
        print(f"x={general(x1)}")
        break
    x0 = x1
