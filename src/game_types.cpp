/*
 * Passes one registry through the register_types function of the platform and then of each game
 * module.
 */
#include "game_types.h"

#include "camera/register_types.h"
#include "character/register_types.h"
#include "ads/register_types.h"
#include "core/register_types.h"
#include "cutscenes/register_types.h"
#include "data/register_types.h"
#include "dialogue/register_types.h"
#include "missions/register_types.h"
#include "navigation/register_types.h"
#include "platform/register_types.h"
#include "triggers/register_types.h"
#include "ui/register_types.h"

void RegisterGameTypes(platform::Registry& registry) {
  // The platform goes first because game types build on it: the dialogue records, for example,
  // have platform event lists and blends as fields.
  platform::register_types(registry);
  data::register_types(registry);
  ads::register_types(registry);
  core::register_types(registry);
  character::register_types(registry);
  camera::register_types(registry);
  cutscenes::register_types(registry);
  triggers::register_types(registry);
  navigation::register_types(registry);
  ui::register_types(registry);
  missions::register_types(registry);
  // A module needs both its include and its call here; without the call its types are not
  // registered by this function.
  dialogue::register_types(registry);
}
