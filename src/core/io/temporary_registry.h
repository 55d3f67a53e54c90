#pragma once

#include <cstddef>
#include <filesystem>

namespace velotrap {

// The named temporary files of this process that exist right now (an AtomicOutputFile's new
// file, an unnamed file's link before its rename), so that a program ended by a signal can
// remove them on its way out instead of leaving them hidden in the user's folder for ever.
//
// A file is noted once it has been created (never before: the name could still be another
// program's) and forgotten once it has been renamed into place or removed.

inline constexpr std::size_t kNoTemporarySlot = static_cast<std::size_t>(-1);

// Notes a file; returns its slot, or kNoTemporarySlot when every slot is taken or the path is
// too long to note (the file is then only removed as usual).
std::size_t NoteTemporary(const std::filesystem::path& path) noexcept;
// Forgets the file of a slot (kNoTemporarySlot: nothing).
void ForgetTemporary(std::size_t slot) noexcept;
// Removes every noted file. Safe in a POSIX signal handler, and in the thread of a Windows
// console control handler.
void RemoveNotedTemporaries() noexcept;

// The system's part (io/posix, io/windows): removes a file by its name, in a signal handler.
void RemoveFileInHandler(const std::filesystem::path::value_type* path) noexcept;

}  // namespace velotrap
