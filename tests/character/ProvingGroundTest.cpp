#include <gtest/gtest.h>
#include <cstdio>
#include "character/CharacterController.h"
#include "core/GameManager.h"
#include "platform/animation/Animator.h"
#include "platform/input/Input.h"
#include "platform/physics/Rigidbody.h"
#include "support/Testing.h"

namespace {
using namespace platform;
TEST(Explore, Walk) {
  testing_support::TestEngine t;
  ASSERT_TRUE(t.engine().Scenes().LoadNow("Proving Ground"));
  t.Object("Followers").SetActive(false);
  auto& in = t.engine().GetService<Input>().Script();
  auto* gm = core::GameManager::Instance();
  auto& p = t.Object("Player");
  auto* cc = p.GetComponent<character::CharacterController>();
  auto* an = p.GetComponent<Animator>();
  const char* starts[] = {"Flat", "Flat", "Ramp", "Step", "Wall"};
  for (int scen = 0; scen < 0; ++scen) {
    gm->SetPlayerPosition(&t.Object(std::string("Start Points/") + starts[scen]).Node());
    in.Reset();
    t.Frames(30);
    in.SetAxis("Vertical", 1);
    if (scen == 1) in.Tap("Run");
    for (int i = 0; i < 60 * 9; ++i) {
      t.Frames(1);
      if (i % 30 == 0) {
        Vec3 q = p.Node().Position();
        std::printf("%d f%d pos %.3f %.3f %.3f g%d fwd %.2f v %.2f %.2f st %s walk %.1f run %.1f\n", scen, i, q.x, q.y, q.z, cc->m_IsGrounded,
                    cc->m_ForwardAmount, p.GetComponent<Rigidbody>()->Velocity().z, p.GetComponent<Rigidbody>()->Velocity().y,
                    std::string(an->GetCurrentStateName()).c_str(), an->GetFloat("Walk"), an->GetFloat("Run"));
      }
    }
    if (scen == 1) in.Tap("Run");
  }
  for (int run = 0; run < 2; ++run) {
    gm->SetPlayerPosition(&t.Object("Start Points/Flat").Node());
    in.Reset();
    t.Frames(60);
    in.SetAxis("Vertical", run ? 1.0f : 0.0f);
    t.Frames(60);
    in.Tap("Jump");
    std::string last;
    for (int i = 0; i < 150; ++i) {
      t.Frames(1);
      std::string st(an->GetCurrentStateName());
      std::string nx(an->GetNextStateInfo().name);
      Vec3 q = p.Node().Position();
      if (st + nx != last || i % 10 == 0)
        std::printf("J%d f%d y %.3f vy %.2f g%d jumping %d st %s -> %s cons %u dist %.2f %.2f\n", run, i, q.y, p.GetComponent<Rigidbody>()->Velocity().y,
                    cc->m_IsGrounded, an->GetBool("Jumping"), st.c_str(), nx.c_str(), (unsigned)p.GetComponent<Rigidbody>()->Constraints(), cc->m_GroundCheckDistance, cc->m_GroundCheckDistanceOffset);
      last = st + nx;
    }
  }
  for (auto& e : t.log().Entries()) std::printf("LOG %d %s\n", (int)e.level, e.text.c_str());
}
}
