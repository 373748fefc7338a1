#pragma once

#include <optional>
#include <utility>
#include <variant>

namespace pelorine {

// Success, or the failure that says why not. Tests as true on success.
template <typename Failure>
class [[nodiscard]] Status {
 public:
  Status() = default;
  Status(Failure failure) : failure_(std::move(failure)) {}

  bool ok() const { return !failure_.has_value(); }
  explicit operator bool() const { return ok(); }
  const Failure& failure() const { return *failure_; }

 private:
  std::optional<Failure> failure_;
};

// A value, or the failure that kept it from being made. Reads like an
// optional: tests as true when it holds the value.
template <typename Value, typename Failure>
class [[nodiscard]] Result {
 public:
  Result(Value value) : content_(std::move(value)) {}
  Result(Failure failure) : content_(std::move(failure)) {}

  bool ok() const { return content_.index() == 0; }
  explicit operator bool() const { return ok(); }
  bool has_value() const { return ok(); }

  Value& operator*() { return std::get<0>(content_); }
  const Value& operator*() const { return std::get<0>(content_); }
  Value* operator->() { return &std::get<0>(content_); }
  const Value* operator->() const { return &std::get<0>(content_); }

  const Failure& failure() const { return std::get<1>(content_); }
  Status<Failure> status() const {
    return ok() ? Status<Failure>() : Status<Failure>(failure());
  }

 private:
  std::variant<Value, Failure> content_;
};

}  // namespace pelorine
