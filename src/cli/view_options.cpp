#include "cli/view_options.h"

#include <utility>

#include "cli/read_failure.h"
#include "common/number_text.h"
#include "common/utf8_path.h"
#include "dxf/dxf_reader.h"
#include "geometry/point_text.h"
#include "ui/read_messages.h"
#include "ui/view_placement.h"

namespace kavex {

const char* const kViewOptionsHelp =
    "Views (any subset; a view given again is appended to the earlier ones;\n"
    "-base and -distance/-height apply to the file given last for the view):\n"
    "  --right FILE --right-base X,Y[,Z] --right-distance D   right elevation\n"
    "  --left FILE  --left-base X,Y[,Z]  --left-distance D    left elevation\n"
    "  --plan FILE  --plan-base X,Y[,Z]  --plan-height H      plan\n"
    "  (base point 0,0,0 and distance 0 unless given)\n";

std::optional<Men> ViewName(std::string_view s) {
  if (s == "right") return MenRight;
  if (s == "left") return MenLeft;
  if (s == "plan") return MenPlan;
  return std::nullopt;
}

bool TakeViewOption(const std::vector<std::string>& args, std::size_t& i,
                    std::vector<ViewFile>& views, std::string& problem) {
  const std::string& a = args[i];
  const std::size_t dash = a.find('-', 2);
  const std::string head =
      a.rfind("--", 0) == 0 ? a.substr(2, dash == std::string::npos ? std::string::npos : dash - 2)
                            : "";
  const std::string tail = dash == std::string::npos ? "" : a.substr(dash + 1);
  const auto men = ViewName(head);
  if (!men) return false;
  const bool file = tail.empty();
  const bool base = tail == "base";
  const bool distance =
      (*men != MenPlan && tail == "distance") || (*men == MenPlan && tail == "height");
  if (!file && !base && !distance) return false;

  std::optional<std::string> value;
  if (i + 1 < args.size()) value = args[++i];
  if (file) {
    if (!value || value->empty()) {
      problem = a + " needs a DXF file";
    } else {
      views.push_back(ViewFile{*men, *value, {}, 0});
    }
    return true;
  }
  ViewFile* view = nullptr;
  for (auto it = views.rbegin(); it != views.rend() && !view; ++it) {
    if (it->men == *men) view = &*it;
  }
  if (!view) {
    problem = a + " comes before --" + head + " FILE";
    return true;
  }
  if (base) {
    TAcadPoint p;
    if (!value || !ParseAcadPoint(*value, p, '.')) {
      problem = a + " needs a point X,Y or X,Y,Z, not \"" + value.value_or("") + "\"";
    } else {
      view->base = ToCadpt(p);
    }
    return true;
  }
  const auto d = value ? TextToFloat(*value, '.') : std::nullopt;
  if (!d) {
    problem = a + " needs a number, not \"" + value.value_or("") + "\"";
  } else {
    view->distance = *d;
  }
  return true;
}

int PlaceViewFiles(std::string_view command, const std::vector<ViewFile>& files, ThreeViews& views,
                   std::string& err) {
  const std::string lead = "kavex-cli " + std::string(command) + ": ";
  for (const ViewFile& v : files) {
    DxfModel dxf;
    const DxfReadResult read = ReadDxfFile(dxf, PathFromUtf8(v.file));
    if (const int status = ReportRead(command, v.file, read, err); status != 0) {
      if (status == 1) err += lead + "read error in " + v.file + "\n";
      return status;
    }
    LineSet drawn;
    const CaptureDrawReport report = DrawView(dxf, v.men, drawn);
    if (report.tooMany) {
      err += lead + v.file + ": more than " + std::to_string(kMaxCaptureSegments) +
             " segments; nothing written\n";
      return 2;
    }
    if (const std::string undrawn = UndrawnText(report); !undrawn.empty()) {
      err += lead + v.file + ": " + undrawn + "\n";
    }
    LineSet& set = views[Index(v.men)].Lines;
    PlaceDrawnView(set, set.size(), std::move(drawn), v.base, v.distance);
  }
  return 0;
}

}  // namespace kavex
