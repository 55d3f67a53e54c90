#pragma once

namespace velotrap {

// The resource libraries that hold the icons and the sounds, beside the program.
inline constexpr const char* kIconLibraryName = "icons.dll";
inline constexpr const char* kSoundLibraryName = "sound.dll";

}  // namespace velotrap
