/*
 * Checks the easing curves against a table of known values and against rules that the curves
 * share. The table pins each shape at three points; the other tests check that progress outside 0
 * to 1 is clamped, that both ends are hit exactly, and that the In, Out and InOut forms of a
 * family mirror each other. The rule tests walk one shared list of curves, and its order is what
 * lets the mirror test find a family by index.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/tween/ease.h"

namespace {

using engine::Ease;
using engine::evaluate;

// Linear stands alone at index 0, and each family follows as In, Out, InOut. The mirror test steps
// by three from index 1, so a new family has to go in as a full triple in that order.
constexpr std::array kAll = {
    Ease::Linear,    Ease::InSine,     Ease::OutSine,      Ease::InOutSine, Ease::InQuad,     Ease::OutQuad,
    Ease::InOutQuad, Ease::InCubic,    Ease::OutCubic,     Ease::InOutCubic, Ease::InQuart,   Ease::OutQuart,
    Ease::InOutQuart, Ease::InQuint,   Ease::OutQuint,     Ease::InOutQuint, Ease::InExpo,    Ease::OutExpo,
    Ease::InOutExpo, Ease::InCirc,     Ease::OutCirc,      Ease::InOutCirc, Ease::InBack,     Ease::OutBack,
    Ease::InOutBack, Ease::InElastic,  Ease::OutElastic,   Ease::InOutElastic, Ease::InBounce, Ease::OutBounce,
    Ease::InOutBounce,
};

struct EaseRow {
  Ease ease;
  std::array<float, 3> at;  // values at t = 0.25, 0.5, 0.75
};

TEST(Ease, ValuesAtQuarterPoints) {
  // InQuad is t squared, so 0.25 gives 0.0625. In the first half an InOut curve is half its In
  // curve at 2t, so InOutQuad at 0.25 is 0.25 / 2 = 0.125; the Back and Elastic rows do not follow
  // this.
  const std::vector<EaseRow> table = {
      {Ease::Linear, {0.250000f, 0.500000f, 0.750000f}},
      {Ease::InSine, {0.076120f, 0.292893f, 0.617317f}},
      {Ease::OutSine, {0.382683f, 0.707107f, 0.923880f}},
      {Ease::InOutSine, {0.146447f, 0.500000f, 0.853553f}},
      {Ease::InQuad, {0.062500f, 0.250000f, 0.562500f}},
      {Ease::OutQuad, {0.437500f, 0.750000f, 0.937500f}},
      {Ease::InOutQuad, {0.125000f, 0.500000f, 0.875000f}},
      {Ease::InCubic, {0.015625f, 0.125000f, 0.421875f}},
      {Ease::OutCubic, {0.578125f, 0.875000f, 0.984375f}},
      {Ease::InOutCubic, {0.062500f, 0.500000f, 0.937500f}},
      {Ease::InQuart, {0.003906f, 0.062500f, 0.316406f}},
      {Ease::OutQuart, {0.683594f, 0.937500f, 0.996094f}},
      {Ease::InOutQuart, {0.031250f, 0.500000f, 0.968750f}},
      {Ease::InQuint, {0.000977f, 0.031250f, 0.237305f}},
      {Ease::OutQuint, {0.762695f, 0.968750f, 0.999023f}},
      {Ease::InOutQuint, {0.015625f, 0.500000f, 0.984375f}},
      {Ease::InExpo, {0.005524f, 0.031250f, 0.176777f}},
      {Ease::OutExpo, {0.823223f, 0.968750f, 0.994476f}},
      {Ease::InOutExpo, {0.015625f, 0.500000f, 0.984375f}},
      {Ease::InCirc, {0.031754f, 0.133975f, 0.338562f}},
      {Ease::OutCirc, {0.661438f, 0.866025f, 0.968246f}},
      {Ease::InOutCirc, {0.066987f, 0.500000f, 0.933013f}},
      {Ease::InBack, {-0.064137f, -0.087698f, 0.182590f}},
      {Ease::OutBack, {0.817410f, 1.087697f, 1.064137f}},
      {Ease::InOutBack, {-0.099682f, 0.500000f, 1.099682f}},
      {Ease::InElastic, {-0.005524f, -0.015625f, 0.088388f}},
      {Ease::OutElastic, {0.911612f, 1.015625f, 1.005524f}},
      {Ease::InOutElastic, {0.011969f, 0.500000f, 0.988031f}},
      {Ease::InBounce, {0.027344f, 0.234375f, 0.527344f}},
      {Ease::OutBounce, {0.472656f, 0.765625f, 0.972656f}},
      {Ease::InOutBounce, {0.117188f, 0.500000f, 0.882812f}},
  };
  // A curve added to the list without a row here stops the test.
  ASSERT_EQ(table.size(), kAll.size());
  for (const EaseRow& row : table) {
    SCOPED_TRACE(static_cast<int>(row.ease));
    EXPECT_NEAR(evaluate(row.ease, 0.25f), row.at[0], 2e-5f);
    EXPECT_NEAR(evaluate(row.ease, 0.5f), row.at[1], 2e-5f);
    EXPECT_NEAR(evaluate(row.ease, 0.75f), row.at[2], 2e-5f);
  }
}

TEST(Ease, OvershootingCurvesLeaveTheUnitRange) {
  // OutBack peaks 10 % past the end; InOutElastic swings about 12 % past both ends.
  EXPECT_NEAR(evaluate(Ease::OutBack, 0.58f), 1.100004f, 1e-5f);
  EXPECT_NEAR(evaluate(Ease::InOutElastic, 0.4f), -0.117462f, 1e-5f);
  EXPECT_NEAR(evaluate(Ease::InOutElastic, 0.6f), 1.117462f, 1e-5f);
}

TEST(Ease, EveryCurveRunsFromZeroToOneAndClampsProgress) {
  for (Ease e : kAll) {
    SCOPED_TRACE(static_cast<int>(e));
    // The ends are compared without tolerance. A bare 2^(10t - 10) for InExpo would give about
    // 0.00098 at t = 0, so an exact zero needs the end handled apart from the formula.
    EXPECT_EQ(evaluate(e, 0.0f), 0.0f);
    EXPECT_EQ(evaluate(e, 1.0f), 1.0f);
    EXPECT_EQ(evaluate(e, -0.5f), 0.0f);
    EXPECT_EQ(evaluate(e, 1.5f), 1.0f);
  }
}

TEST(Ease, InIsOutMirroredAndInOutIsPointSymmetric) {
  for (std::size_t family = 1; family < kAll.size(); family += 3) {
    const Ease in = kAll[family], out = kAll[family + 1], inOut = kAll[family + 2];
    SCOPED_TRACE(static_cast<int>(in));
    for (float t = 0.05f; t < 1.0f; t += 0.1f) {
      // For InQuad at 0.25 the rule reads 0.0625 = 1 - 0.9375, where 0.9375 is OutQuad at 0.75.
      EXPECT_NEAR(evaluate(in, t), 1.0f - evaluate(out, 1.0f - t), 1e-4f) << "t=" << t;
      EXPECT_NEAR(evaluate(inOut, t), 1.0f - evaluate(inOut, 1.0f - t), 1e-4f) << "t=" << t;
    }
  }
}

TEST(Ease, DefaultIsOutQuad) { EXPECT_EQ(engine::kDefaultEase, Ease::OutQuad); }

}  // namespace
