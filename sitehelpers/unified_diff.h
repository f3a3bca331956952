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
// "\ No newline at end of file", as diff marks it. The names are written as quotedName gives them
// (git's way), and followed by a tab when they hold a blank, so that patch reads them whole.
std::string unifiedDiff(std::string_view path, std::string_view before, std::string_view after);

// A file's name as a patch names it, and as git writes it: in double quotes with C escapes ("\t",
// "\n", "\"", "\\" and so on, "\ooo" in octal for the other bytes below 32 and for DEL) when it
// holds one of those bytes or ends with a blank, which patch would drop; as it stands otherwise.
// A name with a line break then stays on its line, and patch -p1 and git apply find the file.
std::string quotedName(std::string_view name);
