#pragma once

// Fixture resource libraries for the icon and sound tests, and the checks they share.

#include <array>
#include <cctype>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "../resources/test_library.h"
#include "core/export/export.h"
#include "core/export/export_savers.h"
#include "core/export/icon_sound.h"
#include "core/resources/halftone.h"
#include "support/child_process.h"
#include "support/temp_dir.h"

namespace velotrap::test {

inline std::filesystem::path IconSoundData(const std::string& name) {
    return std::filesystem::path(VELOTRAP_ICON_SOUND_DATA) / name;
}

// A bitmap of the fixture: its DIB and the palette indexes its pixels must become, rows top to
// bottom.
struct FixtureIcon {
    std::string resourceName;
    std::string file;
    std::string dib;
    std::uint32_t pixelsAt;
    std::uint32_t width;
    std::vector<std::vector<std::uint8_t>> indexes;
};

// Exact colours of the halftone palette, by their first index.
inline constexpr std::uint8_t kBlack = 0, kWhite = 225, kRed = 190, kGreen = 40, kBlue = 15,
                              kYellow = 220, kCyan = 45, kMagenta = 195, kSilver = 7,
                              kSteel = 61;  // (51, 102, 153)

inline std::string Raw(std::initializer_list<unsigned> values) {
    std::string bytes;
    for (const unsigned value : values) {
        bytes.push_back(static_cast<char>(value));
    }
    return bytes;
}

inline std::vector<FixtureIcon> FixtureIcons() {
    std::vector<FixtureIcon> icons;
    // 1 bpp, 17 wide (rows of 20 bytes in the icon file), bottom-up.
    icons.push_back({"RADAR",
                     "depth1.bmp",
                     InfoHeader(17, 2, 1) + Palette({0x000000, 0xFFFFFF}) +
                         Raw({0x00, 0x00, 0x80, 0}) + Raw({0xAA, 0xAA, 0x80, 0}),
                     48,
                     17,
                     {}});
    std::vector<std::uint8_t> top, bottom(16, kBlack);
    for (int x = 0; x < 17; ++x) {
        top.push_back(x % 2 == 0 ? kWhite : kBlack);
    }
    bottom.push_back(kWhite);
    icons.back().indexes = {top, bottom};
    // 4 bpp, a table of four colours, top-down.
    icons.push_back({"SPEED60",
                     "depth4.bmp",
                     InfoHeader(3, -3, 4, 0, 4) +
                         Palette({0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00}) +
                         Raw({0x01, 0x20, 0, 0, 0x30, 0x10, 0, 0, 0x23, 0x00, 0, 0}),
                     56,
                     3,
                     {{kRed, kGreen, kBlue}, {kYellow, kRed, kGreen}, {kBlue, kYellow, kRed}}});
    // 8 bpp, a table of five colours.
    icons.push_back({"SPEED110",
                     "depth8.bmp",
                     InfoHeader(5, 1, 8, 0, 5) +
                         Palette({0xFF00FF, 0x00FFFF, 0xC0C0C0, 0x336699, 0xFFFFFF}) +
                         Raw({0, 1, 2, 3, 4, 0, 0, 0}),
                     60,
                     5,
                     {{kMagenta, kCyan, kSilver, kSteel, kWhite}}});
    // 16 bpp, five bits a channel, bottom-up.
    icons.push_back({"HUMP",
                     "depth16.bmp",
                     InfoHeader(2, 2, 16) + Raw({0x00, 0x7C, 0xE0, 0x03, 0x1F, 0x00, 0xFF, 0x7F}),
                     40,
                     2,
                     {{kBlue, kWhite}, {kRed, kGreen}}});
    // 24 bpp, 17 wide, colours near the palette's.
    std::string row24;
    std::vector<std::uint8_t> row24Indexes;
    for (int x = 0; x < 17; ++x) {
        row24 += x % 2 == 0 ? Raw({10, 0, 250}) : Raw({245, 5, 0});  // blue, green, red
        row24Indexes.push_back(x % 2 == 0 ? kRed : kBlue);
    }
    icons.push_back({"SECTION",
                     "depth24.bmp",
                     InfoHeader(17, 1, 24) + row24 + Raw({0}),
                     40,
                     17,
                     {row24Indexes}});
    // 32 bpp, top-down.
    icons.push_back({"MOBILE",
                     "depth32.bmp",
                     InfoHeader(4, -2, 32) +
                         Raw({0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 0, 255, 255, 255, 0}) +
                         Raw({0, 0, 0, 0, 255, 0, 255, 0, 0, 255, 255, 0, 255, 255, 0, 0}),
                     40,
                     4,
                     {{kRed, kGreen, kBlue, kWhite}, {kBlack, kMagenta, kYellow, kCyan}}});
    return icons;
}

// The icon file the writer must produce: the fields of the 8-bit BMP one by one.
inline std::string ExpectedIcon(std::uint32_t width,
                                const std::vector<std::vector<std::uint8_t>>& rowsTopDown) {
    const auto height = static_cast<std::uint32_t>(rowsTopDown.size());
    const std::uint32_t rowLength = (width + 3) / 4 * 4;
    std::string file = "BM";
    PutU32(file, 1078 + rowLength * height);
    PutU16(file, 0);
    PutU16(file, 0);
    PutU32(file, 1078);
    PutU32(file, 40);
    PutU32(file, width);
    PutU32(file, height);
    PutU16(file, 1);
    PutU16(file, 8);
    PutU32(file, 0);
    PutU32(file, rowLength * height);
    PutU32(file, 0);
    PutU32(file, 0);
    PutU32(file, 256);
    PutU32(file, 0);
    for (const Rgb& colour : HalftonePalette()) {
        file += Raw({colour.blue, colour.green, colour.red, 0});
    }
    for (auto row = rowsTopDown.rbegin(); row != rowsTopDown.rend(); ++row) {
        file.append(row->begin(), row->end());
        file.append(rowLength - width, '\0');
    }
    return file;
}

// The sounds of the fixture: odd lengths, zero bytes inside, copied as they are.
inline const std::map<std::string, std::string>& FixtureSounds() {
    static const std::map<std::string, std::string> sounds = {
        {"RADAR", std::string("RIFF\x05\x00\x00\x00WAVE\x00radar", 18)},
        {"SPEED60", std::string("RIFF\x00\x00\x00\x00", 8) + std::string(1001, '\x7F')},
        {"SPEED110", "110"},
        {"HUMP", std::string("\x00", 1)},
        {"DANGER", std::string("danger\r\n\x1A", 9)},
    };
    return sounds;
}

// Fixture libraries, built once: `complete` holds icons.dll and sound.dll, `lacking` the same
// icons.dll and a sound.dll without SPEED110.
struct FixtureLibraries {
    testing::TempDir folder;
    std::filesystem::path complete;
    std::filesystem::path lacking;
};

inline const FixtureLibraries& Libraries() {
    static const std::unique_ptr<FixtureLibraries> libraries = [] {
        namespace fs = std::filesystem;
        auto built = std::make_unique<FixtureLibraries>();
        const fs::path work = built->folder.path() / "work";
        built->complete = built->folder.path() / "complete";
        built->lacking = built->folder.path() / "lacking";
        for (const fs::path& folder : {work, built->complete, built->lacking}) {
            fs::create_directory(folder);
        }
        for (const FixtureIcon& icon : FixtureIcons()) {
            testing::WriteFile(work / icon.file, BmpFile(icon.dib, icon.pixelsAt));
        }
        testing::WriteFile(
            work / "rle8.bmp",
            BmpFile(InfoHeader(2, 1, 8, 1) + Palette({0, 0}) + Raw({2, 1, 0, 1}), 48));
        for (const auto& [name, bytes] : FixtureSounds()) {
            std::string file = name + ".wav";
            for (char& c : file) {
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            }
            testing::WriteFile(work / file, bytes);
        }
        BuildLibrary(work, IconSoundData("icons.rc"), "icons.dll", ImageKind::Pe32Plus);
        BuildLibrary(work, IconSoundData("sound.rc"), "sound.dll", ImageKind::Pe32);
        BuildLibrary(work, IconSoundData("sound_lacking.rc"), "lacking.dll", ImageKind::Pe32);
        fs::copy_file(work / "icons.dll", built->complete / "icons.dll");
        fs::copy_file(work / "sound.dll", built->complete / "sound.dll");
        fs::copy_file(work / "icons.dll", built->lacking / "icons.dll");
        fs::copy_file(work / "lacking.dll", built->lacking / "sound.dll");
        return built;
    }();
    return *libraries;
}

// What ImageMagick makes of a picture: format, width, height and bits per channel.
inline testing::ChildRun IdentifyPicture(const std::filesystem::path& file) {
    return testing::RunProgram({"/usr/bin/identify", "-format", "%m %w %h %z", file.string()},
                               {.mergeErrors = true});
}

// What sox makes of a sound: its header (rate, channels, bits), then a full decode of it, which
// says nothing when the sound is sound.
inline testing::ChildRun InspectSound(const std::filesystem::path& file) {
    testing::ChildRun inspected;
    for (const char* field : {"-r", "-c", "-b"}) {
        const auto header = testing::RunProgram({"/usr/bin/sox", "--i", field, file.string()});
        inspected.out += header.out;
        inspected.status = header.status;
        if (header.status != 0) {
            return inspected;
        }
    }
    const auto decoded =
        testing::RunProgram({"/usr/bin/sox", "-V1", file.string(), "-n"}, {.mergeErrors = true});
    inspected.out += decoded.out;
    inspected.status = decoded.status;
    return inspected;
}

// The CSV export's savers for icons.dll and sound.dll in `folder`.
inline IconSoundSavers CsvSavers(const std::filesystem::path& folder) {
    return MakeSavers(DefaultFormat(), LibrariesIn(folder));
}

}  // namespace velotrap::test
