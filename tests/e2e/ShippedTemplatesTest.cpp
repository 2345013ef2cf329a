// What ships: every template in content/templates builds on its own.
#include <gtest/gtest.h>

#include <string>

#include "platform/content/SceneLoader.h"
#include "platform/scene/SceneManager.h"
#include "support/Testing.h"

namespace {

using platform::TemplateNames;
using testing_support::TestEngine;

TEST(ShippedTemplates, EveryTemplateBuilds) {
  TestEngine t;
  const auto names = TemplateNames(ZUMBREL_CONTENT_DIR);
  for (const std::string& name : names) {
    std::string error;
    EXPECT_TRUE(t.engine().Scenes().CheckTemplate(name, error)) << error;
  }
}

}  // namespace
