#include "common/user_pref.h"

#include <limits>

#include "platform/services/services.h"

void UserPref::Load() {
  pp::PreferenceStore& store = engine().system<pp::Services>().preferences();
  easyMode = store.getInt("easyMode", 1) == 1;
  rateUsShow = store.getInt("rateUsShow", 0) == 1;
  playCount = store.getInt("playCount", 0);
  // A stored count at the top of its range stays there: one more would wrap it negative, and
  // the menus would take a child who played for ever for one who never did.
  if (playCount < std::numeric_limits<int>::max()) playCount += 1;
  Save();
}

void UserPref::Save() {
  pp::PreferenceStore& store = engine().system<pp::Services>().preferences();
  store.setInt("easyMode", easyMode ? 1 : 0);
  store.setInt("rateUsShow", rateUsShow ? 1 : 0);
  store.setInt("playCount", playCount);
  store.flush();
}
