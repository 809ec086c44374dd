#pragma once
// Parameters of a navigation mesh build: the agent and the voxel grid Recast works on.

namespace ark {

struct NavBuildSettings {
  float agentRadius = 0.5f;  ///< [Units: m]
  float agentHeight = 2.0f;  ///< [Units: m]
  float agentClimb = 0.4f;   ///< highest step [Units: m]
  float agentSlope = 45.0f;  ///< steepest walkable slope [Units: degrees]
  /// Voxel size across and up; 0.3 m keeps a 1 km world to about 11 million columns while the
  /// agent's radius still spans two cells.
  float cellSize = 0.3f;
  float cellHeight = 0.2f;
  int tileSize = 128;                   ///< tile edge [Units: cells]
  float maxEdgeLength = 12.0f;          ///< longest polygon edge along the mesh border [Units: m]
  float maxSimplificationError = 1.3f;  ///< of border outlines [Units: cells]
  int minRegionSize = 8;     ///< islands smaller than this squared are dropped [Units: cells]
  int mergeRegionSize = 20;  ///< regions smaller than this squared are merged [Units: cells]
  float detailSampleDistance = 6.0f;  ///< [Units: cells]
  float detailSampleMaxError = 1.0f;  ///< [Units: cell heights]
};

}  // namespace ark
