// How the link check tells its findings, on standard output: one line per broken target (text),
// one workflow annotation per broken target (github, as GitHub Actions reads them from a step's
// output), or one JSON object per broken target (json, JSON Lines). With every spot, text lists
// every reference under its target, github annotates each reference, and json gives each one.
#pragma once

#include <cstdint>
#include <string>

#include "headreader/reference_index.h"

enum class FindingsFormat { text, github, json };

// Prints the findings told on standard output, one after the other, in `format`; `index` names
// their pages.
void printFindings(const Findings& findings, const ReferenceIndex& index, FindingsFormat format,
                   bool every_spot);

// The closing line of a check, for standard error: the pages checked, the broken targets told
// and ignored, and, for a check of a folder (`unreached` not negative), how many of its pages no
// reference of another page leads to.
std::string summaryLine(const Findings& findings, const ReferenceIndex& index, int64_t unreached);
