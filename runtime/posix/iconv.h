/*
 * Owns one iconv descriptor and closes it once; kClosed is the value iconv_open returns when it
 * fails, so a failed open counts as closed.
 */
#pragma once

#include <iconv.h>

#include <utility>

namespace zprava {

// An iconv conversion, closed with its owner.
class Iconv {
 public:
  Iconv() = default;
  Iconv(const char* to, const char* from) : handle_(::iconv_open(to, from)) {}
  ~Iconv() {
    if (open()) ::iconv_close(handle_);
  }
  Iconv(Iconv&& other) noexcept : handle_(std::exchange(other.handle_, kClosed)) {}
  Iconv& operator=(Iconv&& other) noexcept {
    // Swapping hands the old handle to other, which closes it when it goes.
    std::swap(handle_, other.handle_);
    return *this;
  }

  bool open() const { return handle_ != kClosed; }
  iconv_t get() const { return handle_; }

 private:
  static inline const iconv_t kClosed = reinterpret_cast<iconv_t>(-1);
  iconv_t handle_ = kClosed;
};

}  // namespace zprava
