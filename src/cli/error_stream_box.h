// The DXF reader's message boxes, as lines on the command-line tool's error
// stream.
#pragma once

#include <string>

#include "dxf/dxf_reader.h"

namespace kavex {

class ErrorStreamBox : public DxfMessageBox {
 public:
  explicit ErrorStreamBox(std::string& err) : err_(err) {}
  void Show(std::uintptr_t, const std::string& text, const std::string& caption) override {
    err_ += caption + ": " + text + "\n";
  }

 private:
  std::string& err_;
};

}  // namespace kavex
