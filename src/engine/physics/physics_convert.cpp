/*
 * Formats values for error lines at the stream's default six significant digits, so 0.1234567
 * reads 0.123457.
 */
#include "engine/physics/physics_convert.h"

#include <sstream>

namespace ark {

std::string DescribeNumber(float value) {
  std::ostringstream text;
  text << value;
  return text.str();
}

std::string DescribeVec(Vec3 v) {
  std::ostringstream text;
  text << '(' << v.x << ", " << v.y << ", " << v.z << ')';
  return text.str();
}

}  // namespace ark
