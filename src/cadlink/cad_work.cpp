#include "cadlink/cad_link.h"

namespace kavex {

CadStatus ReachStatus(AcadInstance found, bool foundAlive, AcadInstance bound, bool boundAlive) {
  if (!found || !foundAlive) return CadStatus::NoCad;
  if (!bound || found == bound) return CadStatus::Ok;
  return boundAlive ? CadStatus::OtherCad : CadStatus::NoCad;
}

bool CadWork::Begin() {
  link_.BindAcad({});
  if (!link_.ActivateAcad()) {
    failure_ = link_.LastStatus() == CadStatus::Ok ? CadStatus::NoCad : link_.LastStatus();
    return false;
  }
  cad_ = link_.FoundAcad();
  link_.BindAcad(cad_);
  failure_ = CadStatus::Ok;
  return true;
}

bool CadWork::Took() {
  if (link_.LastStatus() != CadStatus::Ok) failure_ = link_.LastStatus();
  return !Failed();
}

bool CadWork::ActivateAcad() {
  if (Failed()) return false;
  const bool active = link_.ActivateAcad();
  if (!Took()) return false;
  if (!active) failure_ = CadStatus::NoCad;
  return active;
}

bool CadWork::SendAcadCommand(std::string_view text) {
  if (Failed()) return false;
  const bool sent = link_.SendAcadCommand(text);
  if (!Took()) return false;
  // A refusal without a reason is a command that did not arrive all the
  // same.
  if (!sent) failure_ = CadStatus::NoCad;
  return sent;
}

std::string CadWork::CommandLineText() {
  if (Failed()) return {};
  std::string text = link_.CommandLineText();
  return Took() ? text : std::string();
}

std::string CadWork::HistoryText() {
  if (Failed()) return {};
  std::string text = link_.HistoryText();
  return Took() ? text : std::string();
}

}  // namespace kavex
