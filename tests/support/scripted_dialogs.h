// Dialogs for in-process tests: answers from a script, every question and
// message kept.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/dialogs.h"

namespace kavex::test {

class ScriptedDialogs : public Dialogs {
 public:
  std::deque<bool> yesNo;                          // answers, Yes = true
  std::deque<std::optional<std::string>> inputs;  // answers, nothing = Cancel
  std::vector<std::string> asked;                  // caption | text (| preset)
  std::vector<std::string> errors;
  // Run while each question or message is open, as the window's events
  // that come meanwhile (a timer's tick).
  std::function<void()> whileOpen;

  bool AskYesNo(std::string_view text, std::string_view caption) override {
    asked.push_back(std::string(caption) + "|" + std::string(text));
    if (whileOpen) whileOpen();
    const bool yes = !yesNo.empty() && yesNo.front();
    if (!yesNo.empty()) yesNo.pop_front();
    return yes;
  }
  std::optional<std::string> AskInput(std::string_view caption, std::string_view label,
                                      std::string_view preset) override {
    asked.push_back(std::string(caption) + "|" + std::string(label) + "|" + std::string(preset));
    if (whileOpen) whileOpen();
    std::optional<std::string> answer = inputs.empty() ? std::nullopt : inputs.front();
    if (!inputs.empty()) inputs.pop_front();
    return answer;
  }
  void ShowError(std::string_view text) override {
    errors.emplace_back(text);
    if (whileOpen) whileOpen();
  }
  std::vector<std::string> messages;  // caption | text
  void ShowMessage(std::string_view text, std::string_view caption) override {
    messages.push_back(std::string(caption) + "|" + std::string(text));
    if (whileOpen) whileOpen();
  }
};

}  // namespace kavex::test
