#include "cli/dump_command.h"

#include <charconv>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "cli/json_writer.h"
#include "cli/message_text.h"
#include "cli/read_failure.h"
#include "common/utf8_path.h"
#include "dxf/dxf_reader.h"
#include "dxf/capture_lines.h"
#include "dxf/entity_fields.h"
#include "ui/read_messages.h"

namespace kavex {

const char* const kDumpHelp =
    "usage: kavex-cli dump FILE.dxf [--lines] [--summary] [--ansi-codepage N]\n"
    "\n"
    "Reads FILE.dxf as a capture reads an exported view and prints one JSON\n"
    "object: version, errText and every entity list by its name, each an\n"
    "array of records keyed by field name (points as [x, y, z]).\n"
    "\n"
    "  --lines             draw the drawing as a capture does (polylines, circles,\n"
    "                      arcs, ellipses, splines, block references, as\n"
    "                      segments in world coordinates) and print EntLines:\n"
    "                      the LINE rows read, then one row per segment made\n"
    "  --summary           print only version, errText and the number of\n"
    "                      records of each list (with --lines: of EntLines, the\n"
    "                      rows read and made)\n"
    "  --ansi-codepage N   code page of texts in files older than AC1021\n"
    "                      (default: the system's; 932 where there is none)\n"
    "\n"
    "Exit status: 0 read completely, 1 read error (the JSON is still printed),\n"
    "an empty file or, with --lines, more segments than a capture makes (those\n"
    "printed), 2 usage error or a file that is missing, a folder or cannot be\n"
    "read.\n";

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

// Prints each segment it is handed as a LINE row of EntLines, as
// ConvertCaptureToLines would add it, without keeping them.
class LineRowPrinter final : public SegmentSink {
 public:
  LineRowPrinter(std::string& out, bool& first) : out_(out), first_(first) {}
  void Take(const SegmentSource& source, std::span<const Segment> segments) override {
    TAcadLineBlk line;
    for (const Segment& s : segments) {
      FillLineRow(line, source, s);
      Print(line);
    }
  }
  void Print(const TAcadLineBlk& line) {
    out_ += first_ ? "\n    " : ",\n    ";
    first_ = false;
    JsonRecord j(out_);
    ForEachField(line, [&j](std::string_view field, const auto& value) { j.Field(field, value); });
  }

 private:
  std::string& out_;
  bool& first_;
};

// Does nothing with the segments: DrawCaptureSegments counts them.
class NoSink final : public SegmentSink {
 public:
  void Take(const SegmentSource&, std::span<const Segment>) override {}
};

std::string LinesJson(const DxfModel& m, const std::string& version, const std::string& errText,
                      CaptureDrawReport& report) {
  std::string out;
  Header(out, version, errText);
  out += ",\n  \"EntLines\": [";
  bool first = true;
  LineRowPrinter printer(out, first);
  for (const TAcadLineBlk& line : m.EntLines) printer.Print(line);
  report = DrawCaptureSegments(m, printer);
  out += first ? "]" : "\n  ]";
  out += "\n}\n";
  return out;
}

// `lines`: the number of LINE rows a capture makes, in place of the LINE
// rows read; negative: the rows read.
std::string SummaryJson(const DxfModel& m, const std::string& version, const std::string& errText,
                        long long lines = -1) {
  std::string out;
  Header(out, version, errText);
  auto count = [&](const char* name, const auto& list) {
    out += ",\n  ";
    AppendJsonString(out, name);
    const bool drawn = lines >= 0 && std::string_view(name) == "EntLines";
    out += ": " + std::to_string(drawn ? static_cast<std::size_t>(lines) : list.size());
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

namespace {

int Dump(const std::vector<std::string>& args, std::string& out, std::string& err) {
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
  int status = ReportRead("dump", file, r, err);
  if (status == 2) return 2;
  // An empty file reads completely, as nothing: most likely not the file
  // meant, or one whose writing failed.
  std::error_code ec;
  if (status == 0 && std::filesystem::file_size(PathFromUtf8(file), ec) == 0 && !ec) {
    err += "kavex-cli dump: " + file + " is empty (0 bytes)\n";
    status = 1;
  }

  if (!lines) {
    out += summary ? SummaryJson(model, r.version, r.errText) : DumpJson(model, r.version, r.errText);
    return status;
  }
  CaptureDrawReport report;
  if (summary) {
    NoSink none;
    report = DrawCaptureSegments(model, none);
    out += SummaryJson(model, r.version, r.errText,
                       static_cast<long long>(model.EntLines.size() + report.segments));
  } else {
    out += LinesJson(model, r.version, r.errText, report);
  }
  if (report.tooMany) {
    err += "kavex-cli dump: " + file + ": more than " + std::to_string(kMaxCaptureSegments) +
           " segments; only those printed\n";
    return 1;
  }
  if (const std::string undrawn = UndrawnText(report); !undrawn.empty()) {
    err += "kavex-cli dump: " + file + ": " + undrawn + "\n";
  }
  return status;
}

}  // namespace

int RunDump(const std::vector<std::string>& args, std::string& out, std::string& err) {
  const std::size_t start = err.size();
  const int status = Dump(args, out, err);
  err.replace(start, std::string::npos, MessageText(std::string_view(err).substr(start)));
  return status;
}

}  // namespace kavex
