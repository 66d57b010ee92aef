// The version labels.

#include <gtest/gtest.h>

#include <string>

#include "engine/ui/text.h"
#include "game/screens/AppVersionRichText.h"
#include "game/screens/AppVersionText.h"
#include "tests/game/screens/screens_fixture.h"

namespace {

using screens_testing::ScreensFixture;

// Builds a plain and a rich label, each added to an object that already carries its text
// component, runs a single frame and compares both texts with one string. EXPECTED_VERSION must be
// a string literal, because the compiler joins it to "V ": "1.2" would give "V 1.2".
TEST(AppVersionText, BothLabelKindsReadVBlankAndTheAppVersionBeforeTheFirstFrame) {
  ScreensFixture f;
  engine::SceneObject& plain = f.element("Plain", {0, 0}, {300, 60});
  auto& plainText = plain.addComponent<engine::Text>();
  plain.addComponent<tq::vorn::framework::utility::AppVersionText>();
  engine::SceneObject& rich = f.element("Rich", {0, 100}, {300, 60});
  auto& richText = rich.addComponent<engine::RichText>();
  rich.addComponent<tq::vorn::framework::utility::AppVersionRichText>();
  f.t.frame();
  const std::string expected = "V " EXPECTED_VERSION;  // the project's version, as the build gives it
  EXPECT_EQ(plainText.text(), expected);
  EXPECT_EQ(richText.text(), expected);
}

}  // namespace
