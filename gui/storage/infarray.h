// Growable arrays of the GUI's object model and of the storages that the core fills.
//
// An InfArray never refuses an index of 0 or more: reading or writing slot i makes it valid,
// growing the block in fixed steps of `increment` slots and filling every new slot with the
// array's default value. Slots 0 .. count-1 hold values; every slot from count to capacity-1
// holds a copy of the default value. A growth step that cannot allocate sets the error flag and
// reports "No memory available to complete action." through the fatal-stop hook, which each host
// installs (setInfArrayFatalStop) and which does not return in a real run. Used on the main
// thread only.
#pragma once

#include <complex>
#include <cstdint>
#include <limits>
#include <new>
#include <type_traits>
#include <utility>

namespace aem {

// The host's fatal stop: shows the text (with its length) and ends the program.
using InfArrayFatalStop = void (*)(const char* text, int length);
void setInfArrayFatalStop(InfArrayFatalStop hook);
// Hands the text to the installed hook; without a hook, or when the hook returns, it returns.
void infArrayFatal(const char* text, int length);

// A gate asked before every growth with the new block's number of slots; it answers false to
// refuse. None installed (the product never installs one): every allocation is tried.
using InfArrayAllocationGate = bool (*)(std::int64_t slots);
namespace detail {
// Written by the storage test hooks only; read by infArrayMayAllocate.
extern InfArrayAllocationGate infArrayGate;
}
bool infArrayMayAllocate(std::int64_t slots);

inline constexpr char kInfArrayNoMemory[] = "No memory available to complete action.";
inline constexpr char kInfArrayCopyError[] = "Memory error in InfArray operator=.";

template <class T>
class InfArray;
template <class T>
class InfArrayPtr;

// True when making a block of T cannot throw or report anything but the allocation's own
// failure: such a block may be tried quietly and given up without a trace.
template <class T>
inline constexpr bool kInfArrayQuietBlock = std::is_nothrow_default_constructible_v<T>;
template <class F>
inline constexpr bool kInfArrayQuietBlock<std::complex<F>> = std::is_floating_point_v<F>;
template <class U>
inline constexpr bool kInfArrayQuietBlock<InfArray<U>> = kInfArrayQuietBlock<U>;
template <class U>
inline constexpr bool kInfArrayQuietBlock<InfArrayPtr<U>> = true;

template <class T>
class InfArray {
 public:
  InfArray() = default;
  // An increment below 1 is taken as 1: a growth step must add slots.
  InfArray(int increment, const T& defaultValue)
      : default_(defaultValue), increment_(increment < 1 ? 1 : increment) {}
  InfArray(const InfArray& other) : InfArray(other.increment_, other.default_) { *this = other; }
  InfArray(InfArray&& other) noexcept { swap(other); }
  InfArray& operator=(InfArray&& other) noexcept {
    if (this != &other) {
      InfArray gone(std::move(*this));
      swap(other);
    }
    return *this;
  }
  virtual ~InfArray() { delete[] items_; }

  // Element-wise copy of every slot of other (not only those in use), with its default value,
  // increment and error flag. A failed growth part way reports "Memory error in InfArray
  // operator=." and keeps the slots copied so far.
  // A block too small for other is replaced by one of other's capacity when that can be made
  // quietly; otherwise the copy grows step by step, so that a failure keeps what it copied.
  InfArray& operator=(const InfArray& other) {
    if (this == &other) return *this;
    error_ = other.error_;
    increment_ = other.increment_;
    default_ = other.default_;
    if (capacity_ < other.capacity_ && !(error_ && capacity_ > 0) && copyIntoOneBlock(other)) {
      return *this;
    }
    for (int i = 0; i < other.capacity_; ++i) {
      const int ok = ExtendTo(i);
      if (ok) items_[i] = other.items_[i];
      if (!ok || error_) {
        infArrayFatal(kInfArrayCopyError, sizeof kInfArrayCopyError - 1);
        count_ = (i + 1 < other.count_ ? i + 1 : other.count_);
        if (count_ > capacity_) count_ = capacity_;
        return *this;
      }
    }
    // A larger block keeps its size but only other's capacity counts, as in other.
    count_ = other.count_;
    capacity_ = other.capacity_;
    return *this;
  }

  // Makes index i valid (count at least i+1): 1 on success, 0 when a growth step failed or i is
  // negative (nothing changes then).
  // The growth steps that index i needs are made as one block of the same final capacity, so
  // that a far index costs one copy of the slots in use.
  int ExtendTo(int i) {
    if (i < count_) return i >= 0 ? 1 : 0;
    return extendPastCount(i);
  }

  // One growth step of `increment` slots: 1 on success, 0 on failure (error flag set, fatal hook
  // called).
  int Grow() { return growBy(1); }

  // Slot i after ExtendTo; the default value when the array could not grow. Callers that store
  // check ExtendTo first, so that a failure never overwrites the default value.
  T& operator[](int i) { return ExtendTo(i) ? items_[i] : default_; }

  // Appends at slot count when there is room or one growth step succeeds.
  void Append(const T& value) {
    if (count_ < capacity_ || Grow()) items_[count_++] = value;
  }

  // Removes slot i (0 <= i < count): later slots move down, the freed last slot takes the
  // default value. Any other i changes nothing.
  void RemoveAt(int i) {
    if (i < 0 || i >= count_) return;
    for (int j = i + 1; j < count_; ++j) items_[j - 1] = std::move(items_[j]);
    items_[--count_] = default_;
  }

  // Every slot in use takes the default value; count 0, the block and the capacity stay.
  void Clear() {
    for (int j = 0; j < count_; ++j) items_[j] = default_;
    count_ = 0;
  }

  int Count() const { return count_; }
  int Capacity() const { return capacity_; }
  int Error() const { return error_; }
  int Increment() const { return increment_; }
  const T& Default() const { return default_; }
  // Read-only slot j of the block, 0 <= j < capacity (no growth).
  const T& Slot(int j) const { return items_[j]; }
  // The block (null while the capacity is 0), for routines that fill the slots in use in place.
  T* Data() { return items_; }

 private:
  // ExtendTo for an index at or past the count, kept apart so that the check above stays small
  // enough to be inlined into every read.
  int extendPastCount(int i) {
    if (i >= capacity_ && !growBy((i - capacity_) / increment_ + 1)) return 0;
    while (count_ <= i) items_[count_++] = default_;
    return 1;
  }

  // `steps` growth steps at once: a block of capacity + steps * increment slots.
  int growBy(int steps) {
    T* block = nullptr;
    const std::int64_t size = capacity_ + static_cast<std::int64_t>(steps) * increment_;
    if (size <= std::numeric_limits<std::int32_t>::max() && infArrayMayAllocate(size)) {
      try {
        block = new T[static_cast<std::size_t>(size)];
      } catch (const std::bad_alloc&) {
        block = nullptr;
      }
    }
    if (!block) {
      error_ = 1;
      infArrayFatal(kInfArrayNoMemory, sizeof kInfArrayNoMemory - 1);
      return 0;
    }
    error_ = 0;
    for (int j = 0; j < count_; ++j) block[j] = std::move(items_[j]);
    capacity_ = static_cast<std::int32_t>(size);
    for (int j = count_; j < capacity_; ++j) block[j] = default_;
    delete[] items_;
    items_ = block;
    return 1;
  }

  // other's slots in a new block of other's capacity: 1 when made, 0 (nothing changed, nothing
  // reported) when the block cannot be made quietly.
  int copyIntoOneBlock(const InfArray& other) {
    if constexpr (!kInfArrayQuietBlock<T>) {
      return 0;
    } else {
      if (!infArrayMayAllocate(other.capacity_)) return 0;
      T* block = new (std::nothrow) T[static_cast<std::size_t>(other.capacity_)];
      if (!block) return 0;
      for (int j = 0; j < other.capacity_; ++j) block[j] = other.items_[j];
      delete[] items_;
      items_ = block;
      // Growth made the block: the error flag is cleared as by any successful growth.
      error_ = 0;
      count_ = other.count_;
      capacity_ = other.capacity_;
      return 1;
    }
  }

  void swap(InfArray& other) noexcept {
    std::swap(items_, other.items_);
    std::swap(default_, other.default_);
    std::swap(count_, other.count_);
    std::swap(capacity_, other.capacity_);
    std::swap(error_, other.error_);
    std::swap(increment_, other.increment_);
  }

  T* items_ = nullptr;
  T default_{};
  std::int32_t count_ = 0;
  std::int32_t capacity_ = 0;
  std::int32_t error_ = 0;
  std::int32_t increment_ = 10;
};

// Owning, lazily created pointer to an array of complex values: the pointed array (increment 10,
// default 0) is created at first use.
template <class T>
class InfArrayPtr {
 public:
  InfArrayPtr() = default;
  // A copy owns a copy of the pointed array; growth of an array of these moves the pointers.
  InfArrayPtr(const InfArrayPtr& other)
      : array_(other.array_ ? new InfArray<T>(*other.array_) : nullptr) {}
  InfArrayPtr& operator=(const InfArrayPtr& other) {
    if (this != &other) {
      InfArray<T>* copy = other.array_ ? new InfArray<T>(*other.array_) : nullptr;
      delete array_;
      array_ = copy;
    }
    return *this;
  }
  InfArrayPtr(InfArrayPtr&& other) noexcept : array_(std::exchange(other.array_, nullptr)) {}
  InfArrayPtr& operator=(InfArrayPtr&& other) noexcept {
    if (this != &other) {
      delete array_;
      array_ = std::exchange(other.array_, nullptr);
    }
    return *this;
  }
  virtual ~InfArrayPtr() { delete array_; }

  T& operator[](int i) {
    if (!array_) array_ = new InfArray<T>(10, T{});
    return (*array_)[i];
  }
  // The pointed array, null before first use.
  InfArray<T>* Get() const { return array_; }

 private:
  InfArray<T>* array_ = nullptr;
};

}  // namespace aem
