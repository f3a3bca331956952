// The addresses of a site's pages on the web, for the cards and canonical links of the summary
// mode: the site's address (its setting site_url) joined with a page's path from the site's root.
#pragma once

#include <string>
#include <string_view>

// Whether `value` is the address of a site: "http://" or "https://", then a host.
bool isSiteUrl(std::string_view value);

// `path` (a page's path on the disk, "/" or "\" between its parts) resolved against `base`, the
// address of a folder ("https://example.org/docs/"; a last "/" is added when it has none), as a
// browser resolves a relative link: "." and ".." parts resolved (none above the host's root), and
// each byte that an address may not hold as it stands percent-encoded (a blank as %20, "?" as
// %3F, the UTF-8 bytes of "é" as %C3%A9).
// REQUIRES: isSiteUrl(base).
std::string resolvedUrl(std::string_view base, std::string_view path);
