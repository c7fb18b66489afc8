#include "cli/dump_command.h"

#include <charconv>

#include "cli/json_writer.h"
#include "cli/read_failure.h"
#include "common/utf8_path.h"
#include "dxf/dxf_reader.h"
#include "dxf/dxf_to_lines.h"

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

void Put(JsonRecord& j, const TLayer& r) {
  j.Field("Name", r.Name);
  j.Field("color", r.color);
  j.Field("code70", r.code70);
  j.Field("ltype", r.ltype);
  j.Field("visible", r.visible);
  j.Field("Comment", r.Comment);
}

void Put(JsonRecord& j, const TBlockBlk& r) {
  j.Field("name", r.name);
  j.Field("layer", r.layer);
  j.Field("ltype", r.ltype);
  j.Field("base", r.base);
  j.Field("layindex", r.layindex);
}

void Put(JsonRecord& j, const TAcadLineBlk& r) {
  j.Field("bname", r.bname);
  j.Field("layer", r.layer);
  j.Field("ltype", r.ltype);
  j.Field("color", r.color);
  j.Field("st", r.st);
  j.Field("ed", r.ed);
  j.Field("PenColor", r.PenColor);
  j.Field("PenStyle", r.PenStyle);
  j.Field("code67", r.code67);
  j.Field("code210", r.code210);
  j.Field("layindex", r.layindex);
  j.Field("atsumi", r.atsumi);
  j.Field("convtype", r.convtype);
}

void Put(JsonRecord& j, const TCircleBlk& r) {
  j.Field("bname", r.bname);
  j.Field("layer", r.layer);
  j.Field("ltype", r.ltype);
  j.Field("color", r.color);
  j.Field("center", r.center);
  j.Field("hankei", r.hankei);
  j.Field("PenColor", r.PenColor);
  j.Field("PenStyle", r.PenStyle);
  j.Field("code67", r.code67);
  j.Field("code210", r.code210);
  j.Field("layindex", r.layindex);
  j.Field("atsumi", r.atsumi);
}

void Put(JsonRecord& j, const TArcBlk& r) {
  j.Field("bname", r.bname);
  j.Field("layer", r.layer);
  j.Field("ltype", r.ltype);
  j.Field("color", r.color);
  j.Field("center", r.center);
  j.Field("hankei", r.hankei);
  j.Field("st", r.st);
  j.Field("ed", r.ed);
  j.Field("PenColor", r.PenColor);
  j.Field("PenStyle", r.PenStyle);
  j.Field("code67", r.code67);
  j.Field("code210", r.code210);
  j.Field("layindex", r.layindex);
  j.Field("atsumi", r.atsumi);
}

void Put(JsonRecord& j, const TInsertBlk& r) {
  j.Field("name", r.name);
  j.Field("layer", r.layer);
  j.Field("ltype", r.ltype);
  j.Field("base", r.base);
  j.Field("scale", r.scale);
  j.Field("color", r.color);
  j.Field("rotate", r.rotate);
  j.Field("code66", r.code66);
  j.Field("PenColor", r.PenColor);
  j.Field("PenStyle", r.PenStyle);
  j.Field("code67", r.code67);
  j.Field("code210", r.code210);
  j.Field("layindex", r.layindex);
}

void Put(JsonRecord& j, const TLwpBlk& r) {
  j.Field("bname", r.bname);
  j.Field("layer", r.layer);
  j.Field("ltype", r.ltype);
  j.Field("ihand", r.ihand);
  j.Field("color", r.color);
  j.Field("code67", r.code67);
  j.Field("code70", r.code70);
  j.Field("code71", r.code71);
  j.Field("code72", r.code72);
  j.Field("code73", r.code73);
  j.Field("code74", r.code74);
  j.Field("code210", r.code210);
  j.Field("PenColor", r.PenColor);
  j.Field("PenStyle", r.PenStyle);
  j.Field("layindex", r.layindex);
  j.Field("atsumi", r.atsumi);
  j.Field("Koudo", r.Koudo);
}

void Put(JsonRecord& j, const TLwpEle& r) {
  j.Field("ihand", r.ihand);
  j.Field("code10", r.code10);
  j.Field("code42", r.code42);
}

void Put(JsonRecord& j, const TTextBlk& r) {
  j.Field("bname", r.bname);
  j.Field("layer", r.layer);
  j.Field("color", r.color);
  j.Field("pt10", r.pt10);
  j.Field("pt11", r.pt11);
  j.Field("code40", r.code40);
  j.Field("code41", r.code41);
  j.Field("code50", r.code50);
  j.Field("code72", r.code72);
  j.Field("code73", r.code73);
  j.Field("code70", r.code70);
  j.Field("code71", r.code71);
  j.Field("str", r.str);
  j.Field("mtflag", r.mtflag);
  j.Field("PenColor", r.PenColor);
  j.Field("code67", r.code67);
  j.Field("code210", r.code210);
  j.Field("layindex", r.layindex);
}

void Put(JsonRecord& j, const TFaceBlk& r) {
  j.Field("bname", r.bname);
  j.Field("layer", r.layer);
  j.Field("ltype", r.ltype);
  j.Field("color", r.color);
  j.Field("pt", r.pt);
  j.Field("PenColor", r.PenColor);
  j.Field("PenStyle", r.PenStyle);
  j.Field("code67", r.code67);
  j.Field("code70", r.code70);
  j.Field("count", r.count);
  j.Field("layindex", r.layindex);
}

void Put(JsonRecord& j, const TEllipseBlk& r) {
  j.Field("bname", r.bname);
  j.Field("layer", r.layer);
  j.Field("ltype", r.ltype);
  j.Field("color", r.color);
  j.Field("center", r.center);
  j.Field("endpoint", r.endpoint);
  j.Field("henpei", r.henpei);
  j.Field("kaisi", r.kaisi);
  j.Field("owari", r.owari);
  j.Field("code210", r.code210);
  j.Field("layindex", r.layindex);
}

void Put(JsonRecord& j, const TViewTbl& r) {
  j.Field("name", r.name);
  j.Field("center", r.center);
  j.Field("height", r.height);
  j.Field("width", r.width);
  j.Field("code70", r.code70);
}

void Put(JsonRecord& j, const TPointEnt& r) {
  j.Field("layer", r.layer);
  j.Field("pt", r.pt);
}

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
    Put(j, r);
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
