// What Windows does differently with files: a move does not replace by itself, an open file
// cannot be deleted, text mode changes bytes, and names are UTF-16.

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "core/error.h"
#include "core/export/output_folder.h"
#include "core/io/atomic_output_file.h"
#include "core/io/atomic_write.h"
#include "core/io/file_bytes.h"
#include "core/io/path_text.h"
#include "core/io/temporary_registry.h"
#include "support/temp_dir.h"

namespace velotrap {
namespace {

namespace fs = std::filesystem;
using testing::FilesIn;
using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

std::string WriteWhole(const fs::path& path, std::string_view bytes,
                       AtomicOutputOptions options = {}) {
    try {
        AtomicOutputFile file(path, options);
        file.Write(bytes);
        file.Commit();
        return "";
    } catch (const Error& error) {
        return error.what();
    }
}

// Every byte value, with the line ends and the byte that ends a text file in text mode.
std::string AllBytes() {
    std::string bytes = "a\nb\r\nc\r\r\n\x1A";
    for (int value = 0; value < 256; ++value) {
        bytes += static_cast<char>(value);
    }
    return bytes;
}

TEST(WindowsFilesTest, ANewFileReplacesTheOldOne) {
    TempDir folder;
    const fs::path target = folder / "radar.csv";
    for (const std::string& content : {std::string(5000, 'o'), std::string("new"), std::string()}) {
        EXPECT_EQ(WriteWhole(target, content), "");
        EXPECT_EQ(ReadFile(target), content);
    }
    ReplaceFileAtomically(folder / "config.ini", "[a]\r\n");
    ReplaceFileAtomically(folder / "config.ini", "[b]\r\n");
    EXPECT_EQ(ReadFile(folder / "config.ini"), "[b]\r\n");
    EXPECT_EQ(FilesIn(folder.path()), (std::set<std::string>{"config.ini", "radar.csv"}));
}

TEST(WindowsFilesTest, BytesPassUnchanged) {
    TempDir folder;
    const std::string bytes = AllBytes();
    EXPECT_EQ(WriteWhole(folder / "icon.bmp", bytes), "");
    EXPECT_EQ(ReadFile(folder / "icon.bmp"), bytes);
    EXPECT_EQ(TryReadFileBytes(folder / "icon.bmp"), bytes);
    const FileContents text = ReadTextFile(folder / "icon.bmp");
    // A text ends at its first NUL byte, the one after the line ends.
    EXPECT_EQ(std::string(text.block.data(), text.size), bytes.substr(0, bytes.find('\0')));
}

TEST(WindowsFilesTest, ALargeTextComesWholeFromTheSystemsMemory) {
    TempDir folder;
    // Past the size where the block comes straight from the system, and not a multiple of it.
    std::string text;
    for (int line = 0; text.size() < (std::size_t{3} << 20); ++line) {
        text += std::to_string(line) + ",55.7,37.6,1,60,0,0//\xCA\xE0\xEC\xE5\xF0\xE0\r\n";
    }
    EXPECT_EQ(WriteWhole(folder / "SpeedCam.txt", text), "");
    const FileContents contents = ReadTextFile(folder / "SpeedCam.txt");
    EXPECT_EQ(std::string_view(contents.block.data(), contents.size), text);
}

TEST(WindowsFilesTest, AFileNotCommittedLeavesNothingBehind) {
    TempDir folder;
    const fs::path archive = folder / "Velotrap_NEW.zip";
    WriteFile(archive, "the earlier archive");
    {
        // As the download writes it: beside the archive as ".part", until a cancel.
        AtomicOutputFile file(
            archive, {.syncBeforeCommit = true, .keepReadOnly = true, .temporarySuffix = ".part"});
        file.Write(std::string(100000, 'z'));
        EXPECT_TRUE(fs::exists(folder / "Velotrap_NEW.zip.part"));
    }
    EXPECT_EQ(FilesIn(folder.path()), (std::set<std::string>{"Velotrap_NEW.zip"}));
    EXPECT_EQ(ReadFile(archive), "the earlier archive");
    {
        AtomicOutputFile file(folder / "radar.csv");
        file.Write("x");
    }
    EXPECT_EQ(FilesIn(folder.path()), (std::set<std::string>{"Velotrap_NEW.zip"}));
}

// A console event ends the program while a file is written: its handler removes the new file
// although it is still open, and the file never reaches its name.
TEST(WindowsFilesTest, TheFileBeingWrittenIsRemovedWhileItIsOpen) {
    TempDir folder;
    AtomicOutputFile file(folder / "radar.csv");
    file.Write("x");
    ASSERT_EQ(FilesIn(folder.path()).size(), 1u);
    RemoveNotedTemporaries();
    EXPECT_THROW(file.Commit(), Error);
    EXPECT_EQ(FilesIn(folder.path()), std::set<std::string>{});
}

TEST(WindowsFilesTest, CyrillicNamesKeepTheirLetters) {
    TempDir folder;
    const std::string name = "Папка камер";
    const fs::path inner = folder.path() / Utf8ToPath(name);
    fs::create_directories(inner);
    const fs::path file = inner / Utf8ToPath("Радар.csv");
    EXPECT_EQ(WriteWhole(file, "1,2\r\n"), "");
    EXPECT_TRUE(fs::exists(inner / fs::path(L"\u0420\u0430\u0434\u0430\u0440.csv")));
    EXPECT_EQ(PathToUtf8(file.filename()), "Радар.csv");
    EXPECT_EQ(PathToUtf8(Utf8ToPath(PathToUtf8(file))), PathToUtf8(file));
    const FileContents contents = ReadTextFile(Utf8ToPath(PathToUtf8(file)));
    EXPECT_EQ(std::string(contents.block.data(), contents.size), "1,2\r\n");
}

TEST(WindowsFilesTest, TheFolderCsvIsClearedWhateverItsPathHolds) {
    TempDir root;
    for (const fs::path& csv : {root / "csv", root.path() / Utf8ToPath("Программа") / "csv"}) {
        fs::create_directories(csv);
        WriteFile(csv / "radar.csv", "old");
        WriteFile(csv / "radar.bmp", "old");
        WriteFile(csv / "README", "no dot: kept");
        fs::create_directories(csv / "inner.d");
        PrepareOutputFolder(csv, FolderPreparation::ClearAllFiles);
        EXPECT_EQ(FilesIn(csv), (std::set<std::string>{"README", "inner.d"})) << csv;
    }
}

TEST(WindowsFilesTest, RefusalsReadAsOnLinux) {
    TempDir folder;
    const fs::path locked = folder / "locked.csv";
    WriteFile(locked, "kept");
    ASSERT_TRUE(::SetFileAttributesW(locked.c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(WriteWhole(locked, "new"),
              "Cannot create file \"" + PathToUtf8(locked) + "\". Permission denied");
    EXPECT_EQ(ReadFile(locked), "kept");
    ::SetFileAttributesW(locked.c_str(), FILE_ATTRIBUTE_NORMAL);

    fs::create_directories(folder / "taken");
    EXPECT_EQ(WriteWhole(folder / "taken", "new"),
              "Cannot create file \"" + PathToUtf8(folder / "taken") + "\". Is a directory");
    EXPECT_EQ(WriteWhole(folder / "no" / "such.csv", "new"),
              "Cannot create file \"" + PathToUtf8(folder / "no" / "such.csv") +
                  "\". No such file or directory");
    EXPECT_THROW(ReplaceFileAtomically(folder / "taken", "x"), Error);
    // A device has no content: it is written as a stream, and no text is read from it.
    EXPECT_EQ(WriteWhole("NUL", "into nothing"), "");
    EXPECT_THROW(
        {
            try {
                ReadTextFile("NUL");
            } catch (const Error& error) {
                EXPECT_STREQ(error.what(), "Cannot open file \"NUL\". Not a regular file");
                throw;
            }
        },
        Error);
    EXPECT_EQ(TryReadFileBytes(folder / "taken"), std::nullopt);
    EXPECT_EQ(TryReadFileBytes(folder / "missing"), std::nullopt);
}

}  // namespace
}  // namespace velotrap
