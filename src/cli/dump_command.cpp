#include "cli/dump_command.h"

#include <charconv>

#include "cli/json_writer.h"
#include "cli/read_failure.h"
#include "common/utf8_path.h"
#include "dxf/dxf_reader.h"
#include "dxf/dxf_to_lines.h"
#include "dxf/entity_fields.h"

namespace kavex {

const char* const kDumpHelp =
    "usage: kavex-cli dump FILE.dxf [--lines] [--summary] [--ansi-codepage N]\n"
    "\n"
    "Reads FILE.dxf as a capture reads an exported view and prints one JSON\n"
    "object: version, errText and every entity list by its name, each an\n"
    "array of records keyed by field name (points as [x, y, z]).\n"
    "\n"
    "  --lines             turn polylines, circles and arcs into segments as a\n"
    "                      capture does (10 degree steps) and print EntLines\n"
    "  --summary           print only version, errText and the number of\n"
    "                      records of each list\n"
    "  --ansi-codepage N   code page of texts in files older than AC1021\n"
    "                      (default: the system's; 932 where there is none)\n"
    "\n"
    "Exit status: 0 read completely, 1 read error (the JSON is still printed),\n"
    "2 usage error or a file that is missing or cannot be read.\n";

namespace {

void Header(std::string& out, const std::string& version, const std::string& errText) {
  out += "{\n  \"version\": ";
  AppendJsonString(out, version);
  out += ",\n  \"errText\": ";
  AppendJsonString(out, errText);
}

template <class T>
void AppendList(std::string& out, const char* name, const std::vector<T>& list) {
  out += ",\n  ";
  AppendJsonString(out, name);
  out += ": [";
  bool first = true;
  for (const T& r : list) {
    out += first ? "\n    " : ",\n    ";
    first = false;
    JsonRecord j(out);
    ForEachField(r, [&j](std::string_view field, const auto& value) { j.Field(field, value); });
  }
  out += list.empty() ? "]" : "\n  ]";
}

std::string LinesJson(const DxfModel& m, const std::string& version, const std::string& errText) {
  std::string out;
  Header(out, version, errText);
  AppendList(out, "EntLines", m.EntLines);
  out += "\n}\n";
  return out;
}

std::string SummaryJson(const DxfModel& m, const std::string& version, const std::string& errText) {
  std::string out;
  Header(out, version, errText);
  auto count = [&](const char* name, const auto& list) {
    out += ",\n  ";
    AppendJsonString(out, name);
    out += ": " + std::to_string(list.size());
  };
  ForEachList(m, count);
  out += "\n}\n";
  return out;
}


}  // namespace

std::string DumpJson(const DxfModel& model, const std::string& version,
                     const std::string& errText) {
  std::string out;
  Header(out, version, errText);
  ForEachList(model, [&](const char* name, const auto& list) { AppendList(out, name, list); });
  out += "\n}\n";
  return out;
}

int RunDump(const std::vector<std::string>& args, std::string& out, std::string& err) {
  std::string file;
  bool lines = false;
  bool summary = false;
  DxfReadOptions options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--help" || a == "-h") {
      out += kDumpHelp;
      return 0;
    } else if (a == "--lines") {
      lines = true;
    } else if (a == "--summary") {
      summary = true;
    } else if (a == "--ansi-codepage") {
      unsigned cp = 0;
      const std::string v = i + 1 < args.size() ? args[++i] : "";
      const auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), cp);
      if (v.empty() || ec != std::errc() || p != v.data() + v.size() || cp == 0 || cp > 65535) {
        err += "kavex-cli dump: --ansi-codepage needs a code page number, such as 932\n";
        return 2;
      }
      options.codePage = cp;
    } else if (a.size() > 1 && a[0] == '-' && a != "-") {
      err += "kavex-cli dump: unknown option " + a + "\n" + kDumpHelp;
      return 2;
    } else if (file.empty()) {
      file = a;
    } else {
      err += "kavex-cli dump: only one file, please\n";
      return 2;
    }
  }
  if (file.empty()) {
    err += std::string("kavex-cli dump: no DXF file given\n") + kDumpHelp;
    return 2;
  }

  DxfModel model;
  const DxfReadResult r = ReadDxfFile(model, PathFromUtf8(file), options);
  const int status = ReportRead("dump", file, r, err);
  if (status == 2) return 2;

  if (lines) ConvertCaptureToLines(model);
  if (summary) {
    out += SummaryJson(model, r.version, r.errText);
  } else if (lines) {
    out += LinesJson(model, r.version, r.errText);
  } else {
    out += DumpJson(model, r.version, r.errText);
  }
  return status;
}

}  // namespace kavex
