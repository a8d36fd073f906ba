/*
 * Turns raw input bytes into text, ends the process when a property fails, and builds a throwaway
 * printer for the targets that need one. The installation depends on its order: the state
 * directory comes first, then the registry and a spooler reset, then the driver from a staging
 * folder, its modules, the printer and finally the handle. The directory's path is kept in a
 * global so that the exit handler can delete it. A call that reports failure on the way ends the
 * process, so a caller never has to check the handle.
 */
#include "fuzz/fuzz_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "base/utf_convert.h"
#include "platform/host/paths.h"
#include "platform/host/registry.h"
#include "platform/host/spooler.h"
#include "platform/modules.h"
#include "platform/winspool.h"

namespace kvfuzz {

std::u16string Utf8ToUtf16(const uint8_t* data, size_t size) {
  return kv::utf::FromUtf8(std::string_view(reinterpret_cast<const char*>(data), size));
}

void Fail(const char* what) {
  std::fprintf(stderr, "property does not hold: %s\n", what);
  std::abort();
}

}  // namespace kvfuzz

namespace kvfuzz {
namespace {

std::string g_state;

void RemoveState() {
  // The error_code overload keeps a failed removal from throwing; an exception leaving an exit
  // handler would terminate the process.
  std::error_code ec;
  if (!g_state.empty()) std::filesystem::remove_all(g_state, ec);
}

}  // namespace

void* InstallSamplePrinter(const char16_t* name, bool registryFile) {
  namespace fs = std::filesystem;
  // mkdtemp writes the real name over the six X's, so the template must be a writable string, and
  // it holds the directory's path afterwards.
  std::string tmpl = (fs::temp_directory_path() / "kvfuzz-state-XXXXXX").string();
  if (!mkdtemp(tmpl.data())) Fail("no temporary state");
  g_state = tmpl;
  std::atexit(RemoveState);
  kv::host::SetStateDirectory(g_state);
  if (!registryFile) {
    kv::host::UseInMemoryRegistry();
  } else if (std::string error; !kv::host::UseRegistryFile(g_state + "/registry.db", &error)) {
    Fail(error.c_str());
  }
  kv::host::ResetSpooler();
  // Driver files come from the source tree and modules from the build tree; staging brings them
  // into the one folder that AddDriverFromFolder takes.
  const fs::path stage = fs::path(g_state) / "staging";
  fs::create_directories(stage);
  for (const auto& e : fs::directory_iterator(fs::path(KV_SOURCE_DIR) / "samples" / "drivers" / "kvpcl6"))
    fs::copy_file(e.path(), stage / e.path().filename(), fs::copy_options::overwrite_existing);
  for (const char* module : {"UNIDRVUI.DLL", "KVDRVUI.DLL", "KVDLGLIB.DLL", "KVSAMPEXT.DLL", "KVLANG.CAB", "KVCFGLIB.DLL"})
    fs::copy_file(fs::path(KV_BUILD_MODULE_DIR) / module, stage / module, fs::copy_options::overwrite_existing);
  std::u16string driver;
  std::string error;
  if (!kv::host::AddDriverFromFolder(stage.string(), &driver, &error)) Fail(error.c_str());
  fs::remove_all(stage);
  // Held for the whole process: the plug-in's own pin lets go of it on a thread of its own,
  // and the fuzzer keeps counting in each module's memory, which must stay mapped.
  for (const char16_t* module : {u"KVDRVUI.DLL", u"UNIDRVUI.DLL", u"KVDLGLIB.DLL"})
    if (!LoadLibraryW((kv::host::DriverDirectory() + u"\\" + module).c_str())) Fail("a driver module does not load");
  kv::host::PrinterSpec spec;
  spec.name = name;
  spec.driver = driver;
  if (!kv::host::AddPrinter(spec, &error)) Fail(error.c_str());
  HANDLE printer = nullptr;
  PRINTER_DEFAULTSW defaults{nullptr, nullptr, PRINTER_ALL_ACCESS};
  if (!OpenPrinterW(const_cast<LPWSTR>(name), &printer, &defaults)) Fail("the printer does not open");
  return printer;
}

}  // namespace kvfuzz
