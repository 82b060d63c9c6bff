// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/install.h"

#include <cstdio>
#include <filesystem>

#include "backend/sdl/system_info.h"
#include "platform/data/asset_catalog.h"
#include "platform/services/data_folder.h"
#include "platform/services/services.h"
#include "platform/text/translations.h"

namespace pp::app {

namespace {

// The data of an installed game, found from where the binary stands (bin/ and share/pieceplay
// under one prefix, wherever that is); empty when this binary is not installed, as in the build
// folder, whose binary uses the source tree's assets/.
std::filesystem::path installedData() {
  std::filesystem::path bin = sdl::executableFolder();
  if (bin.empty()) return {};
  std::filesystem::path data = (bin / PIECEPLAY_DATA_FROM_BINARY).lexically_normal();
  std::error_code ec;
  return std::filesystem::exists(data / "scenes" / "game.yaml", ec) ? data
                                                                    : std::filesystem::path();
}

void chooseLanguage(Engine& engine, const std::string& asked) {
  std::vector<std::string> wanted =
      asked.empty() ? sdl::preferredLanguages() : languageCandidates(asked);
  std::filesystem::path folder = engine.system<AssetCatalog>().resolve(kLocaleFolder);
  std::string shown = engine.system<Translations>().choose(folder, wanted);
  // Only the asked language is worth a warning: a system locale without a catalogue is what
  // most players of a small game have, and English is the answer gettext gives them too.
  if (!asked.empty() && !wanted.empty() && shown == "en" && wanted.front().rfind("en", 0) != 0) {
    engine.log().warning("no texts in '" + asked + "' yet; the game speaks English");
  }
}

}  // namespace

int fail(const std::string& message, int code) {
  std::fprintf(stderr, "pieceplay: %s\n", message.c_str());
  return code;
}

std::optional<int> Installation::install(Engine& engine, const Options& o) {
  engine.log().setEchoInfo(o.verbose);
  if (o.seeded) engine.random().seed(o.seed);
  engine.input().screenWidth = o.width;
  engine.input().screenHeight = o.height;
  if (!o.assets.empty()) {
    engine.system<AssetCatalog>().setRoot(o.assets);
  } else if (std::filesystem::path installed = installedData(); !installed.empty()) {
    engine.system<AssetCatalog>().setRoot(installed);
  }
  if (!o.trace.empty()) {
    trace_ = std::make_unique<headless::TraceWriter>(engine, o.trace);
    if (!trace_->ok()) return fail(trace_->error(), 2);
  }
  chooseLanguage(engine, o.lang);
  Services& services = engine.system<Services>();
  services.setKiosk(o.kiosk);
  if (!o.store.empty() && !services.setStore(o.store))
    return fail(
        "--store: '" + o.store + "' is not a store the game knows (none, google-play, f-droid)", 2);
  std::filesystem::path data = dataFolderFromEnvironment(o.dataDir);
  if (data.empty()) {
    // A child's game starts all the same; only the grown-up reading the terminal can mend it.
    engine.log().warning(
        "no folder for the preferences ($HOME and $XDG_DATA_HOME are unset): playing with them "
        "in memory, nothing is saved (--data-dir DIR keeps them in DIR)");
  } else if (std::string problem = services.configure(data); !problem.empty()) {
    if (!o.dataDir.empty()) return fail(problem, 2);  // asked for by name: the asker can mend it
    engine.log().warning(problem + ": playing with the preferences in memory, nothing is saved");
  }
  return std::nullopt;
}

int Installation::finish(int code) {
  if (trace_ && !trace_->finish().empty() && code == 0) return fail(trace_->error(), 2);
  return code;
}

}  // namespace pp::app
