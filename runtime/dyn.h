// dyn: the value of no fixed type. Every array element, setting and counter is a dyn.
//
// A dyn is a kind tag and a payload (held by its base class nil). It owns a text, an array or a
// pair that it holds and copies them with itself; handles, directory handles and objects are
// pointers that are shared, never owned. An operation that does not fit a kind prints one line
// beginning "Dyn error" on standard output and leaves the value unchanged; nothing throws. That
// line is printed here by design: it is the only report of such a slip.
#pragma once

#include <cassert>
#include <cstdint>

#include "runtime/text.h"

class array;
struct tal_pair;
struct dir_handle;

// Kind numbers; they appear in error lines and are fixed.
enum class kind : uint32_t {
  nil = 0,
  number = 2,
  boolean = 6,
  text = 16,
  array = 32,
  pair = 34,
  handle = 40,
  dir_handle = 41,
  object = 50,
};

// The tagged value: kind and payload. dyn adds the operations without adding fields.
class nil {
 public:
  nil() = default;
  ::kind kind() const { return kind_; }

 protected:
  ::kind kind_ = ::kind::nil;
  union {
    double number;
    bool boolean;
    text* string;
    array* list;
    tal_pair* pair;
    void* pointer;
    dir_handle* directory;
  } payload_ = {0.0};
};

class dyn : public nil {
 public:
  dyn() = default;
  dyn(int32_t n) { set_number(n); }
  dyn(uint32_t n) { set_number(n); }
  dyn(int64_t n) { set_number(static_cast<double>(n)); }
  dyn(float n) { set_number(n); }
  dyn(double n) { set_number(n); }
  dyn(bool b);
  dyn(const char* s);
  dyn(const text& t);
  dyn(const array& a);
  dyn(const tal_pair& p);
  dyn(dir_handle* handle);
  // An opaque handle (kind 40) or an object of the tool's own code (kind 50).
  static dyn handle(void* pointer);
  static dyn object(void* pointer);

  dyn(const dyn& other);
  dyn(dyn&& other) noexcept;
  dyn& operator=(const dyn& other);
  dyn& operator=(dyn&& other) noexcept;
  ~dyn();

  bool is(::kind k) const { return kind_ == k; }

  // The print form: "%g" for numbers, "true"/"false", the characters of a text, "(k:v, …)" for an
  // array, the value of a pair, "Object" for objects and "false" for nil and handles.
  text printed() const;
  // The empty text for boolean false, the print form otherwise.
  text to_text() const;
  // The trimmed text of a text kind; the empty text for every other kind.
  text trimmed() const;
  double to_number() const;
  int32_t to_int() const;
  bool truth() const;

  static bool equals(const dyn& a, const dyn& b);
  static bool less(const dyn& a, const dyn& b);
  // In place a += n; a boolean counts as 0 or 1, a number-form text becomes a number.
  static void add(dyn& a, double n);
  dyn& operator+=(double n) {
    add(*this, n);
    return *this;
  }

  // The payloads; each REQUIRES the matching kind.
  const text& as_text() const {
    assert(is(::kind::text));
    return *payload_.string;
  }
  const array& as_array() const {
    assert(is(::kind::array));
    return *payload_.list;
  }
  array& as_array() {
    assert(is(::kind::array));
    return *payload_.list;
  }
  const tal_pair& as_pair() const {
    assert(is(::kind::pair));
    return *payload_.pair;
  }
  dir_handle* as_dir_handle() const {
    assert(is(::kind::dir_handle));
    return payload_.directory;
  }

 private:
  void set_number(double n) {
    kind_ = ::kind::number;
    payload_.number = n;
  }
  void release();
  void copy_from(const dyn& other);
};

// `==` and `!=` follow dyn::equals (the rule is chosen by the right operand); comparing with a
// boolean compares the truth value.
bool operator==(const dyn& a, const dyn& b);
inline bool operator==(const dyn& a, bool b) {
  return a.truth() == b;
}
inline bool operator==(const dyn& a, double n) {
  return a == dyn(n);
}
inline bool operator==(const dyn& a, int n) {
  return a == dyn(n);
}
inline bool operator==(const dyn& a, const char* s) {
  return a == dyn(s);
}
inline bool operator==(const dyn& a, const text& t) {
  return a == dyn(t);
}
text operator+(const text& t, const dyn& d);
std::ostream& operator<<(std::ostream& out, const dyn& d);

// A key and a value; pushing one into an array stores an entry under that key.
struct tal_pair {
  tal_pair(const char* k, const dyn& v) : key(k), value(v) {}
  text key;
  dyn value;
};
