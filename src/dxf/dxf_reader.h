// Reads a text DXF file, as a CAD application's DXFOUT writes it, into the
// entity model: the version from the HEADER section, the LAYER and VIEW
// tables, the block headers and block definitions of the BLOCKS section and
// the objects of the ENTITIES section. Everything else is skipped. Block
// references are kept as INSERT records, not expanded.
//
// Outcomes of odd input, all without a crash or a hang:
// - a missing file (or a folder): nothing read, no message, empty errText;
// - a file that cannot be opened or sized, or that is no regular file (a
//   pipe, a device): the busy case;
// - an empty file: a complete read of nothing;
// - a code line that is no integer (letters, a trailing blank, an empty
//   line, a number beyond 32 bits), or a value that is no integer or real
//   where one is expected (a comma as decimal point, a number beyond the
//   range of its field): a read error naming that pair's two lines;
// - binary DXF: its first line "AutoCAD Binary DXF" is no group code, so a
//   read error at lines 1 and 2;
// - line ends: LF or CR LF; a CR elsewhere is part of the line. A file with
//   CR-only line ends is therefore one long line that is no group code: a
//   read error at lines 1 and 2. A very long line is read whole, however
//   long; NUL is an ordinary byte;
// - a file cut short anywhere: the pairs up to the cut are read; the object
//   being read stays as far as it was filled; a cut right after a code line
//   gives an empty value line, which is a read error where a number is
//   expected. The read ends at 0/EOF: whatever follows (blank lines,
//   blanks, Ctrl-Z, NUL bytes) is not looked at;
// - a UTF-8 byte-order mark at the start: skipped, and the strings read
//   as UTF-8 whatever the version;
// - strings of files older than AC1021 are decoded in the code page the
//   file's $DWGCODEPAGE names (ANSI_1252, ANSI_932, ...), unless the
//   caller names one; else in the system's;
// - the groups of an MTEXT's embedded object (from group 101 on) do not
//   fill the MTEXT's fields;
// - an input/output error while reading, or memory running out: a read
//   error at the pair being read.
// The lines of a read error are quoted cut to their first 4096 bytes,
// followed by "…". The reader shows nothing itself: it returns what
// happened, and the caller decides what the user reads.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "dxf/entity_model.h"

namespace kavex {

// How far a read has come: called with the share of the file read so far,
// in whole percent, each time it grows by 2 (about 50 times over a file),
// never above 100. The share is estimated from the file's size.
using DxfReadProgress = std::function<void(int percent)>;

struct DxfReadOptions {
  DxfReadProgress progress;  // empty: not reported
  unsigned codePage = 0;     // ANSI code page of older files; 0: the file's, else the system's
};

enum class DxfReadStatus : std::uint8_t {
  Complete,   // read to the end of the file
  NoFile,     // no such file: nothing read
  Busy,       // the file exists but could not be opened or sized
  ReadError,  // a pair that does not read; errText names its lines
  Aborted,    // an unexpected failure (while opening, say): lists left as they are
};

// The pair that did not read: the number of its code line (its value line
// is the next) and both lines as text, decoded in the ANSI code page.
struct DxfReadError {
  std::uint64_t codeLine = 0;  // 0: no read error
  std::string codeText;
  std::string valueText;
};

struct DxfReadResult {
  DxfReadStatus status = DxfReadStatus::Complete;
  std::string version;  // $ACADVER; empty when the file has none
  std::string errText;  // "busy", the read-error position text, or empty
  DxfReadError error;   // the failing pair of a ReadError
};

// Reads the file at `fileName` into `model`, which is emptied first. On
// every outcome but Aborted, LayerTable ends non-empty and the lists hold
// exactly the records read.
DxfReadResult ReadDxfFile(DxfModel& model, const std::filesystem::path& fileName,
                          const DxfReadOptions& options = {});

// Reads DXF text held in memory, as ReadDxfFile does a file's bytes.
DxfReadResult ReadDxfBuffer(DxfModel& model, std::string_view bytes,
                            const DxfReadOptions& options = {});

// ReadDxfFile with the version as the result and errText as an out
// argument.
std::string ReadDxf(DxfModel& model, const std::filesystem::path& fileName, std::string& errText,
                    const DxfReadOptions& options = {});

}  // namespace kavex
