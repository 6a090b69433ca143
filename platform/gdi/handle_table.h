// A table of objects reached by 16-bit handles, as every platform handle is. Handles run from
// `first` upward; a freed slot is reused only after every other slot has been used once, so a
// stale handle seldom names a new object by accident.
#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <utility>
#include <vector>

#include "platform/types.h"

template <typename T>
class HandleTable {
 public:
  HandleTable(WORD first, WORD capacity) : first_(first), capacity_(capacity) {}

  // The handle of the stored object, or 0 when the table is full.
  WORD add(T object) {
    std::size_t index;
    if (slots_.size() < capacity_) {
      index = slots_.size();
      slots_.emplace_back(std::move(object));
    } else if (!free_.empty()) {
      index = free_.front();
      free_.pop_front();
      slots_[index].emplace(std::move(object));
    } else {
      return 0;
    }
    return static_cast<WORD>(first_ + index);
  }

  // The object of `handle`, or null for a handle that names none.
  T* find(WORD handle) {
    if (handle < first_ || handle - first_ >= static_cast<int>(slots_.size())) return nullptr;
    auto& slot = slots_[static_cast<std::size_t>(handle - first_)];
    return slot ? &*slot : nullptr;
  }

  // Removes the object; false when the handle names none.
  bool remove(WORD handle) {
    if (find(handle) == nullptr) return false;
    const auto index = static_cast<std::size_t>(handle - first_);
    slots_[index].reset();
    free_.push_back(index);
    return true;
  }

  template <typename F>
  void for_each(F&& visit) {
    for (auto& slot : slots_) {
      if (slot) visit(*slot);
    }
  }

 private:
  WORD first_;
  std::size_t capacity_;
  std::vector<std::optional<T>> slots_;
  std::deque<std::size_t> free_;
};
