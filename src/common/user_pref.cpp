#include "common/user_pref.h"

#include "platform/services/services.h"

void UserPref::Load() {
  pp::PreferenceStore& store = engine().system<pp::Services>().preferences();
  easyMode = store.getInt("easyMode", 1) == 1;
  rateUsShow = store.getInt("rateUsShow", 0) == 1;
  playCount = store.getInt("playCount", 0);
  // Files from before a switch existed have no key for it and read its default.
  holdToLeave = store.getInt("holdToLeave", 1) == 1;
  playCount += 1;
  Save();
}

void UserPref::Save() {
  pp::PreferenceStore& store = engine().system<pp::Services>().preferences();
  store.setInt("easyMode", easyMode ? 1 : 0);
  store.setInt("rateUsShow", rateUsShow ? 1 : 0);
  store.setInt("playCount", playCount);
  store.setInt("holdToLeave", holdToLeave ? 1 : 0);
  store.flush();
}
