// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>

namespace pp {

/// Shared life record of one scene object or component: the owner and every handle point at it.
/// Counted without atomics: everything runs on the main thread.
struct Anchor {
  bool alive = true;
  std::uint32_t refs = 1;  // the owner's own reference
};

/// Non-owning reference to a scene object or component with an alive test. A destroyed target
/// reads as none at once, though its memory lives on until the end of the frame.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  /// Refers to target; target must be a live scene object or component (or null).
  Ref(T* target) : ptr_(target), anchor_(target ? target->anchor() : nullptr) { retain(); }
  template <class U>
  requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.get()) {}
  Ref(const Ref& o) : ptr_(o.ptr_), anchor_(o.anchor_) { retain(); }
  Ref(Ref&& o) noexcept
      : ptr_(std::exchange(o.ptr_, nullptr)), anchor_(std::exchange(o.anchor_, nullptr)) {}
  Ref& operator=(const Ref& o) {
    if (this != &o) {
      Ref tmp(o);
      swap(tmp);
    }
    return *this;
  }
  Ref& operator=(Ref&& o) noexcept {
    Ref tmp(std::move(o));
    swap(tmp);
    return *this;
  }
  ~Ref() { release(); }

  /// The target while it lives, else null.
  T* get() const { return anchor_ && anchor_->alive ? ptr_ : nullptr; }
  /// The target as stored, alive or not; only the copier's remapping needs it.
  T* raw() const { return ptr_; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  /// True while the target lives.
  explicit operator bool() const { return get() != nullptr; }
  /// Same target (dead targets compare by identity too).
  bool operator==(const Ref& o) const { return ptr_ == o.ptr_; }
  bool operator==(const T* p) const { return get() == p; }
  void reset() { Ref().swap(*this); }
  void swap(Ref& o) noexcept {
    std::swap(ptr_, o.ptr_);
    std::swap(anchor_, o.anchor_);
  }

 private:
  void retain() {
    if (anchor_) ++anchor_->refs;
  }
  void release() {
    if (anchor_ && --anchor_->refs == 0) delete anchor_;
    anchor_ = nullptr;
    ptr_ = nullptr;
  }
  T* ptr_ = nullptr;
  Anchor* anchor_ = nullptr;
};

/// The owner's side of an anchor: made with its object, marked dead on destroy, released with it.
class AnchorOwner {
 public:
  AnchorOwner() : anchor_(new Anchor) {}
  AnchorOwner(const AnchorOwner&) = delete;
  AnchorOwner& operator=(const AnchorOwner&) = delete;
  ~AnchorOwner() {
    anchor_->alive = false;
    if (--anchor_->refs == 0) delete anchor_;
  }
  Anchor* get() const { return anchor_; }
  bool alive() const { return anchor_->alive; }
  void kill() { anchor_->alive = false; }

 private:
  Anchor* anchor_;
};

}  // namespace pp
