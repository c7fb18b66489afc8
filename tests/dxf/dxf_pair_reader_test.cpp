// The split of DXF text into pairs of lines, against a plain line-by-line
// split of the same bytes.
#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "dxf/dxf_pair_reader.h"

namespace kavex {
namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// Lines end at LF, one CR right before it is dropped; the last line needs no
// LF; a code line at the very end has an empty value.
Pairs NaivePairs(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t lf = bytes.find('\n', start);
    if (lf == std::string::npos) {
      lines.push_back(bytes.substr(start));
      break;
    }
    std::size_t stop = lf;
    if (stop > start && bytes[stop - 1] == '\r') --stop;
    lines.push_back(bytes.substr(start, stop - start));
    start = lf + 1;
  }
  Pairs pairs;
  for (std::size_t i = 0; i < lines.size(); i += 2) {
    pairs.emplace_back(lines[i], i + 1 < lines.size() ? lines[i + 1] : std::string());
  }
  return pairs;
}

Pairs ReadAll(DxfPairReader& reader, std::uint64_t size) {
  Pairs pairs;
  std::uint64_t consumed = 0;
  while (reader.Next()) {
    pairs.emplace_back(reader.CodeLine(), reader.ValueLine());
    EXPECT_GT(reader.Consumed(), consumed);
    consumed = reader.Consumed();
  }
  EXPECT_FALSE(reader.Failed());
  EXPECT_EQ(reader.Consumed(), size);
  return pairs;
}

// Short and long lines, empty ones, CR LF and LF, a lone CR, a NUL, with
// and without a line feed at the end.
std::string RandomLines(std::mt19937& random, int mostLines) {
  const std::string pieces[] = {"", "0", "  10", "LINE", "a\rb", std::string("x\0y", 3),
                                "12345.6789012345678901", std::string(31, 'w'),
                                std::string(33, 'v'), std::string(70, 'u')};
  std::string bytes;
  const int lines = static_cast<int>(random() % static_cast<unsigned>(mostLines));
  for (int i = 0; i < lines; ++i) {
    bytes += pieces[random() % std::size(pieces)];
    bytes += random() % 2 == 0 ? "\r\n" : "\n";
  }
  if (random() % 3 == 0) bytes += pieces[random() % std::size(pieces)];
  return bytes;
}

// The pairs are the same whether the bytes come as a buffer or from a
// stream, and wherever the line feeds fall in the stretches the reader
// looks at at once.
TEST(DxfPairReader, SplitsLikeAPlainLineSplit) {
  std::mt19937 random(7);
  for (int round = 0; round < 400; ++round) {
    const std::string bytes = RandomLines(random, 40);
    SCOPED_TRACE(round);
    const Pairs want = NaivePairs(bytes);

    DxfPairReader fromBuffer(bytes);
    EXPECT_EQ(ReadAll(fromBuffer, bytes.size()), want);

    std::istringstream in(bytes);
    DxfPairReader fromStream(in);
    EXPECT_EQ(ReadAll(fromStream, bytes.size()), want);
  }
}

// A stream read in blocks smaller than its lines: lines and pairs cross the
// ends of blocks, and lines longer than the buffer make it grow.
TEST(DxfPairReader, LinesCrossTheEndsOfTinyBlocks) {
  std::mt19937 random(11);
  for (int round = 0; round < 100; ++round) {
    const std::string bytes = RandomLines(random, 200);
    const Pairs want = NaivePairs(bytes);
    for (const std::size_t block : {std::size_t{1}, std::size_t{3}, std::size_t{64}}) {
      SCOPED_TRACE(testing::Message() << "round " << round << ", block " << block);
      std::istringstream in(bytes);
      DxfPairReader fromStream(in, block);
      EXPECT_EQ(ReadAll(fromStream, bytes.size()), want);
    }
  }
}

}  // namespace
}  // namespace kavex
