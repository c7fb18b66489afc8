#include "dxf_generator.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <fstream>
#include <string_view>
#include <vector>

namespace kavex {
namespace {

// splitmix64: tiny, fast and fully specified, unlike the distributions of
// <random>, whose results differ between standard libraries.
class Rng {
 public:
  explicit Rng(std::uint64_t seed) : state_(seed) {}

  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // In [0, 1), 53 random bits.
  double Unit() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }
  double Range(double lo, double hi) { return lo + (hi - lo) * Unit(); }
  int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint64_t>(n)); }
  bool Percent(int p) { return Below(100) < p; }
  template <class T, std::size_t N>
  const T& Pick(const std::array<T, N>& items) { return items[Next() % N]; }

 private:
  std::uint64_t state_;
};

// Writes (group code, value) pairs the way the CAD application does.
class PairWriter {
 public:
  explicit PairWriter(std::string& out) : out_(out) {}

  void Str(int code, std::string_view value) {
    Code(code);
    out_ += value;
    out_ += "\r\n";
  }
  // 16-bit values right-aligned in 6 columns, 32-bit ones (90-99) in 9.
  void Int(int code, long value) {
    Code(code);
    char buf[24];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    (void)ec;
    const std::size_t len = static_cast<std::size_t>(end - buf);
    const std::size_t width = (code >= 90 && code <= 99) ? 9 : 6;
    if (len < width) out_.append(width - len, ' ');
    out_.append(buf, len);
    out_ += "\r\n";
  }
  // Whole numbers as "12.0", everything else with 16 decimals.
  void Real(int code, double value) {
    Code(code);
    char buf[64];
    if (value == 0) value = 0;  // no "-0.0"
    if (value == std::floor(value) && std::fabs(value) < 1e15) {
      auto [end, ec] = std::to_chars(buf, buf + sizeof buf, static_cast<long long>(value));
      (void)ec;
      out_.append(buf, end);
      out_ += ".0\r\n";
    } else {
      auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 16);
      (void)ec;
      out_.append(buf, end);
      out_ += "\r\n";
    }
  }
  void Point(int code, double x, double y, double z) {
    Real(code, x);
    Real(code + 10, y);
    Real(code + 20, z);
  }
  void Handle(int code, std::uint32_t handle) {
    char buf[16];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, handle, 16);
    (void)ec;
    std::transform(buf, end, buf, [](char c) { return c >= 'a' && c <= 'f' ? char(c - 'a' + 'A') : c; });
    Str(code, std::string_view(buf, static_cast<std::size_t>(end - buf)));
  }

 private:
  void Code(int code) {
    if (code < 10) out_ += "  ";
    else if (code < 100) out_ += ' ';
    char buf[8];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, code);
    (void)ec;
    out_.append(buf, end);
    out_ += "\r\n";
  }

  std::string& out_;
};

// Names in CP932 bytes, with their ASCII stand-ins.
struct Name {
  std::string_view cp932;
  std::string_view ascii;
};

struct LayerDef {
  Name name;
  int color;          // negative: layer off
  int flags;          // 1 frozen, 4 locked
  std::string_view ltype;
};

// Several CP932 names hold the byte 0x5C ("\") as their second byte.
constexpr std::array<LayerDef, 12> kLayers{{
    {{"0", "0"}, 7, 0, "Continuous"},
    {{"\x95\xC7", "WALL"}, 7, 0, "Continuous"},                       // 壁
    {{"\x92\x8C", "COLUMN"}, 1, 0, "Continuous"},                     // 柱
    {{"\x8C\x9A\x8B\xEF", "FITTING"}, 4, 0, "Continuous"},            // 建具
    {{"\x90\xA1\x96\x40", "DIM"}, 3, 0, "Continuous"},                // 寸法
    {{"\x95\xB6\x8E\x9A", "TEXT"}, 2, 0, "Continuous"},               // 文字
    {{"\x92\xCA\x82\xE8\x90\x63", "GRID"}, 1, 0, "CENTER"},           // 通り芯
    {{"\x89\xC6\x8B\xEF", "FURNITURE"}, 6, 0, "Continuous"},          // 家具
    {{"\x90\xDD\x94\xF5", "EQUIPMENT"}, 5, 0, "HIDDEN"},              // 設備
    {{"\x8A\x4F\x8D\x5C", "EXTERIOR"}, -8, 0, "Continuous"},          // 外構 (off)
    {{"\x90\x7D\x98\x67", "FRAME"}, 8, 4, "Continuous"},              // 図枠 (locked)
    {{"Defpoints", "Defpoints"}, 7, 0, "Continuous"},
}};

constexpr std::array<Name, 16> kTexts{{
    {"\x8C\xBA\x8A\xD6", "ENTRANCE"},                                   // 玄関
    {"\x8B\x8F\x8A\xD4", "LIVING"},                                     // 居間
    {"\x91\xE4\x8F\x8A", "KITCHEN"},                                    // 台所
    {"\x90\x51\x8E\xBA", "BEDROOM"},                                    // 寝室
    {"\x97\x81\x8E\xBA", "BATH"},                                       // 浴室
    {"\x98\x61\x8E\xBA", "JAPANESE ROOM"},                              // 和室
    {"\x98\x4C\x89\xBA", "HALL"},                                       // 廊下
    {"\x8A\x4B\x92\x69", "STAIRS"},                                     // 階段
    {"\x82\x50\x8A\x4B\x95\xBD\x96\xCA\x90\x7D\x20\x8F\x6B\x8E\xDA\x31\x2F\x31\x30\x30",
     "1F PLAN 1/100"},                                                  // １階平面図 縮尺1/100
    {"W=1800", "W=1800"},
    {"H=2100", "H=2100"},
    {"GL+1200", "GL+1200"},
    {"X1", "X1"},
    {"Y3", "Y3"},
    {"CH=2400", "CH=2400"},
    {"%%c100", "%%c100"},
}};

constexpr std::array<double, 6> kTextHeights{2.5, 3.5, 5.0, 250.0, 350.0, 500.0};
constexpr std::array<std::string_view, 3> kEntityLtypes{"HIDDEN", "CENTER", "ByBlock"};

enum class BlockKind { Door, Window, Column, Bolt, Toilet, Basin };

struct BlockDef {
  Name name;
  BlockKind kind;
};

constexpr std::array<BlockDef, 6> kBlocks{{
    {{"DOOR900", "DOOR900"}, BlockKind::Door},
    {{"WINDOW1800", "WINDOW1800"}, BlockKind::Window},
    {{"COLUMN600", "COLUMN600"}, BlockKind::Column},
    {{"BOLT_M12", "BOLT_M12"}, BlockKind::Bolt},
    {{"\x95\xD6\x8A\xED", "TOILET"}, BlockKind::Toilet},     // 便器
    {{"\x90\xF4\x96\xCA\x91\xE4", "BASIN"}, BlockKind::Basin}, // 洗面台
}};

// Extents of the drawing, in millimetres.
constexpr double kWidth = 60000.0;
constexpr double kHeight = 40000.0;

class Generator {
 public:
  Generator(const DxfGeneratorOptions& options, DxfGeneratorCounts& counts)
      : options_(options), counts_(counts), rng_(options.seed) {}

  std::string Run() {
    std::string body;
    body.reserve(options_.targetBytes + 4096);
    // Handles 1..0x1F are the fixed ones of the tables; objects count on.
    next_ = 0x20;
    {
      PairWriter w(body);
      Tables(w);
      Blocks(w);
      w.Str(0, "SECTION");
      w.Str(2, "ENTITIES");
    }

    // What must still fit behind the objects: ENDSEC, OBJECTS, EOF, and the
    // header that goes in front. Both are measured with the longest handle
    // the file can reach.
    std::string probe;
    {
      PairWriter w(probe);
      std::uint32_t saved = next_;
      next_ = 0xFFFFFFF0u;
      Tail(w);
      Header(w, 0xFFFFFFFFu);
      next_ = saved;
    }
    const std::size_t limit = options_.targetBytes > probe.size() ? options_.targetBytes - probe.size() : 0;

    std::string scratch;
    for (;;) {
      scratch.clear();
      DxfGeneratorCounts before = counts_;
      const std::uint32_t handleBefore = next_;
      PairWriter w(scratch);
      Entity(w);
      if (body.size() + scratch.size() > limit) {
        counts_ = before;
        next_ = handleBefore;
        break;
      }
      body += scratch;
    }
    {
      PairWriter w(body);
      Tail(w);
    }

    std::string file;
    file.reserve(body.size() + 4096);
    {
      PairWriter w(file);
      Header(w, next_);
    }
    file += body;
    counts_.bytes = file.size();
    counts_.textLines = static_cast<std::size_t>(std::count(file.begin(), file.end(), '\n'));
    return file;
  }

 private:
  std::string_view Text(const Name& n) const { return options_.japaneseNames ? n.cp932 : n.ascii; }
  std::uint32_t NewHandle() { return next_++; }

  void Header(PairWriter& w, std::uint32_t handseed) {
    w.Str(0, "SECTION");
    w.Str(2, "HEADER");
    w.Str(9, "$ACADVER");
    w.Str(1, "AC1015");
    w.Str(9, "$ACADMAINTVER");
    w.Int(70, 6);
    w.Str(9, "$DWGCODEPAGE");
    w.Str(3, "ANSI_932");
    w.Str(9, "$INSBASE");
    w.Point(10, 0, 0, 0);
    w.Str(9, "$EXTMIN");
    w.Point(10, 0, 0, 0);
    w.Str(9, "$EXTMAX");
    w.Point(10, kWidth, kHeight, 0);
    w.Str(9, "$LIMMIN");
    w.Real(10, 0);
    w.Real(20, 0);
    w.Str(9, "$LIMMAX");
    w.Real(10, 84100);
    w.Real(20, 59400);
    w.Str(9, "$LTSCALE");
    w.Real(40, 100);
    w.Str(9, "$TEXTSIZE");
    w.Real(40, 250);
    w.Str(9, "$TEXTSTYLE");
    w.Str(7, "Standard");
    w.Str(9, "$CLAYER");
    w.Str(8, "0");
    w.Str(9, "$CELTYPE");
    w.Str(6, "ByLayer");
    w.Str(9, "$CECOLOR");
    w.Int(62, 256);
    w.Str(9, "$INSUNITS");
    w.Int(70, 4);
    w.Str(9, "$MEASUREMENT");
    w.Int(70, 1);
    w.Str(9, "$HANDSEED");
    w.Handle(5, handseed);
    w.Str(0, "ENDSEC");
  }

  void TableStart(PairWriter& w, std::string_view name, std::uint32_t handle, int count) {
    w.Str(0, "TABLE");
    w.Str(2, name);
    w.Handle(5, handle);
    w.Str(330, "0");
    w.Str(100, "AcDbSymbolTable");
    w.Int(70, count);
  }
  void RecordStart(PairWriter& w, std::string_view type, std::uint32_t table, std::string_view subclass) {
    w.Str(0, type);
    w.Handle(5, NewHandle());
    w.Handle(330, table);
    w.Str(100, "AcDbSymbolTableRecord");
    w.Str(100, subclass);
  }

  void Tables(PairWriter& w) {
    w.Str(0, "SECTION");
    w.Str(2, "TABLES");

    TableStart(w, "VPORT", 0x8, 1);
    RecordStart(w, "VPORT", 0x8, "AcDbViewportTableRecord");
    w.Str(2, "*Active");
    w.Int(70, 0);
    w.Real(10, 0);
    w.Real(20, 0);
    w.Real(11, 1);
    w.Real(21, 1);
    w.Real(12, kWidth / 2);
    w.Real(22, kHeight / 2);
    w.Real(40, kHeight * 1.05);
    w.Real(41, 1.7729468599033817);
    w.Str(0, "ENDTAB");

    TableStart(w, "LTYPE", 0x5, 5);
    struct Lt { std::string_view name, text; std::vector<double> dashes; };
    const Lt ltypes[] = {
        {"ByBlock", "", {}},
        {"ByLayer", "", {}},
        {"Continuous", "Solid line", {}},
        {"HIDDEN", "Hidden __ __ __ __ __ __ __ __ __ __ __ __ __ __", {6.35, -3.175}},
        {"CENTER", "Center ____ _ ____ _ ____ _ ____ _ ____ _ ____", {31.75, -6.35, 6.35, -6.35}},
    };
    for (const Lt& lt : ltypes) {
      RecordStart(w, "LTYPE", 0x5, "AcDbLinetypeTableRecord");
      w.Str(2, lt.name);
      w.Int(70, 0);
      w.Str(3, lt.text);
      w.Int(72, 65);
      w.Int(73, static_cast<long>(lt.dashes.size()));
      double total = 0;
      for (double d : lt.dashes) total += std::fabs(d);
      w.Real(40, total);
      for (double d : lt.dashes) {
        w.Real(49, d);
        w.Int(74, 0);
      }
    }
    w.Str(0, "ENDTAB");

    TableStart(w, "LAYER", 0x2, static_cast<int>(kLayers.size()));
    for (const LayerDef& layer : kLayers) {
      RecordStart(w, "LAYER", 0x2, "AcDbLayerTableRecord");
      w.Str(2, Text(layer.name));
      w.Int(70, layer.flags);
      w.Int(62, layer.color);
      w.Str(6, layer.ltype);
      if (layer.name.ascii == "Defpoints") w.Int(290, 0);  // not plotted
      w.Int(370, -3);
      w.Str(390, "F");
      ++counts_.layers;
    }
    w.Str(0, "ENDTAB");

    TableStart(w, "STYLE", 0x3, 1);
    RecordStart(w, "STYLE", 0x3, "AcDbTextStyleTableRecord");
    w.Str(2, "Standard");
    w.Int(70, 0);
    w.Real(40, 0);
    w.Real(41, 1);
    w.Real(50, 0);
    w.Int(71, 0);
    w.Real(42, 2.5);
    w.Str(3, "txt");
    w.Str(4, "bigfont.shx");
    w.Str(0, "ENDTAB");

    TableStart(w, "VIEW", 0x6, 2);
    const std::array<Name, 2> views{{{"\x91\x53\x91\xCC", "ALL"},     // 全体
                                     {"\x8C\xBA\x8A\xD6", "ENTRANCE"}}};  // 玄関
    for (std::size_t i = 0; i < views.size(); ++i) {
      RecordStart(w, "VIEW", 0x6, "AcDbViewTableRecord");
      w.Str(2, Text(views[i]));
      w.Int(70, 0);
      const double h = i == 0 ? kHeight : rng_.Range(3000, 8000);
      w.Real(40, h);
      w.Real(10, i == 0 ? kWidth / 2 : rng_.Range(0, kWidth));
      w.Real(20, i == 0 ? kHeight / 2 : rng_.Range(0, kHeight));
      w.Real(41, h * 1.5);
      w.Point(11, 0, 0, 1);
      w.Point(12, 0, 0, 0);
      w.Real(42, 50);
      w.Real(43, 0);
      w.Real(44, 0);
      w.Real(50, 0);
      w.Int(71, 0);
      ++counts_.views;
    }
    w.Str(0, "ENDTAB");

    TableStart(w, "UCS", 0x7, 0);
    w.Str(0, "ENDTAB");

    TableStart(w, "APPID", 0x9, 1);
    RecordStart(w, "APPID", 0x9, "AcDbRegAppTableRecord");
    w.Str(2, "ACAD");
    w.Int(70, 0);
    w.Str(0, "ENDTAB");

    TableStart(w, "BLOCK_RECORD", 0x1, static_cast<int>(kBlocks.size() + 2));
    modelSpace_ = 0x1F;
    paperSpace_ = 0x1B;
    BlockRecord(w, modelSpace_, "*Model_Space");
    BlockRecord(w, paperSpace_, "*Paper_Space");
    for (const BlockDef& b : kBlocks) {
      blockRecords_.push_back(NewHandle());
      BlockRecord(w, blockRecords_.back(), Text(b.name));
    }
    w.Str(0, "ENDTAB");

    w.Str(0, "ENDSEC");
  }

  void BlockRecord(PairWriter& w, std::uint32_t handle, std::string_view name) {
    w.Str(0, "BLOCK_RECORD");
    w.Handle(5, handle);
    w.Handle(330, 0x1);
    w.Str(100, "AcDbSymbolTableRecord");
    w.Str(100, "AcDbBlockTableRecord");
    w.Str(2, name);
  }

  void BlockBegin(PairWriter& w, std::uint32_t record, std::string_view name, bool paper) {
    w.Str(0, "BLOCK");
    w.Handle(5, NewHandle());
    w.Handle(330, record);
    w.Str(100, "AcDbEntity");
    if (paper) w.Int(67, 1);
    w.Str(8, "0");
    w.Str(100, "AcDbBlockBegin");
    w.Str(2, name);
    w.Int(70, 0);
    w.Point(10, 0, 0, 0);
    w.Str(3, name);
    w.Str(1, "");
    ++counts_.blocks;
  }
  void BlockEnd(PairWriter& w, std::uint32_t record, bool paper) {
    w.Str(0, "ENDBLK");
    w.Handle(5, NewHandle());
    w.Handle(330, record);
    w.Str(100, "AcDbEntity");
    if (paper) w.Int(67, 1);
    w.Str(8, "0");
    w.Str(100, "AcDbBlockEnd");
  }

  void Blocks(PairWriter& w) {
    w.Str(0, "SECTION");
    w.Str(2, "BLOCKS");
    BlockBegin(w, modelSpace_, "*Model_Space", false);
    BlockEnd(w, modelSpace_, false);
    BlockBegin(w, paperSpace_, "*Paper_Space", true);
    BlockEnd(w, paperSpace_, true);
    for (std::size_t i = 0; i < kBlocks.size(); ++i) {
      const std::uint32_t owner = blockRecords_[i];
      BlockBegin(w, owner, Text(kBlocks[i].name), false);
      BlockContent(w, owner, kBlocks[i].kind);
      BlockEnd(w, owner, false);
    }
    w.Str(0, "ENDSEC");
  }

  // Objects of a block definition: on layer 0, colour and linetype by block.
  void BlockContent(PairWriter& w, std::uint32_t owner, BlockKind kind) {
    auto line = [&](double x1, double y1, double x2, double y2) {
      EntityStart(w, "LINE", owner, "0", 0, "");
      w.Str(100, "AcDbLine");
      w.Point(10, x1, y1, 0);
      w.Point(11, x2, y2, 0);
      ++counts_.blockLines;
    };
    auto circle = [&](double cx, double cy, double r) {
      EntityStart(w, "CIRCLE", owner, "0", 0, "");
      w.Str(100, "AcDbCircle");
      w.Point(10, cx, cy, 0);
      w.Real(40, r);
      ++counts_.blockCircles;
    };
    auto arc = [&](double cx, double cy, double r, double a0, double a1) {
      EntityStart(w, "ARC", owner, "0", 0, "");
      w.Str(100, "AcDbCircle");
      w.Point(10, cx, cy, 0);
      w.Real(40, r);
      w.Str(100, "AcDbArc");
      w.Real(50, a0);
      w.Real(51, a1);
      ++counts_.blockArcs;
    };
    switch (kind) {
      case BlockKind::Door:
        line(0, 0, 0, 900);
        line(0, 900, 40, 900);
        line(40, 900, 40, 0);
        arc(0, 0, 900, 0, 90);
        break;
      case BlockKind::Window:
        for (double y : {0.0, 35.0, 65.0, 100.0}) line(0, y, 1800, y);
        line(0, 0, 0, 100);
        line(1800, 0, 1800, 100);
        line(900, 35, 900, 65);
        break;
      case BlockKind::Column:
        line(-300, -300, 300, -300);
        line(300, -300, 300, 300);
        line(300, 300, -300, 300);
        line(-300, 300, -300, -300);
        line(-300, -300, 300, 300);
        line(-300, 300, 300, -300);
        break;
      case BlockKind::Bolt:
        circle(0, 0, 6);
        circle(0, 0, 10.3923048454132638);
        line(-12, 0, 12, 0);
        line(0, -12, 0, 12);
        arc(0, 0, 8, 15.5, 344.5);
        break;
      case BlockKind::Toilet:
        arc(0, 250, 190, 180, 360);
        arc(0, 250, 190, 0, 180);
        line(-190, 250, -220, 650);
        line(190, 250, 220, 650);
        line(-220, 650, 220, 650);
        circle(0, 520, 35.5);
        break;
      case BlockKind::Basin:
        line(-300, 0, 300, 0);
        line(300, 0, 300, 450);
        line(300, 450, -300, 450);
        line(-300, 450, -300, 0);
        arc(0, 200, 200, 200.1234567890123, 339.8765432109877);
        circle(0, 380, 20);
        break;
    }
  }

  void EntityStart(PairWriter& w, std::string_view type, std::uint32_t owner,
                   std::string_view layer, int color, std::string_view ltype) {
    w.Str(0, type);
    w.Handle(5, NewHandle());
    w.Handle(330, owner);
    w.Str(100, "AcDbEntity");
    w.Str(8, layer);
    if (!ltype.empty()) w.Str(6, ltype);
    if (color != 0) w.Int(62, color);
  }

  // Layer, colour and linetype of a new ENTITIES object.
  void ModelEntityStart(PairWriter& w, std::string_view type) {
    // Any layer but Defpoints.
    const LayerDef& layer = kLayers[rng_.Below(static_cast<int>(kLayers.size()) - 1)];
    const int color = rng_.Percent(20) ? 1 + rng_.Below(255) : 0;
    const std::string_view ltype = rng_.Percent(5) ? rng_.Pick(kEntityLtypes) : std::string_view();
    EntityStart(w, type, modelSpace_, Text(layer.name), color, ltype);
  }

  double X() { return rng_.Range(0, kWidth); }
  double Y() { return rng_.Range(0, kHeight); }
  double Angle() { return rng_.Range(0, 360); }

  void Entity(PairWriter& w) {
    const int kind = rng_.Below(100);
    if (kind < 40) Line(w);
    else if (kind < 54) Polyline(w);
    else if (kind < 64) Circle(w);
    else if (kind < 80) Arc(w);
    else if (kind < 90) TextEntity(w);
    else Insert(w);
  }

  void Line(PairWriter& w) {
    ModelEntityStart(w, "LINE");
    w.Str(100, "AcDbLine");
    const double x = X(), y = Y();
    double x2 = x, y2 = y;
    // Mostly walls and grid lines along the axes.
    switch (rng_.Below(10)) {
      case 0: case 1: case 2: case 3: x2 = x + rng_.Range(-6000, 6000); break;
      case 4: case 5: case 6: y2 = y + rng_.Range(-6000, 6000); break;
      default: x2 = x + rng_.Range(-3000, 3000); y2 = y + rng_.Range(-3000, 3000); break;
    }
    w.Point(10, x, y, 0);
    w.Point(11, x2, y2, 0);
    ++counts_.lines;
  }

  void Polyline(PairWriter& w) {
    ModelEntityStart(w, "LWPOLYLINE");
    w.Str(100, "AcDbPolyline");
    // Mostly short outlines, now and then a long one.
    const int n = rng_.Percent(10) ? 2 + rng_.Below(40) : 2 + rng_.Below(8);
    const bool closed = n >= 3 && rng_.Percent(40);
    w.Int(90, n);
    w.Int(70, closed ? 1 : 0);
    w.Real(43, 0);
    double x = X(), y = Y();
    for (int i = 0; i < n; ++i) {
      w.Real(10, x);
      w.Real(20, y);
      if (rng_.Percent(30)) {
        double bulge = rng_.Range(-1, 1);
        if (bulge == 0) bulge = 0.4142135623730950;  // tan(22.5°)
        w.Real(42, bulge);
        ++counts_.bulges;
      }
      if (rng_.Percent(50)) x += rng_.Range(-3000, 3000);
      else y += rng_.Range(-3000, 3000);
    }
    ++counts_.polylines;
    counts_.polylineVertices += static_cast<std::size_t>(n);
    if (closed) ++counts_.closedPolylines;
  }

  void Circle(PairWriter& w) {
    ModelEntityStart(w, "CIRCLE");
    w.Str(100, "AcDbCircle");
    w.Point(10, X(), Y(), 0);
    w.Real(40, rng_.Range(10, 1500));
    ++counts_.circles;
  }

  void Arc(PairWriter& w) {
    ModelEntityStart(w, "ARC");
    w.Str(100, "AcDbCircle");
    w.Point(10, X(), Y(), 0);
    w.Real(40, rng_.Range(50, 3000));
    w.Str(100, "AcDbArc");
    const double a0 = Angle();
    double a1 = a0 + rng_.Range(10, 300);
    if (a1 >= 360) a1 -= 360;
    w.Real(50, a0);
    w.Real(51, a1);
    ++counts_.arcs;
  }

  void TextEntity(PairWriter& w) {
    ModelEntityStart(w, "TEXT");
    w.Str(100, "AcDbText");
    w.Point(10, X(), Y(), 0);
    w.Real(40, rng_.Pick(kTextHeights));
    w.Str(1, Text(rng_.Pick(kTexts)));
    if (rng_.Percent(20)) w.Real(50, 90);
    if (rng_.Percent(30)) {
      w.Int(72, 1);
      w.Point(11, X(), Y(), 0);
    }
    w.Str(100, "AcDbText");
    if (rng_.Percent(30)) w.Int(73, 2);
    ++counts_.texts;
  }

  void Insert(PairWriter& w) {
    ModelEntityStart(w, "INSERT");
    w.Str(100, "AcDbBlockReference");
    w.Str(2, Text(rng_.Pick(kBlocks).name));
    w.Point(10, X(), Y(), 0);
    if (rng_.Percent(15)) {  // mirrored
      w.Real(41, -1);
      w.Real(42, 1);
      w.Real(43, 1);
    }
    if (rng_.Percent(40)) w.Real(50, 90.0 * (1 + rng_.Below(3)));
    ++counts_.inserts;
  }

  void Tail(PairWriter& w) {
    w.Str(0, "ENDSEC");
    w.Str(0, "SECTION");
    w.Str(2, "OBJECTS");
    const std::uint32_t root = NewHandle();
    const std::uint32_t groups = NewHandle();
    w.Str(0, "DICTIONARY");
    w.Handle(5, root);
    w.Str(330, "0");
    w.Str(100, "AcDbDictionary");
    w.Int(281, 1);
    w.Str(3, "ACAD_GROUP");
    w.Handle(350, groups);
    w.Str(0, "DICTIONARY");
    w.Handle(5, groups);
    w.Handle(330, root);
    w.Str(100, "AcDbDictionary");
    w.Int(281, 1);
    w.Str(0, "ENDSEC");
    w.Str(0, "EOF");
  }

  const DxfGeneratorOptions& options_;
  DxfGeneratorCounts& counts_;
  Rng rng_;
  std::uint32_t next_ = 0x20;
  std::uint32_t modelSpace_ = 0;
  std::uint32_t paperSpace_ = 0;
  std::vector<std::uint32_t> blockRecords_;
};

}  // namespace

std::string GenerateDxf(const DxfGeneratorOptions& options, DxfGeneratorCounts* counts) {
  DxfGeneratorCounts local;
  Generator g(options, local);
  std::string file = g.Run();
  if (counts) *counts = local;
  return file;
}

bool ParseByteSize(std::string_view text, std::size_t& size) {
  std::size_t unit = 1;
  if (!text.empty() && (text.back() == 'K' || text.back() == 'k')) unit = 1024;
  if (!text.empty() && (text.back() == 'M' || text.back() == 'm')) unit = 1024 * 1024;
  if (unit != 1) text.remove_suffix(1);
  if (text.empty() || text.size() > 12) return false;
  std::size_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<std::size_t>(c - '0');
  }
  size = value * unit;
  return true;
}

bool WriteGeneratedDxf(const std::filesystem::path& path, const DxfGeneratorOptions& options,
                       DxfGeneratorCounts* counts) {
  const std::string file = GenerateDxf(options, counts);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(file.data(), static_cast<std::streamsize>(file.size()));
  out.close();
  return static_cast<bool>(out);
}

}  // namespace kavex
