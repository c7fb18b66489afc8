// The steps of a capture: which view is being captured and what the CAD
// application waits for from the user.
#pragma once

#include <optional>

#include "engine/line_model.h"

namespace kavex {

// The values are the ones the window has always kept: the hundreds name
// the view (1 right elevation, 2 left elevation, 3 plan), the units the
// phase (1 selecting the objects, 2 picking the base point).
enum class CaptureStage : int {
  Idle = 0,
  RightSelect = 101,
  RightBasePoint = 102,
  LeftSelect = 201,
  LeftBasePoint = 202,
  PlanSelect = 301,
  PlanBasePoint = 302,
};

enum class CapturePhase { Select, BasePoint };

// The stage of view `men` in `phase`.
constexpr CaptureStage StageOf(Men men, CapturePhase phase) {
  const bool select = phase == CapturePhase::Select;
  switch (men) {
    case MenRight: return select ? CaptureStage::RightSelect : CaptureStage::RightBasePoint;
    case MenLeft: return select ? CaptureStage::LeftSelect : CaptureStage::LeftBasePoint;
    case MenPlan: return select ? CaptureStage::PlanSelect : CaptureStage::PlanBasePoint;
  }
  return CaptureStage::Idle;
}

// The view a stage captures; nothing for Idle.
constexpr std::optional<Men> StageView(CaptureStage stage) {
  switch (stage) {
    case CaptureStage::RightSelect:
    case CaptureStage::RightBasePoint: return MenRight;
    case CaptureStage::LeftSelect:
    case CaptureStage::LeftBasePoint: return MenLeft;
    case CaptureStage::PlanSelect:
    case CaptureStage::PlanBasePoint: return MenPlan;
    case CaptureStage::Idle: break;
  }
  return std::nullopt;
}

// What the CAD application waits for at a stage other than Idle.
constexpr CapturePhase StagePhase(CaptureStage stage) {
  switch (stage) {
    case CaptureStage::RightBasePoint:
    case CaptureStage::LeftBasePoint:
    case CaptureStage::PlanBasePoint: return CapturePhase::BasePoint;
    default: return CapturePhase::Select;
  }
}

}  // namespace kavex
