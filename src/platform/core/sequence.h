// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Older C++ libraries (the browser build's among them) have the coroutine types only under
// std::experimental, where the compiler then looks for them too.
#if __has_include(<coroutine>)
#include <coroutine>
namespace pp::coro {
using std::coroutine_handle;
using std::suspend_always;
}  // namespace pp::coro
#else
#include <experimental/coroutine>
namespace pp::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
}  // namespace pp::coro
#endif
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pp {

class Clock;
class Component;
class SequenceScheduler;

namespace detail {
struct SequencePromise;
}

/// A timed sequence: a coroutine of a component that runs across frames. Write it as a function
/// returning `Sequence` that `co_await`s `WaitSeconds`, `NextFrame` or another `Sequence`; start it
/// with `Component::startSequence`. It runs at once up to its first wait.
class Sequence {
 public:
  using promise_type = detail::SequencePromise;
  using Handle = coro::coroutine_handle<promise_type>;

  Sequence() = default;
  explicit Sequence(Handle h) : handle_(h) {}
  Sequence(Sequence&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Sequence& operator=(Sequence&& o) noexcept;
  Sequence(const Sequence&) = delete;
  Sequence& operator=(const Sequence&) = delete;
  ~Sequence();

  /// Awaiting a sequence runs it as a sub-sequence; the awaiting one resumes when it ends.
  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
  void await_suspend(coro::coroutine_handle<promise_type> parent) noexcept;
  void await_resume() const noexcept {}

  Handle release() { return std::exchange(handle_, {}); }
  bool valid() const { return bool(handle_); }

 private:
  Handle handle_;
};

/// Wait this many seconds of game clock (scaled by the time scale); resumes in a later frame.
struct WaitSeconds {
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(coro::coroutine_handle<detail::SequencePromise> h) const noexcept;
  void await_resume() const noexcept {}
};

/// Wait until the next frame's sequence step.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(coro::coroutine_handle<detail::SequencePromise> h) const noexcept;
  void await_resume() const noexcept {}
};

namespace detail {

struct SequenceEntry;

struct SequencePromise {
  enum class Wait { None, Frame, Seconds, Child };
  Wait wait = Wait::None;
  double until = 0;              // game clock, for Wait::Seconds
  std::uint64_t afterFrame = 0;  // resume only in a frame after this one
  SequencePromise* parent = nullptr;
  SequenceEntry* entry = nullptr;  // the top-level run this coroutine belongs to

  Sequence get_return_object() { return Sequence(Sequence::Handle::from_promise(*this)); }
  coro::suspend_always initial_suspend() noexcept { return {}; }
  struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    void await_suspend(coro::coroutine_handle<SequencePromise> h) noexcept;
    void await_resume() const noexcept {}
  };
  FinalAwaiter final_suspend() noexcept { return {}; }
  void return_void() {}
  void unhandled_exception();
};

/// One started top-level sequence.
struct SequenceEntry {
  Sequence::Handle top;
  SequencePromise* active = nullptr;  // the innermost coroutine that is waiting
  Component* owner = nullptr;
  std::string name;
  SequenceScheduler* scheduler = nullptr;
  bool running = false;        // inside resume right now
  bool stopRequested = false;  // stopped while running: destroyed once it suspends
  bool finished = false;       // destroyed; dropped from the list at the end of the step
};

}  // namespace detail

/// Runs every started sequence once per frame, in the order started.
class SequenceScheduler {
 public:
  explicit SequenceScheduler(const Clock& clock) : clock_(clock) {}
  ~SequenceScheduler();
  SequenceScheduler(const SequenceScheduler&) = delete;
  SequenceScheduler& operator=(const SequenceScheduler&) = delete;

  /// Starts seq for owner, running it at once up to its first wait.
  void start(Component& owner, Sequence seq, std::string name);
  /// Stops owner's sequences of that name; a stopped sequence is never resumed.
  void stop(Component& owner, std::string_view name);
  /// Stops every sequence of owner, sub-sequences included.
  void stopAll(Component& owner);
  /// Whether owner runs a sequence of that name.
  bool isRunning(const Component& owner, std::string_view name) const;
  /// Number of sequences running.
  std::size_t count() const;
  /// Resumes every sequence whose wait is over; the frame order calls it once per frame.
  void advance();
  /// Stops everything (scene shut-down).
  void stopEverything();

  const Clock& clock() const { return clock_; }

 private:
  void resume(detail::SequenceEntry& e);
  void finish(detail::SequenceEntry& e);
  void stopEntry(detail::SequenceEntry& e);
  bool ready(const detail::SequencePromise& p) const;

  const Clock& clock_;
  std::vector<std::unique_ptr<detail::SequenceEntry>> entries_;
  int advancing_ = 0;
};

}  // namespace pp
