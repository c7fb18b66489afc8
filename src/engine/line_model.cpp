#include "engine/line_model.h"

namespace kavex {

LineSet& LineModel::InputSet(std::int32_t men) {
  switch (men) {
    case MenLeft: return LeftLines;
    case MenPlan: return PlanLines;
    default: return RightLines;
  }
}

const LineSet& LineModel::InputSet(std::int32_t men) const {
  return const_cast<LineModel*>(this)->InputSet(men);
}

}  // namespace kavex
