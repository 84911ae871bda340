#include "equation/module/module_analyser.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <utility>

#include "equation/module/analysis_module.h"
#include "files/program_directory.h"

namespace equation::module {

namespace {

// Whether file is a regular file (or a link to one): dlopen is never given
// a directory, a FIFO that would block it, or a device.
bool IsRegularFile(const std::string& file) {
  struct stat status {};
  return stat(file.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

bool Exists(const std::string& file) {
  struct stat status {};
  return stat(file.c_str(), &status) == 0;
}

std::string InstalledModuleFile() {
  const std::string directory = files::ProgramDirectory();
  std::string installed =
      std::filesystem::path(directory + ROOTFINDER_ANALYSIS_MODULE_DIR "/" + AnalysisModuleFileName)
          .lexically_normal()
          .string();
  if (IsRegularFile(installed)) {
    return installed;
  }
  std::string beside = directory + AnalysisModuleFileName;
  return IsRegularFile(beside) ? beside : installed;
}

std::string LastLoadError() {
  const char* error = dlerror();
  return error != nullptr ? error : "причина неизвестна";
}

// The proofs of the module in file, checked; or why it cannot be used.
std::pair<const TAnalyser*, std::string> LoadModule(const std::string& file) {
  if (!IsRegularFile(file)) {
    return {nullptr, Exists(file) ? file + " не файл" : "нет файла " + file};
  }
  // Every symbol bound now, so that a module whose libraries lack one is
  // refused here rather than ending the process later. The module is never
  // unloaded: FLINT keeps state of its own for the life of the process.
  void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    return {nullptr, LastLoadError()};
  }
  void* symbol = dlsym(handle, AnalysisModuleEntryName);
  if (symbol == nullptr) {
    return {nullptr, file + " не модуль анализа: " + LastLoadError()};
  }
  const TAnalysisModuleEntry* entry = reinterpret_cast<TAnalysisModuleEntryFunction>(symbol)();
  if (entry == nullptr || entry->Interface == nullptr) {
    return {nullptr, file + " не модуль анализа: он не назвал своей версии"};
  }
  if (std::strcmp(entry->Interface, AnalysisModuleInterface) != 0) {
    return {nullptr, "модуль другой версии (" + std::string(entry->Interface) + ", нужен " +
                         AnalysisModuleInterface + ")"};
  }
  if (!(entry->Layout == TAnalysisModuleLayout()) || entry->Analyser == nullptr) {
    return {nullptr, "модуль другой сборки (" + file + "): его значения другого размера"};
  }
  return {entry->Analyser, {}};
}

}  // namespace

TModuleAnalyser::TModuleAnalyser() = default;

TModuleAnalyser::TModuleAnalyser(std::string file) : File_(std::move(file)) {}

void TModuleAnalyser::Load() const {
  auto [proofs, failure] = LoadModule(File_.empty() ? InstalledModuleFile() : File_);
  Proofs_ = proofs;
  Failure_ = std::move(failure);
}

TConvergenceAnalysis TModuleAnalyser::Analyse(const TEquationRun& equation,
                                              const rootfinder::TIterationRecord& run) const {
  std::call_once(Loaded_, [this] { Load(); });
  if (Proofs_ == nullptr) {
    return UnavailableAnalysis(equation, run, "модуль анализа не загружен: " + Failure_);
  }
  return Proofs_->Analyse(equation, run);
}

const TAnalyser& ProgramAnalyser() {
  static const TModuleAnalyser analyser;
  return analyser;
}

}  // namespace equation::module
