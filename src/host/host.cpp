// korvu-host [--handshake FIRST SECOND] [FOLDER]: loads korvu.dll the way
// the front-end program does (LoadLibrary, GetProcAddress by the
// undecorated name, a standard-call function of two 32-bit integers), calls
// IKORVU in FOLDER (default: the current folder) and exits with its result.
// Without --handshake it passes the agreed values.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "korvu/korvu.h"

namespace {

using entry_point = std::int32_t(__stdcall*)(std::int32_t, std::int32_t);

// Exit code of the host itself when it cannot call the engine.
constexpr int host_failed = 3;

// IKORVU of the korvu.dll beside the host, whatever the working directory
// is; nullptr after the message when it cannot be loaded.
entry_point load_entry_point() {
  char path[MAX_PATH];
  const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return nullptr;
  char* slash = std::strrchr(path, '\\');
  std::strcpy(slash != nullptr ? slash + 1 : path, "korvu.dll");
  HMODULE library = LoadLibraryA(path);
  if (library == nullptr) {
    std::fprintf(stderr, "korvu-host: cannot load %s\n", path);
    return nullptr;
  }
  const auto ikorvu =
      reinterpret_cast<entry_point>(reinterpret_cast<void*>(GetProcAddress(library, "IKORVU")));
  if (ikorvu == nullptr) std::fprintf(stderr, "korvu-host: korvu.dll exports no IKORVU\n");
  return ikorvu;
}

}  // namespace

int main(int argc, char** argv) {
  // The engine ends its console records with CR LF itself.
  _setmode(_fileno(stdout), _O_BINARY);
  std::int32_t first = korvu_handshake_first;
  std::int32_t second = korvu_handshake_second;
  int arg = 1;
  if (argc >= 4 && std::strcmp(argv[arg], "--handshake") == 0) {
    first = static_cast<std::int32_t>(std::strtol(argv[arg + 1], nullptr, 10));
    second = static_cast<std::int32_t>(std::strtol(argv[arg + 2], nullptr, 10));
    arg += 3;
  }
  if (arg < argc && !SetCurrentDirectoryA(argv[arg])) {
    std::fprintf(stderr, "korvu-host: cannot change to %s\n", argv[arg]);
    return host_failed;
  }
  const entry_point ikorvu = load_entry_point();
  if (ikorvu == nullptr) return host_failed;
  const int result = ikorvu(first, second);
  std::fflush(stdout);
  return result;
}
