// What a reader found wrong, handed to the one caller that decides to stop.
#pragma once
#include <optional>
#include <string>
#include <utility>

struct Failure {
  std::string message;  // standard output: the text the user always reads for this fault
  std::string cause;    // standard error: "file:line: what", or "file: what"
};

// "file:line: what", or "file: what" when line is 0 (the line is not known).
std::string at_place(const std::string& file, long line, const std::string& what);

// What a reader found, or why it found nothing.
template <class T>
class Found {
 public:
  Found(T value) : value_(std::move(value)) {}
  Found(Failure failure) : failure_(std::move(failure)) {}
  explicit operator bool() const { return value_.has_value(); }
  T& operator*() { return *value_; }
  T* operator->() { return &*value_; }
  const Failure& failure() const { return failure_; }

 private:
  std::optional<T> value_;
  Failure failure_;
};
