#include "common/user_pref.h"

#include "platform/services/services.h"

void UserPref::Load() {
  Read();
  playCount += 1;
  Save();
}

void UserPref::Read() {
  pp::PreferenceStore& store = engine().system<pp::Services>().preferences();
  easyMode = store.getInt("easyMode", 1) == 1;
  rateUsShow = store.getInt("rateUsShow", 0) == 1;
  playCount = store.getInt("playCount", 0);
}

void UserPref::Save() {
  pp::PreferenceStore& store = engine().system<pp::Services>().preferences();
  store.setInt("easyMode", easyMode ? 1 : 0);
  store.setInt("rateUsShow", rateUsShow ? 1 : 0);
  store.setInt("playCount", playCount);
  store.flush();
}
