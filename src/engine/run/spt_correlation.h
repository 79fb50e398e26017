#pragma once

namespace korvu {

// Friction angle (degrees) of a sand from its SPT blow count and the effective
// vertical stress in psi, from the chart of three curves (0, 20 and 40 psi)
// capped by the chart of upper limits. `angle` is in and out: where the chart
// gives no value, the angle passed in is kept, subject to the cap.
void friction_angle_from_spt(double& angle, double blow_count, double stress_psi);

}  // namespace korvu
