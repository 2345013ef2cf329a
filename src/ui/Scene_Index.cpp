/*
 * Stores 0 in Environmentindex, not in the EnironmentIndex that picks the environment.
 */
#include "ui/Scene_Index.h"

#include "data/PrefKeys.h"

namespace ui {

void Scene_Index::OnFirstFrame() { data::Environmentindex.Set(0); }

}  // namespace ui
