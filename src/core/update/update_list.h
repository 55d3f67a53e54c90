#pragma once

#include <string>
#include <string_view>

#include "core/update/program_info.h"

namespace velotrap {

// The text between the first `opening` and the first `closing` in `text`, both searched from
// the start. The two positions are held in 16 bits, as the update list format has always
// done, so markers beyond character 65,535 wrap around. With `opening` absent the result runs
// from character length-of-`opening` up to `closing`; with `closing` absent, or before the end
// of `opening`, it is empty.
std::string TextBetween(std::string_view text, std::string_view opening, std::string_view closing);

// Looks for the block "[name]" ... "[/name]" of `local` (its name lower-cased) in the update
// list. When the block is missing or empty: false, and `remote` is untouched. Otherwise the
// block's "<ver>" text is parsed (a ConversionError passes on, `remote` untouched), then
// `remote`.Version and `remote`.Url (the "<url>" text, cut to 255 characters) are set.
bool FindUpdateInfo(std::string_view list, const ProgramInfo& local, ProgramInfo& remote);

}  // namespace velotrap
