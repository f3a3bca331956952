// What the console programs say of themselves: each one's name and version texts, and the
// project's web address. Their usage texts, banners and --version lines are built from these.
#pragma once

// The project's web address, printed in the usage texts and banners.
inline constexpr const char* kWebAddress = "http://headwriter.example.org/";

// The titles that open the usage texts, followed there by " - " and the web address. Each is also
// the line that the program prints for --version.
inline constexpr const char* kHeadwriterTitle = "Headwriter v.1.7";
inline constexpr const char* kHeadreaderTitle = "Headreader 1.7";
inline constexpr const char* kUpdaterTitle = "Updater 1.6";
// linkpager's usage text names no version; its --version line names the suite's.
inline constexpr const char* kLinkpagerTitle = "Linkpager";
inline constexpr const char* kLinkpagerVersion = "Linkpager 1.7";

// headwriter's run banner, which carries a version of its own, followed by " - " and the address.
inline constexpr const char* kHeadwriterBannerTitle = "Headwriter 1.4";
