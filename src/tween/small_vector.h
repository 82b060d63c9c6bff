// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

namespace tween_detail {

/// A vector that keeps up to N elements inside itself and moves to the heap beyond that. The
/// tween engine walks thousands of short segment lists per frame; keeping them inline spares a
/// cache miss per list.
template <class T, std::size_t N>
class SmallVector {
  static_assert(N > 0);

 public:
  using value_type = T;
  using iterator = T*;
  using const_iterator = const T*;

  /// An empty vector using its inline storage.
  SmallVector() = default;
  /// Copies every element.
  SmallVector(const SmallVector& o) { append(o.begin(), o.end()); }
  /// Takes o's elements; o is left empty.
  SmallVector(SmallVector&& o) noexcept(std::is_nothrow_move_constructible_v<T>) {
    takeFrom(std::move(o));
  }
  /// Replaces the elements with copies of o's.
  SmallVector& operator=(const SmallVector& o) {
    if (this != &o) {
      clear();
      append(o.begin(), o.end());
    }
    return *this;
  }
  /// Replaces the elements with o's; o is left empty.
  SmallVector& operator=(SmallVector&& o) noexcept(std::is_nothrow_move_constructible_v<T>) {
    if (this != &o) {
      release();
      takeFrom(std::move(o));
    }
    return *this;
  }
  /// Destroys the elements and frees any heap storage.
  ~SmallVector() { release(); }

  /// Number of elements.
  std::size_t size() const { return size_; }
  /// True when there are no elements.
  bool empty() const { return size_ == 0; }
  /// Element i; i must be below size().
  T& operator[](std::size_t i) { return data_[i]; }
  const T& operator[](std::size_t i) const { return data_[i]; }
  /// The last element; the vector must not be empty.
  T& back() { return data_[size_ - 1]; }
  const T& back() const { return data_[size_ - 1]; }
  /// Iteration over the elements in order.
  T* begin() { return data_; }
  T* end() { return data_ + size_; }
  const T* begin() const { return data_; }
  const T* end() const { return data_ + size_; }

  /// Appends an element made from args.
  template <class... Args>
  T& emplace_back(Args&&... args) {
    if (size_ == capacity_) grow(capacity_ * 2);
    T* p = ::new (static_cast<void*>(data_ + size_)) T(std::forward<Args>(args)...);
    ++size_;
    return *p;
  }
  /// Appends a copy of value.
  void push_back(const T& value) { emplace_back(value); }
  /// Removes the element at pos, moving the later ones down; returns the position after it.
  T* erase(T* pos) {
    std::move(pos + 1, end(), pos);
    data_[size_ - 1].~T();
    --size_;
    return pos;
  }
  /// Removes every element; keeps the storage.
  void clear() {
    std::destroy(begin(), end());
    size_ = 0;
  }
  /// Makes room for n elements without further allocation.
  void reserve(std::size_t n) {
    if (n > capacity_) grow(n);
  }

 private:
  bool isInline() const { return data_ == inlineData(); }
  T* inlineData() { return reinterpret_cast<T*>(inline_); }
  const T* inlineData() const { return reinterpret_cast<const T*>(inline_); }

  template <class It>
  void append(It first, It last) {
    reserve(size_ + static_cast<std::size_t>(last - first));
    for (; first != last; ++first) emplace_back(*first);
  }
  void grow(std::size_t n) {
    T* fresh = static_cast<T*>(::operator new(n * sizeof(T), std::align_val_t(alignof(T))));
    std::uninitialized_move(begin(), end(), fresh);
    std::destroy(begin(), end());
    if (!isInline()) ::operator delete(data_, std::align_val_t(alignof(T)));
    data_ = fresh;
    capacity_ = static_cast<std::uint32_t>(n);
  }
  void release() {
    std::destroy(begin(), end());
    if (!isInline()) ::operator delete(data_, std::align_val_t(alignof(T)));
    data_ = inlineData();
    size_ = 0;
    capacity_ = N;
  }
  // Precondition: this is empty and inline.
  void takeFrom(SmallVector&& o) {
    if (o.isInline()) {
      std::uninitialized_move(o.begin(), o.end(), data_);
      size_ = o.size_;
      o.clear();
    } else {
      data_ = o.data_;
      size_ = o.size_;
      capacity_ = o.capacity_;
      o.data_ = o.inlineData();
      o.size_ = 0;
      o.capacity_ = N;
    }
  }

  T* data_ = inlineData();
  std::uint32_t size_ = 0;
  std::uint32_t capacity_ = N;
  alignas(T) unsigned char inline_[N * sizeof(T)];
};

}  // namespace tween_detail
