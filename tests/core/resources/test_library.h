#pragma once

// Helpers for tests that need real resource libraries: byte builders for bitmaps and a build
// of a library from a .rc file with the MinGW resource compiler and linker.

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "support/child_process.h"
#include "support/temp_dir.h"

namespace velotrap::test {

inline void PutU16(std::string& out, std::uint32_t value) {
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>(value >> 8 & 0xFF));
}

inline void PutU32(std::string& out, std::uint32_t value) {
    PutU16(out, value & 0xFFFF);
    PutU16(out, value >> 16);
}

// A 40-byte information header.
inline std::string InfoHeader(std::int32_t width, std::int32_t height, std::uint16_t bitCount,
                              std::uint32_t compression = 0, std::uint32_t colorsUsed = 0) {
    std::string header;
    PutU32(header, 40);
    PutU32(header, static_cast<std::uint32_t>(width));
    PutU32(header, static_cast<std::uint32_t>(height));
    PutU16(header, 1);
    PutU16(header, bitCount);
    PutU32(header, compression);
    PutU32(header, 0);
    PutU32(header, 0);
    PutU32(header, 0);
    PutU32(header, colorsUsed);
    PutU32(header, 0);
    return header;
}

// Colour table entries (blue, green, red, 0) from 0xRRGGBB values.
inline std::string Palette(const std::vector<std::uint32_t>& colours) {
    std::string table;
    for (const std::uint32_t colour : colours) {
        PutU32(table, colour & 0xFFFFFF);
    }
    return table;
}

// A BMP file around a DIB whose rows begin `pixelsAt` bytes into it.
inline std::string BmpFile(std::string_view dib, std::uint32_t pixelsAt) {
    std::string file = "BM";
    PutU32(file, static_cast<std::uint32_t>(14 + dib.size()));
    PutU32(file, 0);
    PutU32(file, 14 + pixelsAt);
    file.append(dib);
    return file;
}

enum class ImageKind { Pe32, Pe32Plus };

// Compiles `rcFile` (its files are looked for in `folder`) into `folder`/`name` with windres
// and ld. Throws when a tool fails.
inline std::filesystem::path BuildLibrary(const std::filesystem::path& folder,
                                          const std::filesystem::path& rcFile,
                                          const std::string& name, ImageKind kind) {
    const std::string prefix =
        kind == ImageKind::Pe32 ? "i686-w64-mingw32-" : "x86_64-w64-mingw32-";
    const std::string object = name + ".o";
    const testing::ProgramOptions inFolder{.beforeExec =
                                               [&folder] {
                                                   if (::chdir(folder.c_str()) != 0) {
                                                       ::_exit(126);
                                                   }
                                               },
                                           .mergeErrors = true};
    for (const std::vector<std::string>& tool :
         {std::vector<std::string>{prefix + "windres", "--preprocessor=cpp", "-i", rcFile.string(),
                                   "-O", "coff", "-o", object},
          std::vector<std::string>{prefix + "ld", "--dll", "-e", "0", "-s", "--subsystem",
                                   "windows", "-o", name, object}}) {
        const auto run = testing::RunProgram(tool, inFolder);
        if (run.status != 0) {
            throw std::runtime_error("cannot build " + name + ": " + tool[0] + ": " + run.out);
        }
    }
    return folder / name;
}

}  // namespace velotrap::test
