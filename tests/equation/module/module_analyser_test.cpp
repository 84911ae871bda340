// The programs' analyser (equation/module): on Linux it loads the module of
// the proofs on its first analysis, not before, and forwards to it, from
// several threads at once too; a file it cannot use, whatever it is, makes
// an analysis that proves nothing and says why. On Windows the proofs are
// linked in.

#include "equation/module/module_analyser.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <thread>
#include <vector>

#include "equation/press.h"
#include "fields_view.h"

#ifndef _WIN32
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#endif

namespace {

using equation::TConvergenceAnalysis;
using equation::proof::TVerdict;

const rootfinder::TDecimalSeparator Dot;

// The press of cos(x) on [0, 1] from 1 with eps = 1E-6, analysed by analyser.
equation::TPress CosinePress(const equation::TAnalyser& analyser) {
  TFieldsView view({"0", "1", "1E-6", "1"});
  return equation::PressEquation(view, equation::TEquationChoice{"cos(x)"}, Dot, analyser);
}

// What the proofs establish of that press: the condition, and the root.
void ExpectProven(const TConvergenceAnalysis& analysis) {
  EXPECT_FALSE(analysis.Unavailable) << *analysis.Unavailable;
  ASSERT_TRUE(analysis.Map);
  EXPECT_EQ(analysis.Map->Condition.Verdict, TVerdict::Proven);
  ASSERT_TRUE(analysis.Root);
  EXPECT_EQ(analysis.Root->Outcome, equation::proof::TRootProof::TOutcome::Proven);
  EXPECT_LE(analysis.Root->Low, 0.7390851332151607);
  EXPECT_GE(analysis.Root->High, 0.7390851332151607);
}

#ifdef _WIN32

TEST(ModuleAnalyser, ProvesWithTheProofsLinkedIn) {
  const equation::TPress press = CosinePress(equation::module::ProgramAnalyser());
  ASSERT_TRUE(press.Analysis);
  ExpectProven(*press.Analysis);
}

#else

namespace fs = std::filesystem;

// A directory of the test's own, removed after it.
class ModuleFiles : public testing::Test {
 protected:
  void SetUp() override {
    Directory =
        fs::temp_directory_path() / ("rootfinder-module-test-" + std::to_string(::getpid()) + "-" +
                                     testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(Directory);
    fs::create_directories(Directory);
  }
  void TearDown() override { fs::remove_all(Directory); }

  // A copy of the module built here under a name no other test loads.
  [[nodiscard]] std::string ModuleCopy(const char* name) const {
    const fs::path copy = Directory / name;
    fs::copy_file(ROOTFINDER_ANALYSIS_MODULE_FILE, copy);
    return fs::canonical(copy).string();
  }

  fs::path Directory;
};

bool IsMapped(const std::string& file) {
  std::ifstream maps("/proc/self/maps");
  const std::string text((std::istreambuf_iterator<char>(maps)), std::istreambuf_iterator<char>());
  return text.find(file) != std::string::npos;
}

TEST_F(ModuleFiles, LoadsTheModuleOnTheFirstAnalysisAndForwardsToIt) {
  const std::string file = ModuleCopy("librootfinder-analysis.so");
  const equation::module::TModuleAnalyser analyser(file);
  EXPECT_FALSE(IsMapped(file)) << "loaded before any analysis";
  const equation::TPress press = CosinePress(analyser);
  EXPECT_TRUE(IsMapped(file)) << "not loaded by the analysis";
  ASSERT_TRUE(press.Analysis);
  ExpectProven(*press.Analysis);
  // Loaded once: the second analysis uses the module already there.
  const equation::TPress again = CosinePress(analyser);
  ASSERT_TRUE(again.Analysis);
  ExpectProven(*again.Analysis);
}

TEST_F(ModuleFiles, LoadsOnceForThreadsThatAnalyseAtOnce) {
  const equation::module::TModuleAnalyser analyser(ModuleCopy("librootfinder-analysis.so"));
  const equation::TPress press = CosinePress(equation::module::TModuleAnalyser("/nonexistent"));
  std::vector<TConvergenceAnalysis> analyses(8);
  std::vector<std::thread> threads;
  for (TConvergenceAnalysis& analysis : analyses) {
    threads.emplace_back([&] { analysis = analyser.Analyse(*press.Equation, press.Run); });
  }
  for (std::thread& thread : threads) {
    thread.join();
  }
  for (const TConvergenceAnalysis& analysis : analyses) {
    ExpectProven(analysis);
  }
}

// A file in the module's place, and what the analysis says of it after
// «модуль анализа не загружен: ».
struct TRefusedCase {
  const char* Name;
  // Makes the file in the directory given; returns its path.
  std::string (*Make)(const fs::path& directory);
  // The reason, or its part that does not come from dlerror.
  std::string (*Reason)(const std::string& file);
};

const TRefusedCase RefusedCases[] = {
    {"Missing", [](const fs::path& directory) { return (directory / "none.so").string(); },
     [](const std::string& file) { return "нет файла " + file; }},
    {"Directory", [](const fs::path& directory) { return directory.string(); },
     [](const std::string& file) { return file + " не файл"; }},
    // A FIFO would block dlopen until someone wrote to it.
    {"Fifo",
     [](const fs::path& directory) {
       const fs::path fifo = directory / "fifo.so";
       EXPECT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
       return fifo.string();
     },
     [](const std::string& file) { return file + " не файл"; }},
    {"NotALibrary",
     [](const fs::path& directory) {
       const fs::path text = directory / "text.so";
       std::ofstream(text) << "not a library\n";
       return text.string();
     },
     [](const std::string& file) { return file + ": "; }},
    {"NoEntry", [](const fs::path&) { return std::string(ROOTFINDER_MODULE_NO_ENTRY); },
     [](const std::string& file) { return file + " не модуль анализа: "; }},
    {"OtherInterface",
     [](const fs::path&) { return std::string(ROOTFINDER_MODULE_OTHER_INTERFACE); },
     [](const std::string&) {
       return std::string(
           "модуль другой версии (rootfinder.AnalysisModule/0, нужен rootfinder.AnalysisModule/2)");
     }},
    {"OtherLayout", [](const fs::path&) { return std::string(ROOTFINDER_MODULE_OTHER_LAYOUT); },
     [](const std::string& file) {
       return "модуль другой сборки (" + file + "): его значения другого размера";
     }},
};

class RefusedModule : public ModuleFiles, public testing::WithParamInterface<TRefusedCase> {};

TEST_P(RefusedModule, MakesAnAnalysisThatSaysWhy) {
  const std::string file = GetParam().Make(Directory);
  const equation::module::TModuleAnalyser analyser(file);
  for (int press = 0; press < 2; ++press) {
    const equation::TPress run = CosinePress(analyser);
    ASSERT_TRUE(run.Analysis);
    const TConvergenceAnalysis& analysis = *run.Analysis;
    ASSERT_TRUE(analysis.Unavailable);
    EXPECT_EQ(
        analysis.Unavailable->rfind("модуль анализа не загружен: " + GetParam().Reason(file), 0),
        0u)
        << *analysis.Unavailable;
    EXPECT_FALSE(analysis.Map);
    EXPECT_FALSE(analysis.Root);
    EXPECT_EQ(analysis.Tolerance, 1E-6);
  }
}

INSTANTIATE_TEST_SUITE_P(, RefusedModule, testing::ValuesIn(RefusedCases),
                         [](const testing::TestParamInfo<TRefusedCase>& info) {
                           return std::string(info.param.Name);
                         });

#endif

}  // namespace
