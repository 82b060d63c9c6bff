#include "platform/services/services.h"

#include "platform/services/data_folder.h"
#include "platform/services/json.h"
#include "platform/trace.h"

namespace pp {

Services::Services(Engine& engine)
    : EngineSystem(engine), opener_(std::make_unique<RecordingAddressOpener>(engine.log())) {
  wireTrace();
}

Services::~Services() = default;

std::string Services::configure(const std::filesystem::path& dataFolder) {
  std::string error;
  if (!makeFolders(dataFolder, error)) return error;
  dataFolder_ = dataFolder;
  if (prefs_) prefs_->flush();
  prefs_ = std::make_unique<PreferenceStore>(PreferenceStore::fileIn(dataFolder), engine().log());
  stats_ = std::make_unique<UsageStats>(
      UsageStats::fileIn(dataFolder), [this] { return engine().clock().gameTime(); },
      engine().log());
  wireTrace();
  return {};
}

PreferenceStore& Services::preferences() {
  // Without a folder the store has no file: values live for this run only and flush writes nothing.
  if (!prefs_) {
    prefs_ = std::make_unique<PreferenceStore>(std::filesystem::path(), engine().log());
    wireTrace();
  }
  return *prefs_;
}

UsageStats& Services::stats() {
  if (!stats_) {
    stats_ = std::make_unique<UsageStats>(
        std::filesystem::path(), [this] { return engine().clock().gameTime(); }, engine().log());
    wireTrace();
  }
  return *stats_;
}

void Services::setAddressOpener(std::unique_ptr<AddressOpener> opener) {
  if (opener) opener_ = std::move(opener);
  wireTrace();
}

void Services::wireTrace() {
  Trace& trace = engine().system<Trace>();
  if (prefs_) {
    prefs_->setWriteListener([&trace](std::string_view key, int value) {
      if (!trace.listening()) return;
      std::string f = "\"key\":" + jsonString(key) + ",\"value\":" + std::to_string(value);
      trace.record("pref", f);
    });
  }
  if (stats_) {
    stats_->setListener([&trace](std::string_view name, std::string_view data) {
      if (!trace.listening()) return;
      trace.record("event", "\"name\":" + jsonString(name) + ",\"data\":" + std::string(data));
    });
  }
  opener_->setListener([&trace](std::string_view address, bool) {
    if (trace.listening()) trace.record("url", "\"address\":" + jsonString(address));
  });
}

void Services::onShutdown() {
  if (prefs_) prefs_->flush();
}

}  // namespace pp
