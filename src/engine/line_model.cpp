#include "engine/line_model.h"

namespace kavex {

LineSet& LineModel::InputSet(Men men) {
  switch (men) {
    case MenLeft: return LeftLines;
    case MenPlan: return PlanLines;
    default: return RightLines;
  }
}

const LineSet& LineModel::InputSet(Men men) const {
  return const_cast<LineModel*>(this)->InputSet(men);
}

}  // namespace kavex
