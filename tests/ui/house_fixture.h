// The sample house of samples/, placed as samples/views.tsv says, in a
// line model as a capture of each view leaves it.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "common/utf8_path.h"
#include "dxf/dxf_reader.h"
#include "engine/line_model.h"
#include "geometry/point_text.h"
#include "tools/cadstub/sample_views.h"
#include "ui/view_placement.h"

namespace kavex::test {

inline LineModel SampleHouse() {
  LineModel model;
  const std::filesystem::path dir = PathFromUtf8(std::string(KAVEX_SOURCE_DIR) + "/samples");
  const std::vector<SampleView> views = ReadSampleViews(dir);
  EXPECT_EQ(views.size(), 3u) << "samples/views.tsv: three views";
  for (const SampleView& v : views) {
    const Men men = v.view == "right" ? MenRight : v.view == "left" ? MenLeft : MenPlan;
    DxfModel dxf;
    const DxfReadResult read = ReadDxfFile(dxf, dir / PathFromUtf8(v.file));
    EXPECT_EQ(read.status, DxfReadStatus::Complete) << v.file;
    LineSet drawn;
    DrawView(dxf, men, drawn);
    TAcadPoint base;
    EXPECT_TRUE(ParseAcadPoint(v.base, base, '.')) << v.base;
    LineSet& set = model.InputSet(men);
    PlaceDrawnView(set, set.size(), std::move(drawn), ToCadpt(base), std::stod(v.distance));
  }
  return model;
}

}  // namespace kavex::test
