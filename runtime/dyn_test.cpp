/*
 * Fixes the behaviour of dyn in tables of cases, each row giving a value and the results expected
 * of it. The tables cover construction, printing, conversion, comparison and addition, and a last
 * test checks that copies are independent. Values are compared mostly through their kind and print
 * form, because dyn's own equality is itself under test and is false for some kinds even on
 * identical values.
 */
#include "runtime/dyn.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "runtime/array.h"
#include "runtime/files.h"

namespace {

// Runs `action` and returns what it wrote on standard output.
template <typename Action>
std::string stdout_of(Action action) {
  // Googletest allows one capture of standard output at a time, so `action` must not start
  // another.
  testing::internal::CaptureStdout();
  action();
  return testing::internal::GetCapturedStdout();
}

TEST(Dyn, KindsOfTheConstructors) {
  // Only the address of this variable matters; nothing reads through the handle or the object.
  int object = 0;
  struct Case {
    dyn value;
    kind expected;
  };
  const std::vector<Case> cases = {
      {dyn(), kind::nil},
      {dyn(int32_t{3}), kind::number},
      {dyn(uint32_t{3}), kind::number},
      {dyn(int64_t{3}), kind::number},
      {dyn(2.5f), kind::number},
      {dyn(2.5), kind::number},
      {dyn(true), kind::boolean},
      {dyn("x"), kind::text},
      {dyn(text("x")), kind::text},
      {dyn(array{"a"}), kind::array},
      {dyn(tal_pair("k", dyn(1))), kind::pair},
      {dyn(static_cast<dir_handle*>(nullptr)), kind::dir_handle},
      {dyn::handle(&object), kind::handle},
      {dyn::object(&object), kind::object},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<unsigned>(c.expected));
    EXPECT_EQ(c.value.kind(), c.expected);
    // Copying runs through copy_from, which treats owned and shared payloads differently, so every
    // kind is copied once.
    EXPECT_EQ(dyn(c.value).kind(), c.expected);  // copies keep the kind
  }
  // The kind numbers appear in error lines and are fixed.
  EXPECT_EQ(static_cast<unsigned>(kind::text), 16u);
  EXPECT_EQ(static_cast<unsigned>(kind::dir_handle), 41u);
}

TEST(Dyn, PrintedToTextAndTrimmed) {
  int object = 0;
  // The values get their positions as keys, which gives the print form "(0:a, 1:2)".
  array list{"a", dyn(2)};
  struct Case {
    dyn value;
    const char* printed;
    const char* to_text;
    const char* trimmed;
  };
  // The row for false is the only one whose print form and to_text differ. The last column is
  // filled only for the text, since trimmed gives an empty result for other kinds, numbers
  // included.
  const std::vector<Case> cases = {
      {dyn(3), "3", "3", ""},
      {dyn(2.5), "2.5", "2.5", ""},
      {dyn(1e20), "1e+20", "1e+20", ""},
      {dyn(true), "true", "true", ""},
      {dyn(false), "false", "", ""},
      {dyn(), "false", "false", ""},
      {dyn(" a b "), " a b ", " a b ", "a b"},
      {dyn(list), "(0:a, 1:2)", "(0:a, 1:2)", ""},
      {dyn(tal_pair("key", dyn(2))), "2", "2", ""},
      {dyn(tal_pair("key", dyn(false))), "false", "false", ""},
      {dyn::object(&object), "Object", "Object", ""},
      {dyn::handle(&object), "false", "false", ""},
      {dyn(static_cast<dir_handle*>(nullptr)), "false", "false", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.printed);
    EXPECT_EQ(c.value.printed().str(), c.printed);
    EXPECT_EQ(c.value.to_text().str(), c.to_text);
    EXPECT_EQ(c.value.trimmed().str(), c.trimmed);
  }
  EXPECT_EQ((text("n=") + dyn(4)).str(), "n=4");
  // Joining uses to_text and not the print form, so false adds nothing.
  EXPECT_EQ((text("b=") + dyn(false)).str(), "b=");
}

TEST(Dyn, NumbersTruthAndIntegers) {
  struct Case {
    dyn value;
    double number;
    int32_t integer;
    bool truth;
  };
  // The columns are independent of each other: true has number 0 but integer 1, and "abc" is 0 in
  // both yet true. The 1e12 row checks the clamp at the largest int32_t, and the 3.9 and -3.9 rows
  // check that fractions are cut towards zero.
  const std::vector<Case> cases = {
      {dyn(3.9), 3.9, 3, true},
      {dyn(-3.9), -3.9, -3, true},
      {dyn(0), 0, 0, false},
      {dyn(1e12), 1e12, std::numeric_limits<int32_t>::max(), true},
      {dyn(true), 0, 1, true},
      {dyn(false), 0, 0, false},
      {dyn("41"), 41, 41, true},
      {dyn("-2.7"), -2.7, -2, true},
      {dyn("0"), 0, 0, false},
      {dyn("00"), 0, 0, false},
      {dyn(""), 0, 0, false},
      {dyn("abc"), 0, 0, true},
      {dyn(array()), 0, 0, false},
      {dyn(array{"x"}), 0, 0, true},
      {dyn(), 0, 0, false},
      {dyn(tal_pair("k", dyn(0))), 0, 0, true},
      {dyn::object(nullptr), 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value.printed());
    EXPECT_DOUBLE_EQ(c.value.to_number(), c.number);
    EXPECT_EQ(c.value.to_int(), c.integer);
    EXPECT_EQ(c.value.truth(), c.truth);
    // A bool on the right selects the overload that compares truth, so these two lines must agree
    // with the truth column for every kind.
    EXPECT_EQ(c.value == true, c.truth);
    EXPECT_EQ(c.value == false, !c.truth);
  }
}

// One row of the comparison table: `equal` and `less` are the results expected with `a` on the
// left and `b` on the right. Swapping the operands needs a row of its own.
struct RelationCase {
  dyn a;
  dyn b;
  bool equal;
  bool less;
};

TEST(Dyn, EqualsAndLessFollowTheRightOperand) {
  // Guards every membership test and sort of the tools, where "7" equals 7 and "007".
  int object = 0;
  // Both results can be false, so "not less and not equal" does not mean greater: 5 and "abc" have
  // no order at all. In the array row, 1 matches "1" because elements are compared by the same
  // rules. The two object rows share one address and are still unequal, while equal handles
  // compare as equal.
  const std::vector<RelationCase> cases = {
      {dyn(3), dyn("3"), true, false},
      {dyn("3"), dyn(3), true, false},
      {dyn("3.0"), dyn(3), false, false},  // 3.0 is not a number form
      {dyn(3), dyn("3.0"), false, false},
      {dyn("007"), dyn("7"), true, false},
      {dyn("9"), dyn("10"), false, true},
      {dyn("10"), dyn("9"), false, false},
      {dyn("abc"), dyn("abd"), false, true},
      {dyn("abc"), dyn("abc"), true, false},
      {dyn("abc"), dyn("ABC"), false, false},
      {dyn(5), dyn("10"), false, true},
      {dyn(5), dyn("abc"), false, false},  // a number is never less than a non-number text
      {dyn("abc"), dyn(5), false, false},
      {dyn("9"), dyn("1a"), false, false},  // "1a" is no number form: bytes decide
      {dyn("1a"), dyn("9"), false, true},
      {dyn("5"), dyn(7), false, true},
      {dyn(2), dyn(3), false, true},
      {dyn(3), dyn(3), true, false},
      {dyn(false), dyn(true), false, true},
      {dyn(true), dyn(false), false, false},
      {dyn(0), dyn(false), true, false},
      {dyn("x"), dyn(true), true, false},
      {dyn(""), dyn(0), true, false},  // the empty text is a number form of value 0
      {dyn(array{"a", dyn(1)}), dyn(array{"a", dyn("1")}), true, false},
      {dyn(array{"a"}), dyn(array{"a", "b"}), false, false},
      {dyn(array{"a"}), dyn("a"), false, false},
      {dyn("a"), dyn(array{"a"}), false, false},
      {dyn::handle(&object), dyn::handle(&object), true, false},
      {dyn::handle(nullptr), dyn::handle(&object), false, false},
      {dyn::object(&object), dyn::object(&object), false, false},
      {dyn(), dyn(), false, false},
      {dyn(tal_pair("k", dyn(1))), dyn(tal_pair("k", dyn(1))), false, false},
      {dyn(), dyn(1), false, false},
  };
  for (const RelationCase& c : cases) {
    // The kind numbers are part of the message because 3 and "3" print alike and could not be told
    // apart in a failure.
    SCOPED_TRACE(testing::Message()
                 << c.a.printed() << " (#" << static_cast<unsigned>(c.a.kind()) << ") vs "
                 << c.b.printed() << " (#" << static_cast<unsigned>(c.b.kind()) << ")");
    EXPECT_EQ(dyn::equals(c.a, c.b), c.equal);
    EXPECT_EQ(c.a == c.b, c.equal);
    EXPECT_EQ(dyn::less(c.a, c.b), c.less);
  }
}

// Each start value ends as a number, whatever its kind was. The empty text counts as 0, so adding
// 3 gives 3, and "41" plus 1 gives the number 42, not a longer text.
TEST(Dyn, AddCountsFromFalseAndTurnsNumberFormsIntoNumbers) {
  struct Case {
    dyn start;
    double added;
    kind kind_after;
    const char* printed_after;
  };
  const std::vector<Case> cases = {
      {dyn(false), 1, kind::number, "1"}, {dyn(true), 1, kind::number, "2"},
      {dyn(2), 0.5, kind::number, "2.5"}, {dyn("41"), 1, kind::number, "42"},
      {dyn(""), 3, kind::number, "3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.printed_after);
    // The rows are const and += changes its operand in place, so each row works on a copy.
    dyn value = c.start;
    // Empty output shows that no mismatch line was printed on the way.
    EXPECT_EQ(stdout_of([&] { value += c.added; }), "");
    EXPECT_EQ(value.kind(), c.kind_after);
    EXPECT_EQ(value.printed().str(), c.printed_after);
  }
}

TEST(Dyn, AddToOtherKindsPrintsTheMismatchLineAndKeepsTheValue) {
  // Guards the runtime's rule: a kind mismatch prints one "Dyn error" line and stops no tool.
  struct Case {
    dyn start;
    const char* line;
  };
  // The number that ends each line is the kind of the value: 16 for text, 0 for nil, 32 for an
  // array, 50 for an object. "3.5" is refused like "x", since a text with a decimal point is not a
  // number form.
  const std::vector<Case> cases = {
      {dyn("x"), "Dyn error code >, type mismatch, current #16\n"},
      {dyn("3.5"), "Dyn error code >, type mismatch, current #16\n"},
      {dyn(), "Dyn error code >, type mismatch, current #0\n"},
      {dyn(array{"a"}), "Dyn error code >, type mismatch, current #32\n"},
      {dyn::object(nullptr), "Dyn error code >, type mismatch, current #50\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    dyn value = c.start;
    EXPECT_EQ(stdout_of([&] { dyn::add(value, 1); }), c.line);
    EXPECT_EQ(value.kind(), c.start.kind());
    // The print forms are compared because equals would be false for nil and for objects, even
    // when nothing has changed.
    EXPECT_EQ(value.printed().str(), c.start.printed().str());
  }
}

TEST(Dyn, CopiesOwnTheirTextsArraysAndPairs) {
  dyn original_text("abc");
  dyn copied_text = original_text;
  // This frees the copy's own text. If the two values shared it, the original would be left
  // pointing at freed memory.
  copied_text = dyn("changed");
  EXPECT_EQ(original_text.printed().str(), "abc");

  dyn original_list(array{"a"});
  dyn copied_list(original_list);
  // push changes the array in place through the non-const as_array, so sizes of 1 and 2 show that
  // the copy has an array of its own.
  copied_list.as_array().push("b");
  EXPECT_EQ(original_list.as_array().size(), 1);
  EXPECT_EQ(copied_list.as_array().size(), 2);

  dyn pair(tal_pair("k", dyn("v")));
  // Copying a pair copies its key and its value, and the value is a dyn that copies its own text
  // in turn.
  dyn pair_copy = pair;
  EXPECT_EQ(pair_copy.as_pair().key.str(), "k");
  EXPECT_EQ(pair_copy.as_pair().value.printed().str(), "v");

  // Assigning a value to itself, directly or through a copy, keeps it.
  dyn self("same");
  // Takes the path where source and target are the same object, which operator= leaves untouched.
  self = *&self;
  EXPECT_EQ(self.printed().str(), "same");
  // Moving hands the text over and leaves `self` as nil, so only `moved` is checked afterwards.
  dyn moved = std::move(self);
  EXPECT_EQ(moved.printed().str(), "same");

  int object = 0;
  int other = 0;
  dyn handle = dyn::handle(&object);
  dyn handle_copy = handle;
  EXPECT_TRUE(handle_copy == dyn::handle(&object));  // handles are shared, not copied
  // Both variables hold 0, so the result can only come from comparing addresses, not what they
  // point to.
  EXPECT_FALSE(handle_copy == dyn::handle(&other));
}

}  // namespace
