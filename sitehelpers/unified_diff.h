// The unified diff of two versions of a file, in the form `diff -u` prints, so that `patch -p1`
// or `git apply` turns the old bytes into exactly the new ones. Lines are compared as bytes, each
// with its own line end (a line feed; a CR before it is part of the line), so pages whose bytes
// are not valid text diff as well as any other.
#pragma once

#include <string>
#include <string_view>

// The diff of `before` and `after` under the name `path` (relative to the folder where the patch
// is applied), headed "--- a/PATH" and "+++ b/PATH", with three lines of context; the empty
// string when the two are equal. A last line without a line end is followed by the line
// "\ No newline at end of file", as diff marks it.
std::string unifiedDiff(std::string_view path, std::string_view before, std::string_view after);
