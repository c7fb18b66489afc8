// AnsiToUtf8 on systems without a Windows code page: iconv, with code page
// 0 standing for 932 (Shift-JIS as Windows extends it), the code page of the
// CAD installations this program serves.
#include <iconv.h>

#include <cerrno>
#include <string>

#include "common/ansi_text.h"

namespace kavex {

namespace {

constexpr unsigned kDefaultCodePage = 932;

std::string IconvName(unsigned codePage) {
  if (codePage == 65001) return "UTF-8";
  if (codePage == 20127) return "ASCII";
  if (codePage == 28591) return "ISO-8859-1";
  return "CP" + std::to_string(codePage);
}

// One conversion descriptor per thread, kept for the last code page asked
// for: opening one costs far more than converting a short string.
class IconvCache {
 public:
  ~IconvCache() { Close(); }

  // The descriptor for `codePage`, or (iconv_t)-1 when iconv knows none.
  iconv_t Get(unsigned codePage) {
    if (codePage != codePage_ || !valid_) {
      Close();
      codePage_ = codePage;
      handle_ = iconv_open("UTF-8", IconvName(codePage).c_str());
      valid_ = true;
    }
    if (handle_ != reinterpret_cast<iconv_t>(-1)) {
      iconv(handle_, nullptr, nullptr, nullptr, nullptr);  // back to the initial state
    }
    return handle_;
  }

 private:
  void Close() {
    if (valid_ && handle_ != reinterpret_cast<iconv_t>(-1)) iconv_close(handle_);
    valid_ = false;
  }

  unsigned codePage_ = 0;
  bool valid_ = false;
  iconv_t handle_ = reinterpret_cast<iconv_t>(-1);
};

constexpr char kReplacement[] = "\xEF\xBF\xBD";

}  // namespace

std::string AnsiToUtf8(std::string_view bytes, unsigned codePage) {
  if (IsAscii(bytes)) return std::string(bytes);
  if (codePage == 0) codePage = kDefaultCodePage;
  if (codePage == 65001) return SanitizeUtf8(bytes);

  thread_local IconvCache cache;
  iconv_t cd = cache.Get(codePage);
  std::string out;
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    // An unknown code page: ASCII survives, the rest is replaced.
    for (char c : bytes) {
      if (static_cast<unsigned char>(c) < 0x80) out.push_back(c);
      else out += kReplacement;
    }
    return out;
  }

  out.resize(bytes.size() * 4 + 16);
  char* in = const_cast<char*>(bytes.data());
  std::size_t inLeft = bytes.size();
  std::size_t done = 0;
  while (inLeft > 0) {
    char* dst = out.data() + done;
    std::size_t dstLeft = out.size() - done;
    const std::size_t r = iconv(cd, &in, &inLeft, &dst, &dstLeft);
    done = out.size() - dstLeft;
    if (r != static_cast<std::size_t>(-1)) break;
    if (errno == E2BIG) {
      out.resize(out.size() * 2);
      continue;
    }
    // EILSEQ: a byte that does not decode; EINVAL: a sequence cut short at
    // the end. Either way one byte is replaced and the rest goes on.
    if (out.size() - done < sizeof kReplacement) out.resize(out.size() * 2);
    out.replace(done, sizeof kReplacement - 1, kReplacement);
    done += sizeof kReplacement - 1;
    ++in;
    --inLeft;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
  }
  out.resize(done);
  return out;
}

}  // namespace kavex
