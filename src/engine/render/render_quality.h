#pragma once
// What each graphics quality level (0..6) draws.

namespace ark {

struct QualityProfile {
  float resolutionScale = 1;  // of the window's size for the 3D scene [Limit: 0..1]
  int msaaSamples = 0;        // 0 = no edge smoothing
  int shadowMapSize = 0;      // 0 = no shadows [Units: texels]
  bool softShadows = false;   // several taps per shadow lookup
  float shadowDistance = 0;   // shadows cover this far around the view [Units: m]
};

/// The profile of a level; levels outside 0..6 take the nearest one.
const QualityProfile& QualityProfileFor(int level);

}  // namespace ark
