#pragma once
// Lines of text files that other programs write (lists, CUE sheets), as views
// into the text: nothing is copied.

#include <string_view>
#include <vector>

// The lines of text, LF or CR LF ended, a last one without its line end too;
// the line ends are taken off.
std::vector<std::string_view> LinesOf(std::string_view text);

// The text without the spaces and tabs at its two ends.
std::string_view Trimmed(std::string_view text);
