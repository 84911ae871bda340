#!/usr/bin/python3
"""The companion's --table read back as a user's spreadsheet would read it.

companion_tables.py ROOTFINDER_CLI

For a table of runs, the .xlsx read by openpyxl holds the doubles that --csv
prints (exactly, or within half a unit of the 16th significant digit, as the
workbook's first line says of the library it was written with), its second
sheet the run's inputs and ending; the CSV files of either locale convention
hold every digit of the same doubles. A failed write ends with status 1 and
the system's reason, and the old file stays as it was.
"""

import csv
import decimal
import io
import math
import os
import resource
import shutil
import signal
import subprocess
import sys
import tempfile
import unittest

import openpyxl

CLI = sys.argv.pop(1)
SHEET = "Итерации"
INPUTS = "Исходные данные"

# (name, arguments before the four numbers, the four numbers, exit status)
RUNS = [
    ("worked example", [], ["0", "10", "0.01", "5"], 0),
    ("relaxation", ["--phi", "cos(x)", "--relax", "0.5"], ["0", "1", "1e-9", "1"], 0),
    ("failed run", ["--phi", "sqrt(x - 5)"], ["0", "10", "0.01", "6"], 1),
    ("capped run", ["--max-steps", "5"], ["0", "10", "0.01", "5"], 1),
]


def run(arguments, env=None, preexec=None):
    environment = {"LC_ALL": "C.UTF-8", "PATH": os.environ.get("PATH", "/usr/bin:/bin")}
    environment.update(env or {})
    program = [os.fsencode(CLI)] if arguments and isinstance(arguments[0], bytes) else [CLI]
    return subprocess.run(program + arguments, capture_output=True, env=environment,
                          preexec_fn=preexec, check=False)


def csv_rows(text, delimiter, decimal_mark):
    """The rows of a CSV text, numbers as floats, empty fields as None."""
    reader = csv.reader(io.StringIO(text, newline=""), delimiter=delimiter)
    rows = list(reader)
    parsed = []
    for row in rows[1:]:
        parsed.append([float(field.replace(decimal_mark, ".")) if field else None for field in row])
    return rows[0], parsed


def within_sixteen_digits(read, exact):
    """Whether read is the double nearest exact's 16 significant digits."""
    if exact == 0:
        return read == 0
    rounded = decimal.Context(prec=16).create_decimal(decimal.Decimal(exact))
    return read == float(rounded)


def ulps(a, b):
    return abs(a - b) / math.ulp(b) if a != b else 0


class CompanionTables(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="rootfinder-tables-")

    def tearDown(self):
        shutil.rmtree(self.dir)

    def path(self, name):
        return os.path.join(self.dir, name)

    def listing(self):
        return sorted(os.listdir(self.dir))

    def test_the_workbook_holds_the_runs_doubles(self):
        mismatches = 0
        for name, options, numbers, status in RUNS:
            with self.subTest(name):
                plain = run(["--csv"] + options + numbers)
                self.assertEqual(plain.returncode, status, plain.stderr)
                _, steps = csv_rows(plain.stdout.decode(), ",", ".")
                self.assertTrue(steps, name)
                tabled = run(options + ["--table", self.path("run.xlsx")] + numbers)
                report = run(options + numbers)
                self.assertEqual(tabled.returncode, status, tabled.stderr)
                self.assertEqual(tabled.stdout, report.stdout)
                self.assertEqual(tabled.stderr, report.stderr)
                full = run(options + ["--table", self.path("run.csv")] + numbers)
                self.assertEqual(full.returncode, status, full.stderr)
                with open(self.path("run.csv"), encoding="utf-8") as file:
                    text = file.read()
                titles, every = csv_rows(text.lstrip("\ufeff"), ",", ".")

                book = openpyxl.load_workbook(self.path("run.xlsx"))
                self.assertEqual(book.sheetnames, [SHEET, INPUTS])
                cells = list(book[SHEET].iter_rows(values_only=True))
                note = cells[0][0]
                exact = "все их цифры" in note
                self.assertTrue(exact or "16 значащих цифр" in note, note)
                self.assertEqual(list(cells[1][: len(titles)]), titles)
                rows = cells[2:]
                self.assertEqual(len(rows), len(steps))
                self.assertEqual(len(every), len(steps))
                for row, step, full_row in zip(rows, steps, every):
                    self.assertIsInstance(row[0], int)
                    # The columns --csv prints, then those of the table only.
                    self.assertEqual(full_row[:4], step)
                    for read, want in zip(row, full_row):
                        if want is None:
                            self.assertIsNone(read)
                        elif exact:
                            self.assertEqual(read, want, f"{name}: {read!r} != {want!r}")
                        else:
                            self.assertTrue(within_sixteen_digits(read, want),
                                            f"{name}: {read!r} is not {want!r} to 16 digits")
                            self.assertLessEqual(ulps(read, want), 4)
                            mismatches += read != want
                number_format = book[SHEET].cell(row=3, column=2).number_format
                self.assertEqual(number_format, "0.0000000E+00")
                self.check_inputs(book[INPUTS], numbers, len(steps), report)
        if not exact:
            # A note of 16 digits where the file reads back exactly would
            # understate what the file holds.
            self.assertGreater(mismatches, 0)
        self.assertEqual(self.listing(), ["run.csv", "run.xlsx"])

    def check_inputs(self, sheet, numbers, step_count, report):
        values = {row[0]: row[1] for row in sheet.iter_rows(values_only=True) if row[0]}
        for label, text in zip(["a", "b", "ε", "x0"], numbers):
            self.assertEqual(values[label], float(text), label)
        self.assertEqual(values["Число шагов"], step_count)
        self.assertIn(values["Метод"], ["простая итерация", "с релаксацией x ← (1 − λ)x + λφ(x)"])
        if report.returncode == 0:
            self.assertEqual(values["Результат"], report.stdout.decode().splitlines()[-1])
            self.assertNotIn("Ошибка", values)
        else:
            self.assertEqual(values["Ошибка"], report.stderr.decode().strip())
            self.assertNotIn("Результат", values)

    def test_the_own_equations_analysis_is_on_the_second_sheet(self):
        arguments = ["--phi", "cos(x)", "--relax", "0.5"]
        numbers = ["0", "1", "1e-9", "1"]
        tabled = run(arguments + ["--table", self.path("cos.xlsx")] + numbers)
        self.assertEqual(tabled.returncode, 0, tabled.stderr)
        analysed = run(arguments + ["--analyse"] + numbers).stdout.decode().splitlines()
        plain = run(arguments + numbers).stdout.decode().splitlines()
        analysis = analysed[len(plain):]
        self.assertTrue(analysis)
        sheet = openpyxl.load_workbook(self.path("cos.xlsx"))[INPUTS]
        lines = [row[0] for row in sheet.iter_rows(values_only=True)]
        at = lines.index("Анализ сходимости")
        self.assertEqual(lines[at + 1:], analysis)
        values = {row[0]: row[1] for row in sheet.iter_rows(values_only=True) if row[0]}
        self.assertEqual(values["Уравнение"], "x = cos(x)")
        self.assertEqual(values["Метод"], "с релаксацией x ← (1 − λ)x + λφ(x)")
        self.assertEqual(values["λ"], 0.5)
        self.assertEqual(values["Предел числа шагов"], 10000)
        # The bound column, where Q+ < 1 is proven.
        titles = next(openpyxl.load_workbook(self.path("cos.xlsx"))[SHEET].iter_rows(
            min_row=2, max_row=2, values_only=True))
        self.assertEqual(titles[-1], "q/(1 − q)·|Δₙ|")

    def test_a_comma_locale_csv_has_semicolons_and_the_same_doubles(self):
        for name, options, numbers, status in RUNS:
            with self.subTest(name):
                dot = run(options + ["--table", self.path("dot.csv")] + numbers)
                comma_options = [o.replace(".", ",") if o[0].isdigit() else o for o in options]
                comma_numbers = [n.replace(".", ",") for n in numbers]
                comma = run(comma_options + ["--table", self.path("comma.CSV")] + comma_numbers,
                            env={"LC_ALL": "ru_RU.UTF-8"})
                self.assertEqual((dot.returncode, comma.returncode), (status, status))
                with open(self.path("dot.csv"), "rb") as file:
                    dot_bytes = file.read()
                with open(self.path("comma.CSV"), "rb") as file:
                    comma_bytes = file.read()
                for raw in (dot_bytes, comma_bytes):
                    self.assertTrue(raw.startswith(b"\xef\xbb\xbf"))
                    self.assertEqual(raw.count(b"\n"), raw.count(b"\r\n"))
                dot_titles, dot_rows = csv_rows(dot_bytes.decode("utf-8-sig"), ",", ".")
                comma_titles, comma_rows = csv_rows(comma_bytes.decode("utf-8-sig"), ";", ",")
                self.assertEqual(comma_titles, dot_titles)
                self.assertEqual(comma_rows, dot_rows)
                self.assertNotIn(b".", comma_bytes.split(b"\r\n", 1)[1])

    def test_another_extension_is_a_usage_error(self):
        for name in ["run.txt", "xlsx", ".csv", "run.xlsx.bak", "run"]:
            with self.subTest(name):
                result = run(["--table", self.path(name), "0", "10", "0.01", "5"])
                self.assertEqual(result.returncode, 2)
                self.assertTrue(result.stderr.decode().startswith("Usage: "))
                self.assertEqual(result.stdout, b"")
        for others in (["--csv"], ["--plot", self.path("run.png")]):
            result = run(others + ["--table", self.path("run.xlsx"), "0", "10", "0.01", "5"])
            self.assertEqual(result.returncode, 2, others)
        self.assertEqual(self.listing(), [])

    def test_a_name_is_the_bytes_it_is(self):
        # Not UTF-8: that very file is written, whatever the locale, and the
        # file of its UTF-8 reading (with U+FFFD) is left alone.
        other = os.path.join(os.fsencode(self.dir), "f_\ufffd.xlsx".encode())
        with open(other, "wb") as file:
            file.write(b"the user's own file")
        for locale in ["C.UTF-8", "C"]:
            with self.subTest(locale):
                name = os.path.join(os.fsencode(self.dir), b"f_\xfe.xlsx")
                result = run([b"--table", name, b"0", b"10", b"0.01", b"5"],
                             env={"LC_ALL": locale})
                self.assertEqual(result.returncode, 0, result.stderr)
                with open(name, "rb") as file:
                    self.assertEqual(openpyxl.load_workbook(file)[INPUTS]["B9"].value, 12)
                with open(other, "rb") as file:
                    self.assertEqual(file.read(), b"the user's own file")
                os.remove(name)

    def test_a_failed_write_says_why_and_keeps_the_old_file(self):
        report = run(["0", "10", "0.01", "5"])
        blocker = self.path("not-a-directory")
        with open(blocker, "w", encoding="utf-8") as file:
            file.write("x")
        for target, reason in [(self.path("missing/run.xlsx"), os.strerror(2)),
                               (blocker + "/run.csv", os.strerror(20)),
                               (self.path("missing/run.csv"), os.strerror(2))]:
            with self.subTest(target):
                result = run(["--table", target, "0", "10", "0.01", "5"])
                self.assertEqual(result.returncode, 1)
                self.assertEqual(result.stdout, report.stdout)
                self.assertEqual(result.stderr.decode(),
                                 f"rootfinder-cli: cannot write {target}: {reason}\n")
        self.assertEqual(self.listing(), ["not-a-directory"])

    def test_a_full_disk_keeps_the_old_file(self):
        # A limit on the size of files fails the write part-way with EFBIG,
        # as a full disk fails it with ENOSPC.
        def limit():
            signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
            resource.setrlimit(resource.RLIMIT_FSIZE, (4096, resource.RLIM_INFINITY))
        for name in ["old.xlsx", "old.csv"]:
            with self.subTest(name):
                old = b"o" * 3000
                with open(self.path(name), "wb") as file:
                    file.write(old)
                result = run(["--table", self.path(name), "0", "10", "1e-15", "5"],
                             preexec=limit)
                self.assertEqual(result.returncode, 1)
                self.assertTrue(result.stderr.decode().endswith(
                    f"rootfinder-cli: cannot write {self.path(name)}: {os.strerror(27)}\n"),
                    result.stderr)
                with open(self.path(name), "rb") as file:
                    self.assertEqual(file.read(), old)
        self.assertEqual(self.listing(), ["old.csv", "old.xlsx"])

    def test_a_directory_not_writable_keeps_the_old_file(self):
        # Root writes anywhere: the companion then runs as nobody.
        drop = None
        if os.geteuid() == 0:
            def drop():
                os.setgroups([])
                os.setgid(65534)
                os.setuid(65534)
            probe = run(["--version"], preexec=drop)
            if probe.returncode != 0:
                self.skipTest("nobody cannot run the companion where it was built")
        locked = self.path("locked")
        os.mkdir(locked)
        with open(os.path.join(locked, "run.xlsx"), "wb") as file:
            file.write(b"old")
        os.chmod(locked, 0o555)
        os.chmod(self.dir, 0o755)
        try:
            target = os.path.join(locked, "run.xlsx")
            result = run(["--table", target, "0", "10", "0.01", "5"], preexec=drop)
            self.assertEqual(result.returncode, 1, result.stderr)
            self.assertEqual(result.stderr.decode(),
                             f"rootfinder-cli: cannot write {target}: {os.strerror(13)}\n")
            with open(target, "rb") as file:
                self.assertEqual(file.read(), b"old")
            self.assertEqual(os.listdir(locked), ["run.xlsx"])
        finally:
            os.chmod(locked, 0o755)


if __name__ == "__main__":
    unittest.main(verbosity=2)
