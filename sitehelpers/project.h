// What the console programs say of the project they belong to.
#pragma once

// The project's web address, printed in the usage texts and banners.
inline constexpr const char* kWebAddress = "http://headwriter.example.org/";
