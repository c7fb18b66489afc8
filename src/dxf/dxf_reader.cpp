#include "dxf/dxf_reader.h"

#include <cstddef>
#include <fstream>
#include <new>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "common/ansi_text.h"
#include "common/ascii_text.h"
#include "dxf/dxf_entity_decoder.h"
#include "dxf/dxf_fields.h"
#include "dxf/dxf_lists.h"
#include "dxf/dxf_pair_reader.h"
#include "dxf/dxf_values.h"

namespace kavex {

namespace {

// The progress is reported in this many steps over a file.
constexpr int kProgressSteps = 50;
// Lines quoted in a read error are cut to this many bytes.
constexpr std::size_t kQuotedLineLimit = 4096;

constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// The code page a $DWGCODEPAGE value names ("ANSI_1252", "ansi_932"); 0
// for any other value.
unsigned AnsiCodePageOf(std::string_view value) {
  if (value.size() < 6 || value.size() > 10 || !SameIgnoringAsciiCase(value.substr(0, 5), "ANSI_")) {
    return 0;
  }
  unsigned page = 0;
  for (const char c : value.substr(5)) {
    if (c < '0' || c > '9') return 0;
    page = page * 10 + static_cast<unsigned>(c - '0');
  }
  return page <= 65535 ? page : 0;
}

using namespace dxf_fields;

// The line as a read error quotes it: decoded in the ANSI code
// page, whatever the file's version.
std::string QuoteLine(std::string_view line, unsigned codePage) {
  if (line.size() <= kQuotedLineLimit) return AnsiToUtf8(line, codePage);
  return AnsiToUtf8(line.substr(0, kQuotedLineLimit), codePage) + "…";
}

// One read: the section and table state machine over the pairs, handing
// the objects of block definitions and of the ENTITIES section to the
// entity decoder.
class DxfReader {
 public:
  // Will read `pairs` from an input of `size` bytes.
  DxfReader(DxfModel& model, const DxfReadOptions& options, DxfPairReader& pairs,
            std::uint64_t size)
      : model_(model),
        options_(options),
        pairs_(pairs),
        size_(size),
        sizer_(size, &pairs),
        decoder_(model, text_, sizer_) {
    text_.codePage = options.codePage;
  }

  // Reads every pair, or up to the first that does not read.
  void Run(DxfReadResult& result) {
    DxfPairReader& pairs = pairs_;
    const DxfReadProgress& progress = options_.progress;
    // About size * 65 / 1024 pairs; the progress grows every `step` of them.
    const std::uint64_t estimate = size_ / 1024 * 65 + size_ % 1024 * 65 / 1024;
    const std::uint64_t step = estimate / kProgressSteps + 1;
    std::uint64_t countdown = step;
    int position = 0;

    std::uint64_t count = 0;
    try {
      while (pairs.Next()) {
        ++count;
        if (progress && --countdown == 0) {
          countdown = step;
          if (position < kProgressSteps) progress(++position * 100 / kProgressSteps);
        }
        std::string_view codeLine = pairs.CodeLine();
        if (count == 1 && codeLine.starts_with(kUtf8ByteOrderMark)) {
          // A writer's mark that the text is UTF-8, whatever the version.
          codeLine.remove_prefix(kUtf8ByteOrderMark.size());
          utf8Marked_ = text_.utf8 = true;
        }
        std::int32_t code;
        const std::string_view value = pairs.ValueLine();
        if (!ParseDxfInteger(codeLine, code) || !Pair(code, value)) {
          ReadError(count, pairs.CodeLine(), value, result);
          break;
        }
        // The drawing ends here; writers leave blank lines, blanks, Ctrl-Z
        // or NUL bytes after it.
        if (code == 0 && value == "EOF") return KeepVersion(result);
      }
      if (pairs.Failed()) ReadError(count + 1, {}, {}, result);
    } catch (const std::bad_alloc&) {
      ReadError(count, pairs.CodeLine(), pairs.ValueLine(), result);
    }
    KeepVersion(result);
  }

 private:
  void KeepVersion(DxfReadResult& result) const { result.version = version_; }

  // Steps through the state machine with one pair; false when a value does
  // not convert.
  bool Pair(std::int32_t code, std::string_view value) {
    const bool is0 = code == 0;
    const bool is2 = code == 2;

    // The version and the code page, from the HEADER section.
    if (inHeader_) {
      if (code == 9) {
        awaited_ = value == "$ACADVER"       ? HeaderVariable::Version
                   : value == "$DWGCODEPAGE" ? HeaderVariable::CodePage
                                             : HeaderVariable::None;
      } else if (awaited_ == HeaderVariable::Version && code == 1 && version_.empty()) {
        version_ = AnsiToUtf8(value, text_.codePage);  // ANSI whatever the version
        text_.utf8 = utf8Marked_ || version_ >= std::string_view("AC1021");
      } else if (awaited_ == HeaderVariable::CodePage && code == 3 && options_.codePage == 0) {
        // The file's own code page counts for more than the system's; one
        // the caller names, for more than the file's.
        if (const unsigned page = AnsiCodePageOf(value); page != 0) text_.codePage = page;
      }
    } else if (is2 && value == "HEADER") {
      inHeader_ = true;
    }

    if (layers_.in &&
        !TablePair(layers_, kReadTable<TLayer>, model_.LayerTable, "LAYER", code, value,
                   [this] { model_.LayerTable.push_back(NewLayer({})); })) {
      return false;
    }
    if (views_.in &&
        !TablePair(views_, kReadTable<TViewTbl>, model_.ViewTable, "VIEW", code, value,
                   [this] { SetStartValues(AppendRecord(model_.ViewTable, sizer_)); })) {
      return false;
    }

    if (inTable_ && is2) {
      if (value == "LAYER") layers_.in = true;
      else if (value == "VIEW") views_.in = true;
    }
    if (is0 && value == "TABLE") inTable_ = true;

    if (inBlockHeader_) {
      if (is0) {
        inBlockHeader_ = false;
        inBlockDef_ = true;
      } else if (!ApplyField(kReadTable<TBlockBlk>, model_.BlockHeaders.back(), code, value,
                             text_)) {
        return false;
      }
    }

    if (inBlockDef_) {
      if (!decoder_.DecodePair(code, value, DxfDestination::BlockDefinition,
                               model_.BlockHeaders.back().name)) {
        return false;
      }
    } else if (inEntities_) {
      if (!decoder_.DecodePair(code, value, DxfDestination::Entities, {})) return false;
    }

    if (is0) {
      if (value == "ENDBLK") {
        inBlockDef_ = false;
      } else if (value == "ENDSEC") {
        inBlocks_ = inBlockDef_ = inEntities_ = false;
      } else if (inBlocks_ && value == "BLOCK") {
        SetStartValues(AppendRecord(model_.BlockHeaders, sizer_));
        inBlockHeader_ = true;
      }
    } else if (is2) {
      if (!inBlocks_ && value == "BLOCKS") inBlocks_ = true;
      else if (!inEntities_ && value == "ENTITIES") inEntities_ = true;
    }
    return true;
  }

  // Where the reader is in the LAYER or the VIEW table.
  struct TableState {
    bool in = false;        // inside the table
    bool inRecord = false;  // inside its last record
  };

  // One pair inside a table whose records are the `recordName` objects:
  // fills the open record, the last of `list`, through `fields`; any
  // object ends the record, 0/ENDTAB the table, and a `recordName` object
  // starts a new record with `add`. False when a value does not convert.
  template <class R, std::size_t N, class Add>
  bool TablePair(TableState& table, const FieldTable<R, N>& fields, std::vector<R>& list,
                 std::string_view recordName, std::int32_t code, std::string_view value,
                 Add add) {
    if (table.inRecord) {
      if (code == 0) table.inRecord = false;
      else if (!ApplyField(fields, list.back(), code, value, text_)) return false;
    }
    if (code == 0) {
      if (value == "ENDTAB") {
        table = TableState{};
        inTable_ = false;
      } else if (value == recordName) {
        add();
        table.inRecord = true;
      }
    }
    return true;
  }

  // Reports the failing pair, the n-th, whose lines are 2n-1 and 2n.
  void ReadError(std::uint64_t n, std::string_view codeLine, std::string_view valueLine,
                 DxfReadResult& result) {
    result.status = DxfReadStatus::ReadError;
    const std::string first = std::to_string(2 * n - 1);
    const std::string second = std::to_string(2 * n);
    const std::string code = QuoteLine(codeLine, text_.codePage);
    const std::string value = QuoteLine(valueLine, text_.codePage);
    result.errText = first + ":" + code + "/" + second + ":" + value;
    result.error = DxfReadError{2 * n - 1, code, value};
  }

  DxfModel& model_;
  const DxfReadOptions& options_;
  DxfPairReader& pairs_;
  const std::uint64_t size_;
  DxfTextDecoder text_;
  DxfListSizer sizer_;
  DxfEntityDecoder decoder_;

  std::string version_;
  bool inHeader_ = false;
  enum class HeaderVariable : std::uint8_t { None, Version, CodePage };
  HeaderVariable awaited_ = HeaderVariable::None;  // the variable whose value comes next
  bool utf8Marked_ = false;  // the file began with a UTF-8 byte-order mark
  bool inTable_ = false;
  TableState layers_;
  TableState views_;
  bool inBlocks_ = false;
  bool inBlockHeader_ = false;
  bool inBlockDef_ = false;
  bool inEntities_ = false;
};

// The steps every read ends with but an aborted one: the default layer,
// the lists cut to size.
void Finish(DxfModel& model) {
  if (model.LayerTable.empty()) {
    TLayer layer = NewLayer("0");
    layer.visible = false;  // the default layer of an empty table
    model.LayerTable.push_back(std::move(layer));
  }
  ForEachList(model, [](const char*, auto& list) { TrimList(list); });
}

void Busy(DxfModel& model, DxfReadResult& result) {
  result.status = DxfReadStatus::Busy;
  result.errText = "busy";
  Finish(model);
}

}  // namespace

DxfReadResult ReadDxfBuffer(DxfModel& model, std::string_view bytes,
                            const DxfReadOptions& options) {
  DxfReadResult result;
  model.Clear();
  try {
    DxfPairReader pairs(bytes);
    DxfReader reader(model, options, pairs, bytes.size());
    reader.Run(result);
    Finish(model);
  } catch (...) {
    result = DxfReadResult{DxfReadStatus::Aborted, {}, {}, {}};
  }
  return result;
}

DxfReadResult ReadDxfFile(DxfModel& model, const std::filesystem::path& fileName,
                          const DxfReadOptions& options) {
  namespace fs = std::filesystem;
  DxfReadResult result;
  model.Clear();
  try {
    std::error_code ec;
    const fs::file_status status = fs::status(fileName, ec);
    if (ec || !fs::exists(status) || fs::is_directory(status)) {
      result.status = DxfReadStatus::NoFile;
      Finish(model);
      return result;
    }
    // Pipes and devices could block the read or never end: not readable
    // as a drawing, like a file held open by another program.
    if (!fs::is_regular_file(status)) {
      Busy(model, result);
      return result;
    }
    // Opened for reading only; other programs may keep the file open for
    // reading and writing meanwhile.
    std::ifstream in(fileName, std::ios::binary);
    const std::uintmax_t size = fs::file_size(fileName, ec);
    if (!in.is_open() || ec) {
      Busy(model, result);
      return result;
    }
    DxfPairReader pairs(in);
    DxfReader reader(model, options, pairs, size);
    reader.Run(result);
    in.close();
    Finish(model);
  } catch (...) {
    result = DxfReadResult{DxfReadStatus::Aborted, {}, {}, {}};
  }
  return result;
}

std::string ReadDxf(DxfModel& model, const std::filesystem::path& fileName, std::string& errText,
                    const DxfReadOptions& options) {
  DxfReadResult result = ReadDxfFile(model, fileName, options);
  errText = std::move(result.errText);
  return std::move(result.version);
}

}  // namespace kavex
