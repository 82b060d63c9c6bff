// SPDX-License-Identifier: GPL-3.0-or-later
#include "drivers/game_drivers.h"

#include <algorithm>
#include <cstdio>

#include "backend/sdl/start_time.h"
#include "platform/render/render_system.h"
#include "platform/render/software_rasterizer.h"

namespace pp::drivers {

// Adapts the automatic player, the random-touch soak and a frame timer to one driver protocol.
// beforeFrame prepares a frame's input and returns an exit code once the run should end; finish
// then takes that code and may turn a zero into 1 when the goal was not reached, leaving the
// reason in message_. The soak driver runs in two phases, the soak first and then an automatic
// player. The frame timer wraps another driver, or none, and forwards each call to it while
// measuring around the frame.
AutoplayDriver::AutoplayDriver(Engine& engine, AutoPlayGoal goal, Verdict verdict, bool mustReach)
    : engine_(engine), player_(engine, goal), verdict_(verdict), mustReach_(mustReach) {}

std::optional<int> AutoplayDriver::beforeFrame() {
  std::optional<int> code = player_.next();
  // Spoken in the frame the player ends; finish prints only for Verdict::Print, so a win is not
  // reported twice.
  if (code && verdict_ == Verdict::Always) {
    const std::string verdict =
        "autoplay: " + std::string(*code == 0 ? "won" : "stuck") + " (" + player_.message() + ")";
    // A win is what the run was asked for: its line is output, not information. A stuck player
    // is an error either way.
    if (*code == 0) {
      std::printf("%s\n", verdict.c_str());
      std::fflush(stdout);
    } else {
      engine_.log().error(verdict);
    }
  }
  return code;
}

int AutoplayDriver::finish(int code) {
  if (code != 0 || !mustReach_) return code;
  // A run that stopped on its clock or frame limit, or because the game quit, did not play to
  // the goal.
  if (!player_.succeeded()) {
    message_ = "autoplay: the run ended before the goal was reached" +
               (player_.message().empty() ? "" : " (" + player_.message() + ")");
    return 1;
  }
  if (verdict_ == Verdict::Print) std::printf("%s\n", player_.message().c_str());
  return 0;
}

MonkeyDriver::MonkeyDriver(Engine& engine, long long events, int fps)
    : engine_(engine), events_(events), monkey_(engine, events, fps) {}

std::optional<int> MonkeyDriver::beforeFrame() {
  // An empty player_ marks the soak phase; once it is filled, the soak is not asked again.
  if (!player_) {
    if (std::optional<int> code = monkey_.next()) return code;
    // next() gives no code both while the soak plays and when it completes, so finished() tells
    // the two apart. On completion control falls through, and the new player supplies this same
    // frame's input.
    if (!monkey_.finished()) return std::nullopt;
    std::printf("%s\n", monkey_.summary().c_str());
    std::fflush(stdout);
    player_.emplace(engine_, AutoPlayGoal{AutoPlayGoal::Kind::OneLevel, 1});
  }
  return player_->next();
}

int MonkeyDriver::finish(int code) {
  if (code != 0) return code;
  if (!player_) {
    // A soak that ran out before its events were played did not soak.
    message_ = "monkey: the run ended after event " + std::to_string(monkey_.eventsPlayed()) +
               " of " + std::to_string(events_) + ", before the soak was done";
    return 1;
  }
  if (!player_->succeeded()) {
    message_ = "monkey: the run ended before the goal was reached" +
               (player_->message().empty() ? "" : " (" + player_->message() + ")");
    return 1;
  }
  std::printf("%s\n", player_->message().c_str());
  return 0;
}

std::string MonkeyDriver::message() const {
  if (!message_.empty()) return message_;
  return player_ ? player_->message() : monkey_.message();
}

FrameBudget::FrameBudget(Engine& engine, std::unique_ptr<Driver> inner)
    : engine_(engine), inner_(std::move(inner)) {
  frame_.resize(engine.input().screenWidth, engine.input().screenHeight);
}

std::optional<int> FrameBudget::beforeFrame() {
  std::optional<int> code = inner_ ? inner_->beforeFrame() : std::nullopt;
  // Started after the inner driver has run, so choosing the input is not charged to the game's
  // logic.
  start_ = Clock::now();
  return code;
}

bool FrameBudget::afterFrame() {
  const auto logicEnd = Clock::now();
  auto& render = engine_.system<RenderSystem>();
  SoftwareRasterizer().render(render.buildDrawList(frame_.width(), frame_.height()), frame_);
  const auto drawEnd = Clock::now();
  logicMs_.push_back(std::chrono::duration<double, std::milli>(logicEnd - start_).count());
  totalMs_.push_back(std::chrono::duration<double, std::milli>(drawEnd - start_).count());
  // Pushed together with both timings: report uses a timing's index to look up its frame number.
  frameNumbers_.push_back(engine_.clock().frame());
  return inner_ ? inner_->afterFrame() : true;
}

std::vector<std::string> FrameBudget::shotsDue() {
  return inner_ ? inner_->shotsDue() : std::vector<std::string>{};
}

void FrameBudget::report(const char* what, std::vector<double> v) const {
  // The worst frame's number, as the trace has it, to find what the game was doing then.
  const std::uint64_t worst =
      frameNumbers_[static_cast<std::size_t>(std::max_element(v.begin(), v.end()) - v.begin())];
  // Sorting breaks the match with frameNumbers_, so the worst frame is looked up first; v is a
  // copy, which keeps the recorded order intact.
  std::sort(v.begin(), v.end());
  auto at = [&](double q) {
    // With 150 frames the median is v[75] and the 99th percentile v[148]. An empty v would wrap
    // size() - 1, hence the check in finish.
    return v[std::min(v.size() - 1, static_cast<std::size_t>(q * v.size()))];
  };
  std::printf(
      "frame budget: %-17s median %.3f ms, 99th percentile %.3f ms, maximum %.3f ms in frame "
      "%llu, over %zu frames\n",
      what, at(0.5), at(0.99), v.back(), static_cast<unsigned long long>(worst), v.size());
}

int FrameBudget::finish(int code) {
  if (!logicMs_.empty()) {
    report("logic", logicMs_);
    report("logic and drawing", totalMs_);
    std::printf("frame budget: peak memory %.1f MiB\n",
                static_cast<double>(sdl::peakResidentKiB()) / 1024.0);
  }
  return inner_ ? inner_->finish(code) : code;
}

}  // namespace pp::drivers
