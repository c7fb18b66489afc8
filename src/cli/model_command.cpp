#include "cli/model_command.h"

#include <cstdio>
#include <filesystem>
#include <string_view>

#include "cli/message_text.h"
#include "cli/view_options.h"
#include "common/file_bytes.h"
#include "common/utf8_path.h"
#include "dxf/dxf_faces.h"
#include "engine/mass.h"

namespace kavex {
namespace {

const char* const kModelUsage =
    "usage: kavex-cli model [VIEWS] --out MODEL.dxf\n"
    "\n"
    "Places the views as captures do and builds the building's mass: the\n"
    "solid inside the outlines of all three views, each seen along its\n"
    "direction (the plan from above, the right elevation from the front, the\n"
    "left elevation from the left). Writes it as 3DFACE entities (triangles\n"
    "and flat quadrilaterals, corners counter-clockwise seen from outside) on\n"
    "the layer MASS in world coordinates, and prints \"faces F volume V\": the\n"
    "mass's faces and the volume they enclose (in drawing units cubed).\n"
    "\n";

const char* const kModelOptions =
    "\n"
    "Options:\n"
    "  --out FILE.dxf        the DXF file to write (required)\n"
    "\n"
    "Exit status: 0 written, 1 a DXF read error, 2 bad input, views that make\n"
    "no mass, or a file that cannot be written. Nothing is written unless\n"
    "everything is.\n";

const char* ViewText(Men men) {
  switch (men) {
    case MenRight:
      return "the right elevation";
    case MenLeft:
      return "the left elevation";
    default:
      return "the plan";
  }
}

// Why the views make no mass, for the command line.
std::string NoMassText(const MassResult& r) {
  switch (r.failure) {
    case MassFailure::kViewMissing:
      return std::string(ViewText(r.view)) + " holds no lines";
    case MassFailure::kNoOutline:
      return std::string(ViewText(r.view)) + " has no closed outline (its lines enclose nothing)";
    case MassFailure::kNoOverlap:
      return "the outlines of the three views have no solid in common";
    case MassFailure::kOpen:
      return "the faces found do not close (a fault of kavex-cli)";
    case MassFailure::kNone:
      break;
  }
  return "";
}

int Model(const std::vector<std::string>& args, std::string& out, std::string& err) {
  std::vector<ViewFile> views;
  std::string file;
  std::string problem;
  for (std::size_t i = 0; i < args.size() && problem.empty(); ++i) {
    const std::string& a = args[i];
    if (a == "--help" || a == "-h") {
      out += std::string(kModelUsage) + kViewOptionsHelp + kModelOptions;
      return 0;
    }
    if (TakeViewOption(args, i, views, problem)) continue;
    if (a == "--out") {
      if (i + 1 >= args.size() || args[i + 1].empty()) {
        problem = "--out needs a file name";
      } else {
        file = args[++i];
      }
    } else {
      problem = "unknown option " + a;
    }
  }
  if (problem.empty() && file.empty()) problem = "--out FILE.dxf is required";
  if (problem.empty() && views.empty()) problem = "no view given: --right, --left and --plan FILE";
  std::error_code ec;
  if (problem.empty() && std::filesystem::is_directory(PathFromUtf8(file), ec))
    problem = file + " is a folder, not a file to write";
  if (!problem.empty()) {
    err += "kavex-cli model: " + problem + "\n";
    return 2;
  }

  ThreeViews placed;
  if (const int status = PlaceViewFiles("model", views, placed, err); status != 0) return status;
  const MassResult mass = BuildMass(placed);
  if (!mass.Ok()) {
    err += "kavex-cli model: no mass: " + NoMassText(mass) + "; nothing written\n";
    return 2;
  }
  std::vector<DxfFace> faces;
  for (const MassPatch& p : MassPatches(mass.mass)) {
    DxfFace& f = faces.emplace_back();
    f.count = p.count;
    for (int k = 0; k < p.count; ++k) {
      const cadpt& c = p.corners[static_cast<std::size_t>(k)];
      f.corners[static_cast<std::size_t>(k)] = Vec3{c.x, c.y, c.z};
    }
  }
  const std::filesystem::path path = PathFromUtf8(file);
  if (!WriteFileBytes(path, DxfFacesFile(faces, "MASS", 8))) {
    std::filesystem::remove(path, ec);
    err += "kavex-cli model: cannot write " + file + "\n";
    return 2;
  }
  char summary[64];
  std::snprintf(summary, sizeof summary, "faces %zu volume %.9g\n", mass.mass.faces.size(),
                MassVolume(mass.mass));
  out += summary;
  return 0;
}

}  // namespace

int RunModel(const std::vector<std::string>& args, std::string& out, std::string& err) {
  const std::size_t start = err.size();
  const int status = Model(args, out, err);
  err.replace(start, std::string::npos, MessageText(std::string_view(err).substr(start)));
  return status;
}

}  // namespace kavex
