#pragma once
#include <cstddef>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/core/error.h"

namespace engine {

/// A list whose every access is checked: an index outside it throws EngineError instead of
/// reading past the end, so a misconfigured scene shows up as one logged error.
template <class T> class List {
  public:
    List() = default;
    List(std::initializer_list<T> items) : items_(items) {}
    explicit List(std::vector<T> items) : items_(std::move(items)) {}

    /// The element at `index`; throws when it is negative or past the end.
    T& operator[](long long index) { return items_[checked(index)]; }
    const T& operator[](long long index) const { return items_[checked(index)]; }

    int size() const { return static_cast<int>(items_.size()); }
    bool empty() const { return items_.empty(); }
    void push_back(T value) { items_.push_back(std::move(value)); }
    void clear() { items_.clear(); }
    auto begin() { return items_.begin(); }
    auto end() { return items_.end(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }
    /// The underlying storage, for code that builds a list in one go.
    std::vector<T>& items() { return items_; }
    const std::vector<T>& items() const { return items_; }

  private:
    size_t checked(long long index) const {
        if (index < 0 || static_cast<size_t>(index) >= items_.size())
            throw EngineError("index " + std::to_string(index) + " is outside a list of " +
                              std::to_string(items_.size()));
        return static_cast<size_t>(index);
    }
    std::vector<T> items_;
};

} // namespace engine
