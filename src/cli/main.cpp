// kavex-cli: the KAVEX pipeline without a CAD application.
#include <cstdio>
#include <string>
#include <vector>

#include "cli/dump_command.h"
#include "cli/message_text.h"
#include "cli/model_command.h"
#include "cli/render_command.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>

#include "common/utf16.h"
#endif

namespace {

const char* const kUsage =
    "usage: kavex-cli COMMAND [ARGS]\n"
    "\n"
    "Commands:\n"
    "  render --right|--left|--plan FILE ... --out FILE.dxf [--png FILE.png]\n"
    "                  the perspective (or projection) of three views, as the\n"
    "                  DXF file the insert into the CAD drawing writes\n"
    "  model --right|--left|--plan FILE ... --out MODEL.dxf\n"
    "                  the building's mass from the three views, as 3DFACEs\n"
    "  dump FILE.dxf [--lines] [--summary] [--ansi-codepage N]\n"
    "                  print what a DXF file holds, as JSON\n"
    "\n"
    "kavex-cli COMMAND --help explains a command.\n";

void Write(std::FILE* f, const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), f);
  std::fflush(f);
}

int Run(const std::vector<std::string>& args) {
  if (args.empty() || args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
    Write(args.empty() ? stderr : stdout, kUsage);
    return args.empty() ? 2 : 0;
  }
  const std::vector<std::string> rest(args.begin() + 1, args.end());
  std::string out, err;
  int code = 2;
  if (args[0] == "render") {
    code = kavex::RunRender(rest, out, err);
  } else if (args[0] == "model") {
    code = kavex::RunModel(rest, out, err);
  } else if (args[0] == "dump") {
    code = kavex::RunDump(rest, out, err);
  } else {
    err = "kavex-cli: unknown command " + kavex::MessageText(args[0]) + "\n" + kUsage;
  }
  Write(stdout, out);
  Write(stderr, err);
  return code;
}

}  // namespace

#ifdef _WIN32
// Arguments arrive as UTF-16 so that file names in any script work.
int wmain(int argc, wchar_t** argv) {
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) {
    args.push_back(kavex::Utf8FromWide(argv[i]));
  }
  return Run(args);
}
#else
int main(int argc, char** argv) {
  return Run(std::vector<std::string>(argv + 1, argv + argc));
}
#endif
