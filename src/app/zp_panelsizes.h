#pragma once
// The two-size scheme of the dock panels: a panel is either at its reduced
// or at its expanded size, and the user may take the current size as a new
// limit. The minimum never exceeds the maximum.

namespace zv {

struct PanelLimits
{
    int minimum;
    int maximum;
};

// Below the maximum the panel expands to it, otherwise it is reduced.
int expandOrReduce(int current, const PanelLimits &limits);
// The current size as the new minimum; beyond the maximum the two swap roles.
PanelLimits withMinimumFrom(int current, const PanelLimits &limits);
// The current size as the new maximum; below the minimum the two swap roles.
PanelLimits withMaximumFrom(int current, const PanelLimits &limits);

} // namespace zv
