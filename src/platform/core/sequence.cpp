// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/core/sequence.h"

#include <algorithm>
#include <exception>

#include "platform/core/clock.h"

namespace pp {

using detail::SequenceEntry;
using detail::SequencePromise;

Sequence& Sequence::operator=(Sequence&& o) noexcept {
  if (this != &o) {
    if (handle_) handle_.destroy();
    handle_ = std::exchange(o.handle_, {});
  }
  return *this;
}

Sequence::~Sequence() {
  // A sub-sequence lives in its parent's frame; destroying the parent destroys it here.
  if (handle_) handle_.destroy();
}

// A sub-sequence starts, and its parent goes on after it ends, in the same step; the scheduler's
// resume loop does the hand-over rather than a coroutine resuming another directly (symmetric
// transfer), which some WebAssembly engines could only run with tail calls.
void Sequence::await_suspend(coro::coroutine_handle<promise_type> parent) noexcept {
  SequencePromise& child = handle_.promise();
  SequencePromise& par = parent.promise();
  child.parent = &par;
  child.entry = par.entry;
  par.wait = SequencePromise::Wait::Child;
  par.entry->active = &child;  // the resume loop runs it now, up to its first wait
}

void SequencePromise::FinalAwaiter::await_suspend(
    coro::coroutine_handle<SequencePromise> h) noexcept {
  SequencePromise& p = h.promise();
  if (p.parent) {
    // The awaiting sequence goes on in the same step, as if the sub-sequence had been inline.
    p.parent->wait = Wait::None;
    p.entry->active = p.parent;
  }
}

void SequencePromise::unhandled_exception() {
  // Sequences must not throw: nothing above the frame loop could handle it.
  std::terminate();
}

void WaitSeconds::await_suspend(coro::coroutine_handle<SequencePromise> h) const noexcept {
  SequencePromise& p = h.promise();
  const Clock& clock = p.entry->scheduler->clock();
  p.wait = SequencePromise::Wait::Seconds;
  p.until = clock.gameTime() + seconds;
  p.afterFrame = clock.frame();
}

void NextFrame::await_suspend(coro::coroutine_handle<SequencePromise> h) const noexcept {
  SequencePromise& p = h.promise();
  p.wait = SequencePromise::Wait::Frame;
  p.afterFrame = p.entry->scheduler->clock().frame();
}

SequenceScheduler::~SequenceScheduler() {
  stopEverything();
}

void SequenceScheduler::start(Component& owner, Sequence seq, std::string name) {
  if (!seq.valid()) return;
  auto entry = std::make_unique<SequenceEntry>();
  SequenceEntry& e = *entry;
  e.top = seq.release();
  e.top.promise().entry = &e;
  e.active = &e.top.promise();
  e.owner = &owner;
  e.name = std::move(name);
  e.scheduler = this;
  entries_.push_back(std::move(entry));
  resume(e);
}

bool SequenceScheduler::ready(const SequencePromise& p) const {
  switch (p.wait) {
    case SequencePromise::Wait::Frame:
      return clock_.frame() > p.afterFrame;
    // A tiny tolerance so that sixty steps of 1/60 s count as one second.
    case SequencePromise::Wait::Seconds:
      return clock_.frame() > p.afterFrame && clock_.gameTime() >= p.until - 1e-9;
    case SequencePromise::Wait::Child:
      return false;
    case SequencePromise::Wait::None:
      return true;
  }
  return true;
}

void SequenceScheduler::resume(SequenceEntry& e) {
  e.running = true;
  // Every suspension but a sub-sequence starting or ending sets a wait; those two leave the
  // coroutine to run next with none, so it runs on in this same step.
  do {
    coro::coroutine_handle<SequencePromise>::from_promise(*e.active).resume();
  } while (!e.stopRequested && !e.top.done() && e.active->wait == SequencePromise::Wait::None);
  e.running = false;
  if (e.stopRequested || e.top.done()) finish(e);
}

void SequenceScheduler::finish(SequenceEntry& e) {
  if (e.top) e.top.destroy();  // destroys the sub-sequences held in its frame too
  e.top = {};
  e.active = nullptr;
  e.finished = true;
}

void SequenceScheduler::stopEntry(SequenceEntry& e) {
  if (e.finished) return;
  // A sequence that stops itself (or whose caller it is) cannot be destroyed under its own
  // feet; it is destroyed as soon as it suspends, and never resumed after that.
  if (e.running)
    e.stopRequested = true;
  else
    finish(e);
}

void SequenceScheduler::stop(Component& owner, std::string_view name) {
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    SequenceEntry& e = *entries_[i];
    if (e.owner == &owner && e.name == name) stopEntry(e);
  }
}

void SequenceScheduler::stopAll(Component& owner) {
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    SequenceEntry& e = *entries_[i];
    if (e.owner == &owner) stopEntry(e);
  }
}

bool SequenceScheduler::isRunning(const Component& owner, std::string_view name) const {
  return std::any_of(entries_.begin(), entries_.end(), [&](const auto& e) {
    return e->owner == &owner && e->name == name && !e->finished && !e->stopRequested;
  });
}

std::size_t SequenceScheduler::count() const {
  return std::count_if(entries_.begin(), entries_.end(),
                       [](const auto& e) { return !e->finished && !e->stopRequested; });
}

void SequenceScheduler::advance() {
  ++advancing_;
  // Sequences started during this step ran their first part already; they wait for next frame.
  const std::size_t n = entries_.size();
  for (std::size_t i = 0; i < n; ++i) {
    SequenceEntry& e = *entries_[i];
    if (e.finished || e.stopRequested || !e.active) continue;
    if (ready(*e.active)) resume(e);
  }
  --advancing_;
  if (advancing_ == 0) {
    std::erase_if(entries_, [](const auto& e) { return e->finished; });
  }
}

void SequenceScheduler::stopEverything() {
  for (std::size_t i = 0; i < entries_.size(); ++i) stopEntry(*entries_[i]);
  if (advancing_ == 0) std::erase_if(entries_, [](const auto& e) { return e->finished; });
}

}  // namespace pp
