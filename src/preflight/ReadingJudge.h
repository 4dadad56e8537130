#pragma once

#include "measure/Combination.h"

#include <array>
#include <optional>
#include <vector>

// The misread check asked which of two readings of a patch is the right one: the patch's colour is
// predicted from its neighbours in CMYK on the same chart, and a reading is kept when it lies near
// that prediction and the other is clearly a misread. Otherwise there is no answer, and the two
// readings are averaged and flagged.
namespace preflight {

// cmyk: every written patch's C M Y K in percent (none where unknown); lab: its L*a*b* so far (the
// readings' mean). Patches without CMYK or L*a*b* are left out of the prediction.
measure::MisreadJudge NeighbourJudge(const std::vector<std::optional<std::array<double, 4>>>& cmyk,
                                     const std::vector<colour::Lab>& lab);

} // namespace preflight
