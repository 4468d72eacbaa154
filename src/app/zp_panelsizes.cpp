/*
 * Works out panel sizes and limit pairs from the numbers passed in, keeping no state.
 */
#include "zp_panelsizes.h"

namespace zv {

int expandOrReduce(int current, const PanelLimits &limits)
{
    return current < limits.maximum ? limits.maximum : limits.minimum;
}

PanelLimits withMinimumFrom(int current, const PanelLimits &limits)
{
    // With limits 190 and 444, a current 500 gives 444 and 500.
    if (current > limits.maximum)
        return {limits.maximum, current};
    return {current, limits.maximum};
}

PanelLimits withMaximumFrom(int current, const PanelLimits &limits)
{
    if (current < limits.minimum)
        return {current, limits.minimum};
    return {limits.minimum, current};
}

} // namespace zv
