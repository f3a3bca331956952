// headreader --check: the link check of a site from a start page, or from every page under a
// start folder (each of them a start, so that pages no link reaches are checked too), with the
// ignore rules of --ignore and of the site's headwriter.ini. Only the findings go to standard
// output; the messages, and a closing line when anything was found or ignored, go to standard
// error. No log is touched.
#pragma once

#include "headreader/report.h"
#include "runtime/text.h"
#include "sitehelpers/exit_status.h"

// Runs the check that `options` ask for in the site whose root is `root` (its real path, or empty
// for none). Returns kExitChanges when a target is broken, kExitFailed when the start is not
// found, is outside the site or is no page (nor a folder that holds one), otherwise kExitDone.
ExitStatus runCheck(const HeadreaderOptions& options, const text& root);
