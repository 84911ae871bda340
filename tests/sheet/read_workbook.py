#!/usr/bin/python3
"""Prints every cell of an .xlsx workbook as openpyxl reads it: one line a
row, "sheet<TAB>repr of each cell", so that a test can compare workbooks by
what a spreadsheet reads from them.  read_workbook.py FILE"""

import sys

import openpyxl

book = openpyxl.load_workbook(sys.argv[1])
for sheet in book.worksheets:
    for row in sheet.iter_rows(values_only=True):
        print(sheet.title + "\t" + "\t".join(repr(cell) for cell in row))
