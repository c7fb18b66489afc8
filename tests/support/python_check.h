// Checks against independent Python libraries (shapely, ezdxf): a test
// writes what it computed into a file, a script of the tests computes the
// same with the library and says whether both agree. Natively only, with
// Debian's /usr/bin/python3; a test skips when it or a module is missing.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

namespace kavex::test {

inline constexpr const char* kPython = "/usr/bin/python3";

// Why the check cannot run here, or nothing when /usr/bin/python3 imports
// every module of `modules`.
inline std::optional<std::string> PythonMissing(std::initializer_list<const char*> modules) {
#ifdef _WIN32
  (void)modules;
  return std::string("the Python checks run in the native build only");
#else
  std::string imports;
  for (const char* m : modules) imports += std::string(imports.empty() ? "" : ", ") + m;
  const std::string command = std::string(kPython) + " -c 'import " + imports + "' >/dev/null 2>&1";
  if (std::system(command.c_str()) != 0)
    return std::string("no ") + kPython + " with " + imports +
           " (Debian: python3-shapely, python3-ezdxf)";
  return std::nullopt;
#endif
}

struct PythonRun {
  int status = -1;     // the script's exit status
  std::string output;  // what it printed, stdout and stderr
};

// Runs `script` with `args` (each quoted as it is; no single quotes in them).
inline PythonRun RunPython(const std::string& script, const std::vector<std::string>& args) {
  PythonRun run;
#ifndef _WIN32
  std::string command = std::string(kPython) + " '" + script + "'";
  for (const std::string& a : args) command += " '" + a + "'";
  command += " 2>&1";
  if (FILE* p = popen(command.c_str(), "r")) {
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) run.output.append(buf, n);
    const int status = pclose(p);
    run.status = status >= 0 && (status & 0x7f) == 0 ? (status >> 8) & 0xff : -1;
  }
#else
  (void)script;
  (void)args;
#endif
  return run;
}

}  // namespace kavex::test
