/*
 * Implements a tagged value whose kind decides which payload member is valid, so the two must
 * change together. Copies duplicate an owned text, array or pair, moves take it over and leave nil
 * behind, and release frees it. Conversions switch on the value's own kind, while equals and less
 * switch on the kind of the right operand. That makes comparisons depend on the order of their
 * operands.
 */
#include "runtime/dyn.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include "runtime/array.h"
#include "runtime/platform.h"

dyn::dyn(bool b) {
  kind_ = ::kind::boolean;
  payload_.boolean = b;
}

dyn::dyn(const char* s) : dyn(text(s)) {}

dyn::dyn(const text& t) {
  kind_ = ::kind::text;
  payload_.string = new text(t);
}

dyn::dyn(const array& a) {
  kind_ = ::kind::array;
  payload_.list = new array(a);
}

dyn::dyn(const tal_pair& p) {
  kind_ = ::kind::pair;
  payload_.pair = new tal_pair(p);
}

dyn::dyn(dir_handle* handle) {
  kind_ = ::kind::dir_handle;
  payload_.directory = handle;
}

// Passing a void* to a dyn constructor would pick the bool one and keep only whether it is null.
// This function and object keep the pointer itself.
dyn dyn::handle(void* pointer) {
  dyn d;
  d.kind_ = ::kind::handle;
  d.payload_.pointer = pointer;
  return d;
}

dyn dyn::object(void* pointer) {
  dyn d;
  d.kind_ = ::kind::object;
  d.payload_.pointer = pointer;
  return d;
}

dyn::dyn(const dyn& other) : nil() {
  copy_from(other);
}

dyn::dyn(dyn&& other) noexcept : nil() {
  kind_ = other.kind_;
  payload_ = other.payload_;
  // The source becomes nil so that its destructor does not free the payload that now belongs here.
  other.kind_ = ::kind::nil;
}

dyn& dyn::operator=(const dyn& other) {
  if (this != &other) {
    // The copy is complete before the old payload is released. This matters when `other` lies
    // inside this value's own array or pair, which the release destroys.
    dyn copy(other);
    *this = std::move(copy);
  }
  return *this;
}

dyn& dyn::operator=(dyn&& other) noexcept {
  if (this != &other) {
    release();
    kind_ = other.kind_;
    payload_ = other.payload_;
    other.kind_ = ::kind::nil;
  }
  return *this;
}

dyn::~dyn() {
  release();
}

// Frees only the three owned kinds; handles, directory handles and objects belong to someone else.
// Ending as nil makes a repeated call harmless.
void dyn::release() {
  switch (kind_) {
    case ::kind::text:
      delete payload_.string;
      break;
    case ::kind::array:
      delete payload_.list;
      break;
    case ::kind::pair:
      delete payload_.pair;
      break;
    default:
      break;
  }
  kind_ = ::kind::nil;
}

// Overwrites the payload without freeing it, so the value must own nothing when this is called.
// Arrays and pairs copy the values inside them in turn.
void dyn::copy_from(const dyn& other) {
  kind_ = other.kind_;
  switch (other.kind_) {
    case ::kind::text:
      payload_.string = other.payload_.string ? new text(*other.payload_.string) : nullptr;
      break;
    case ::kind::array:
      payload_.list = new array(*other.payload_.list);
      break;
    case ::kind::pair:
      payload_.pair = new tal_pair(*other.payload_.pair);
      break;
    default:
      payload_ = other.payload_;
      break;
  }
}

text dyn::printed() const {
  switch (kind_) {
    case ::kind::number:
      return text(payload_.number);
    case ::kind::boolean:
      return text(payload_.boolean ? "true" : "false");
    case ::kind::text:
      if (!payload_.string) {
        platform::write_standard(platform::console_stream::output, "Dyn error...\n");
        return text();
      }
      return *payload_.string;
    case ::kind::array:
      return payload_.list->to_text();
    case ::kind::pair:
      // Uses the print form of the inner value, so a pair holding false gives "false" even through
      // to_text.
      return payload_.pair->value.printed();
    case ::kind::object:
      return text("Object");
    default:
      return text("false");
  }
}

text dyn::to_text() const {
  // Only boolean false becomes empty; nil still gives "false".
  if (kind_ == ::kind::boolean && !payload_.boolean) return text();
  return printed();
}

text dyn::trimmed() const {
  if (kind_ == ::kind::text && payload_.string) return payload_.string->trim();
  return text();
}

// Booleans give 0 here, although to_int gives 1 for true.
double dyn::to_number() const {
  if (kind_ == ::kind::number) return payload_.number;
  if (kind_ == ::kind::text && payload_.string) return payload_.string->to_real();
  return 0.0;
}

namespace {

int32_t truncate_to_int(double d) {
  // NaN must go first: it fails both range checks below, and casting it to an integer is
  // undefined.
  if (std::isnan(d)) return 0;
  d = std::trunc(d);
  // Values out of range are clamped before the cast, so 1e12 gives 2147483647.
  if (d >= std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (d <= std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(d);
}

// The value of a number-form text, read as the C library reads it.
double number_value(const text& t) {
  return std::strtod(t.chars(), nullptr);
}

}  // namespace

int32_t dyn::to_int() const {
  switch (kind_) {
    case ::kind::number:
      return truncate_to_int(payload_.number);
    case ::kind::boolean:
      return payload_.boolean ? 1 : 0;
    case ::kind::text:
      return payload_.string ? truncate_to_int(payload_.string->to_real()) : 0;
    default:
      return 0;
  }
}

bool dyn::truth() const {
  switch (kind_) {
    case ::kind::boolean:
      return payload_.boolean;
    case ::kind::number:
      return payload_.number != 0.0;
    case ::kind::text:
      return payload_.string && payload_.string->truth();
    case ::kind::array:
      return payload_.list->size() > 0;
    case ::kind::nil:
      return false;
    default:
      // Pairs, handles, directory handles and objects are true when their pointer is set. A pair
      // is therefore true even when its value is 0.
      return payload_.pointer != nullptr;
  }
}

bool dyn::equals(const dyn& a, const dyn& b) {
  switch (b.kind_) {
    case ::kind::number:
      if (a.is(::kind::number)) return a.payload_.number == b.payload_.number;
      // A text equals a number only when it is a number form; otherwise the result is false,
      // without an attempt to convert it.
      return a.is(::kind::text) && a.as_text().is_number() &&
             number_value(a.as_text()) == b.payload_.number;
    case ::kind::boolean:
      // The left side may be of any kind here, so the text "x" equals true.
      return a.truth() == b.payload_.boolean;
    case ::kind::text: {
      const text& bt = b.as_text();
      // Two number forms compare by value, so "007" equals "7". If either side is not one, the
      // texts are compared as they stand.
      if (bt.is_number()) {
        if (a.is(::kind::number)) return a.payload_.number == number_value(bt);
        if (a.is(::kind::text) && a.as_text().is_number())
          return number_value(a.as_text()) == number_value(bt);
      }
      return a.is(::kind::text) && a.as_text().compare(bt) == 0;
    }
    case ::kind::array: {
      if (!a.is(::kind::array)) return false;
      const array& x = a.as_array();
      const array& y = b.as_array();
      if (x.size() != y.size()) return false;
      // Entries are matched by position, so the same entries in another order are not equal.
      // Values go through equals again, which lets 1 match "1" inside arrays.
      for (int32_t i = 0; i < x.size(); ++i) {
        if (x.key_at(i).str() != y.key_at(i).str()) return false;
        if (!equals(x.value_at(i), y.value_at(i))) return false;
      }
      return true;
    }
    case ::kind::handle:
    case ::kind::dir_handle:
      return (a.is(::kind::handle) || a.is(::kind::dir_handle)) &&
             a.payload_.pointer == b.payload_.pointer;
    default:
      // Nil, pairs and objects on the right equal nothing, not even themselves.
      return false;
  }
}

bool dyn::less(const dyn& a, const dyn& b) {
  switch (b.kind_) {
    case ::kind::number:
      if (a.is(::kind::number)) return a.payload_.number < b.payload_.number;
      return a.is(::kind::text) && a.as_text().is_number() &&
             number_value(a.as_text()) < b.payload_.number;
    case ::kind::boolean:
      // Unlike equals, this does not use the truth of other kinds: only false against true is
      // less.
      return a.is(::kind::boolean) && !a.payload_.boolean && b.payload_.boolean;
    case ::kind::text: {
      const text& bt = b.as_text();
      if (bt.is_number()) {
        if (a.is(::kind::number)) return a.payload_.number < number_value(bt);
        if (a.is(::kind::text) && a.as_text().is_number())
          return number_value(a.as_text()) < number_value(bt);
      }
      // Tests for exactly -1, so the order relies on compare returning that value for a smaller
      // text.
      return a.is(::kind::text) && a.as_text().compare(bt) == -1;
    }
    default:
      return false;
  }
}

void dyn::add(dyn& a, double n) {
  // The boolean is turned into a number first and then takes the number branch: true plus 1 is 1.0
  // + 1 = 2.
  if (a.is(::kind::boolean)) a = dyn(a.payload_.boolean ? 1.0 : 0.0);
  if (a.is(::kind::number)) {
    a.payload_.number += n;
  } else if (a.is(::kind::text) && a.as_text().is_number()) {
    a = dyn(a.as_text().to_real() + n);
  } else {
    platform::write_standard(platform::console_stream::output,
                             "Dyn error code >, type mismatch, current #" +
                                 std::to_string(static_cast<unsigned>(a.kind_)) + "\n");
  }
}

bool operator==(const dyn& a, const dyn& b) {
  return dyn::equals(a, b);
}

text operator+(const text& t, const dyn& d) {
  return t + d.to_text();
}

std::ostream& operator<<(std::ostream& out, const dyn& d) {
  return out << d.printed();
}
