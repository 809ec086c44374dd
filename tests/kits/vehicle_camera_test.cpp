#include <gtest/gtest.h>

#include "platform/input.h"
#include "platform/transform.h"
#include "vehicle_test_scene.h"

namespace ark {
namespace {

using vehicle_test::VehicleTest;

class VehicleCameraTest : public VehicleTest {
 protected:
  CarCamera& Camera(CarController& car) {
    auto& camera = world.CreateObject("car camera").AddComponent<CarCamera>();
    camera.target = car;
    return camera;
  }
  Vec3 CameraPosition(const CarCamera& camera) { return camera.transform().position(); }
};

TEST_F(VehicleCameraTest, StaysBehindTheVehicleAndLooksAtIt) {
  Floor();
  CarController& car = Truck();
  CarCamera& camera = Camera(car);
  EXPECT_EQ(CarCamera::instance, &camera);
  car.SetInput(1, 0, 0, false);
  Run(3);
  const Vec3 to_car = car.transform().position() - CameraPosition(camera);
  EXPECT_GT(to_car.z, camera.distance * 0.7f);  // behind while it drives away
  EXPECT_LT(to_car.z, camera.distance * 1.5f);
  EXPECT_NEAR(to_car.x, 0, 0.3f);
  EXPECT_GT(CameraPosition(camera).y, car.transform().position().y + 1);
  EXPECT_GT(glm::dot(camera.transform().forward(), glm::normalize(to_car)), 0.95f);
}

// A vehicle twice the reference length is framed from twice as far and high; a trigger on it
// (a loading bay) does not count toward its length.
TEST_F(VehicleCameraTest, ALongVehicleIsFramedInProportionToItsLength) {
  Floor();
  CarController& car = Truck();
  GameObject& trailer = world.CreateObject("trailer", &car.transform());
  auto& body = trailer.AddComponent<BoxCollider>();
  body.size = {2.4f, 2, 2 * 5.5f};
  body.center = {0, 1.5f, -3};
  GameObject& bay = world.CreateObject("bay", &car.transform());
  auto& volume = bay.AddComponent<BoxCollider>();
  volume.isTrigger = true;
  volume.size = {3, 2, 40};
  CarCamera& camera = Camera(car);
  Run(1);
  const Vec3 offset = CameraPosition(camera) - car.transform().position();
  EXPECT_NEAR(-offset.z, 2 * camera.distance, 0.3f);
  EXPECT_NEAR(offset.y, 2 * camera.height, 0.3f);
}

TEST_F(VehicleCameraTest, OrbitAngleTurnsTheCameraAroundTheVehicle) {
  Floor();
  CarController& car = Truck();
  CarCamera& camera = Camera(car);
  Run(0.5f);
  camera.orbitX = 90;  // to the left of a vehicle facing +z
  Run(2);
  const Vec3 offset = CameraPosition(camera) - car.transform().position();
  EXPECT_NEAR(offset.x, -camera.distance, 0.3f);
  EXPECT_NEAR(offset.z, 0, 0.3f);

  // Dragging the mouse to the right turns the orbit.
  world.input().PointerDown(0, {100, 100});
  world.Step(0.02f);
  world.input().PointerMove(0, {200, 100});
  world.Step(0.02f);
  EXPECT_FLOAT_EQ(camera.orbitX, 90 + 100 * camera.orbitDragSpeed);
}

TEST_F(VehicleCameraTest, WallBehindTheVehiclePullsTheCameraIn) {
  Floor();
  CarController& car = Truck();
  Box("wall", {0, 2, -4.5f}, {20, 6, 1});  // its face toward the truck at z = -4
  CarCamera& camera = Camera(car);
  for (int i = 0; i < 100; ++i) {
    world.Step(0.02f);
    ASSERT_GT(CameraPosition(camera).z, -4 + 0.1f) << "frame " << i;
  }
  EXPECT_LT(CameraPosition(camera).z, -2);  // as far back as the wall allows
}

}  // namespace
}  // namespace ark
