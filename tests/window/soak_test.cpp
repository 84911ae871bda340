// Two thousand presses in a row over every way a press can end: the report,
// the label and the reported error are right after each one, and the memory
// the process holds does not grow with the number of presses.

#ifdef _WIN32
#include <windows.h>
// After windows.h, which it needs.
#include <malloc.h>
#include <psapi.h>
#else
#include <malloc.h>
#include <unistd.h>
#endif

#include <array>
#include <fstream>
#include <iostream>

#include "form_fixture.h"

namespace {

struct TSoakCase {
  std::array<const char*, 4> Fields;
  const char* Message;  // nullptr for a successful press
  int Lines;
};

const std::array<TSoakCase, 5> SoakCycle = {{
    {{"0", "10", "0.01", "5"}, nullptr, 12},
    {{"0", "10", "0.01", "abc"}, "'abc' is not a valid floating point value", 0},
    {{"0", "10", "0.01", "0"}, "Floating point division by zero", 0},
    {{"0", "10", "0.01", "1E-308"}, "Floating point overflow", 0},
    {{"0", "10", "-1", "5"}, "Заданная погрешность не достигнута за 10000 итераций", 10000},
}};

// The resident set size (on Windows the working set) now, in KiB.
long ResidentKiB() {
#ifdef _WIN32
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof counters;
  GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
  return static_cast<long>(counters.WorkingSetSize / 1024);
#else
  std::ifstream statm("/proc/self/statm");
  long size = 0;
  long resident = 0;
  statm >> size >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
#endif
}

// The bytes the process's allocations hold now, in KiB: what is allocated
// and not freed, whatever the allocator keeps of the freed for itself.
long HeapInUseKiB() {
#ifdef _WIN32
  _HEAPINFO block{};
  long long used = 0;
  while (_heapwalk(&block) == _HEAPOK) {
    if (block._useflag == _USEDENTRY) {
      used += static_cast<long long>(block._size);
    }
  }
  return static_cast<long>(used / 1024);
#else
  const struct mallinfo2 info = mallinfo2();
  return static_cast<long>((info.uordblks + info.hblkhd) / 1024);
#endif
}

// After the first 100 presses every kind of press has run twenty times and
// the allocator has reached its working size; 1900 more presses may add at
// most this much. The growth measured in a release build is 0.5 to 1.4 MiB;
// a report kept by mistake after each press (a capped report alone is over
// 1 MiB of text) adds hundreds of MiB. Under Wine the working set grows by
// up to 8 MiB over the same presses with the heap's layout (a capped
// report's text document churns its allocator; what it allocates is all
// freed again), so there the bound is on the allocations held, which a
// report kept by mistake grows as much.
constexpr long AllowedGrowthKiB = 4096;

using Soak = FormFixture;

TEST_F(Soak, TwoThousandPressesStayRightAndDoNotGrow) {
  constexpr int Presses = 2000;
  constexpr int WarmUpPresses = 100;
  int wrong = 0;
  long afterWarmUp = 0;
  long heapAfterWarmUp = 0;
  for (int press = 0; press < Presses && wrong < 5; ++press) {
    const TSoakCase& row = SoakCycle[static_cast<std::size_t>(press) % SoakCycle.size()];
    SetFields(row.Fields[0], row.Fields[1], row.Fields[2], row.Fields[3]);
    const TReportedError error = PressAndReport();
    const bool right =
        error.Reported == (row.Message != nullptr) &&
        (row.Message == nullptr || error.Message == QString::fromUtf8(row.Message)) &&
        Memo()->document()->blockCount() - 1 == row.Lines && ResultLabel()->text() == "x=5.984703";
    if (!right) {
      ++wrong;
      ADD_FAILURE() << "press " << press << ": reported " << error.Reported << " '"
                    << error.Message.toStdString() << "', " << Memo()->document()->blockCount() - 1
                    << " lines, label " << ResultLabel()->text().toStdString();
    }
    if (press + 1 == WarmUpPresses) {
      afterWarmUp = ResidentKiB();
      heapAfterWarmUp = HeapInUseKiB();
    }
  }
  const long atEnd = ResidentKiB();
  const long heapAtEnd = HeapInUseKiB();
  std::cout << "resident after " << WarmUpPresses << " presses: " << afterWarmUp << " KiB, after "
            << Presses << ": " << atEnd << " KiB; allocations held: " << heapAfterWarmUp
            << " KiB, then " << heapAtEnd << " KiB\n";
  RecordProperty("ResidentGrowthKiB", static_cast<int>(atEnd - afterWarmUp));
  RecordProperty("HeapGrowthKiB", static_cast<int>(heapAtEnd - heapAfterWarmUp));
#if defined(__SANITIZE_ADDRESS__)
  // AddressSanitizer holds freed memory in quarantine, so the resident size
  // says nothing here; LeakSanitizer looks for leaks instead.
  std::cout << "the growth bound is not checked under AddressSanitizer\n";
#else
  EXPECT_LE(heapAtEnd - heapAfterWarmUp, AllowedGrowthKiB)
      << "the window keeps allocations from press to press";
#ifndef _WIN32
  EXPECT_LE(atEnd - afterWarmUp, AllowedGrowthKiB) << "the window keeps memory from press to press";
#endif
#endif

  // Still usable from the keyboard: type a start value and press the button.
  SetFields("0", "10", "0.01", "");
  Edit(4)->setFocus(Qt::OtherFocusReason);
  QTest::keyClicks(Edit(4), "4");
  Press();
  EXPECT_EQ(ResultLabel()->text(), "x=4");
}

}  // namespace
