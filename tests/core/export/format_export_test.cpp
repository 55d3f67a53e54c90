// The export in each file format: names, folders, messages and the icons beside the files.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/export/csv_export.h"
#include "core/export/export_messages.h"
#include "core/export/format_savers.h"
#include "icon_sound_fixture.h"
#include "support/temp_dir.h"

namespace velotrap {
namespace {

namespace fs = std::filesystem;

TEST(ExportMessagesTest, NameTheFormatsFolder) {
    EXPECT_EQ(FilesCreatedMessage(PoiFormat::Csv), "Files created in folder CSV!");
    EXPECT_EQ(FilesCreatedMessage(PoiFormat::Kml), "Files created in folder KML!");
    EXPECT_EQ(FilesCreatedMessage(PoiFormat::Gpx), "Files created in folder GPX!");
    EXPECT_EQ(FilesCreatedMessage(PoiFormat::Ov2), "Files created in folder OV2!");
    EXPECT_EQ(LeftOutMessage(3), "3 cameras left out: coordinates out of range");
    // The folder is in lower case although the message shows capitals, and it ends in a separator,
    // which matters when paths are compared.
    EXPECT_EQ(FormatFolder("/p", PoiFormat::Kml), fs::path("/p/kml/"));
    EXPECT_EQ(FormatFolder("/p", PoiFormat::Csv), fs::path("/p/csv/"));
}

TEST(FormatSaversTest, IconsArePngBesideGpxAndKmlAndBmpOtherwise) {
    // Each format gets a new folder, so the listing below holds the output of one pair of savers
    // and would show any additional file.
    for (const PoiFormat format : kAllPoiFormats) {
        testing::TempDir dir;
        const IconSoundSavers savers =
            MakeFormatSavers(test::Libraries().complete / "icons.dll",
                             test::Libraries().complete / "sound.dll", format);
        savers.saveIcon(dir.path(), "HUMP", "lezhachiy_politseyskiy");
        savers.saveSound(dir.path(), "HUMP", "lezhachiy_politseyskiy");
        const std::string icon = "lezhachiy_politseyskiy" + std::string(IconExtension(format));
        EXPECT_EQ(testing::FilesIn(dir.path()),
                  (std::set<std::string>{icon, "lezhachiy_politseyskiy.wav"}))
            << FormatName(format);
        // The extension alone does not prove what was written, so an outside tool reads the
        // picture: the icon must really be converted to PNG for two formats and stay a BMP for the
        // others.
        const auto identified = test::IdentifyPicture(dir / icon);
        EXPECT_EQ(identified.out,
                  format == PoiFormat::Gpx || format == PoiFormat::Kml ? "PNG 2 2 8" : "BMP3 2 2 8")
            << FormatName(format);
    }
}

TEST(ExportFileNamesTest, NameTheFilesOfOneFormat) {
    const std::pair<PoiFormat, std::set<std::string>> cases[] = {
        {PoiFormat::Csv, {"radar.csv", "radar.bmp", "radar.wav"}},
        {PoiFormat::Gpx, {"radar.gpx", "radar.png", "radar.wav"}},
        {PoiFormat::Kml, {"radar.kml", "radar.png", "radar.wav"}},
        {PoiFormat::Ov2, {"radar.ov2", "radar.bmp", "radar.wav"}},
    };
    for (const auto& [format, radar] : cases) {
        const auto names = ExportFileNames(format);
        // Ten categories and ten speeds make twenty base names, each with a points file, an icon
        // and a sound, so 60 names per format.
        EXPECT_EQ(names.size(), 20u * 3) << FormatName(format);
        std::set<std::string> radarNames;
        std::set<std::string> extensions;
        for (const std::string& name : names) {
            // The stem is the name without its extension, so this gathers the three radar files
            // whatever the format calls them.
            if (fs::path(name).stem() == "radar") {
                radarNames.insert(name);
            }
            extensions.insert(fs::path(name).extension().string());
        }
        EXPECT_EQ(radarNames, radar) << FormatName(format);
        // Together with the count of 60 this shows that all twenty base names share the same three
        // extensions and no other format's names slip in.
        EXPECT_EQ(extensions.size(), 3u) << FormatName(format);
    }
}

// The export of a working state in another format: the same split, cameras with unusable
// coordinates counted, and a user's folder keeping the files of the other formats.
TEST(FormatExportTest, WritesTheSplitAndCountsWhatIsLeftOut) {
    testing::TempDir dir;
    // Two lines have coordinates the binary format cannot take: b has a latitude of -90.5, beyond
    // -90, and the X of d is not a number. Line d is also the only camera of speed 110.
    testing::WriteFile(dir / "db.txt",
                       "IDX,X,Y,TYPE,SPEED,DIRTYPE,DIRECTION\r\n"
                       "1,37.5,55.5,1,60,0,0//a\r\n"
                       "2,37.5,-90.5,1,60,0,0//b\r\n"
                       "3,37.5,55.5,101,60,0,0//c\r\n"
                       "4,x,55.5,101,110,0,0//d\r\n"
                       "5,37.5,55.5,106,0,0,0//e\r\n");
    WorkingState state(dir.path());
    LoadHooks hooks;
    hooks.commentMode = [] { return CommentMode::Translit; };
    state.Load(dir / "db.txt", hooks);
    const fs::path out = dir / "out";
    fs::create_directories(out);
    // One file belongs to another format and the other to the format being exported, so clearing
    // by name must keep the first and remove the second.
    testing::WriteFile(out / "radar.csv", "kept");
    testing::WriteFile(out / "opasnost'.ov2", "stale");

    ExportChoice choice;
    choice.ticked.fill(true);
    // Index 10 is the category of type 106. Unticked, it writes no file of its own, so a remaining
    // opasnost'.ov2 could only be the stale one.
    choice.ticked[10] = false;
    choice.format = PoiFormat::Ov2;
    const ExportReport report =
        ExportCsv(state, out, choice, {}, FolderPreparation::ClearExportFiles);
    EXPECT_EQ(report.leftOut, 2u);
    // The zone of speed 110 has one camera, left out: its file is there and empty.
    EXPECT_EQ(testing::FilesIn(out),
              (std::set<std::string>{"radar.csv", "radar.ov2", "skorostnoy_rezhim60.ov2",
                                     "skorostnoy_rezhim110.ov2"}));
    EXPECT_EQ(testing::ReadFile(out / "radar.csv"), "kept");
    // Only camera a is left for radar. Its record has a type byte and three 4-byte fields for
    // length, longitude and latitude, 13 bytes in all, followed by the letter a and a closing zero
    // byte.
    EXPECT_EQ(testing::ReadFile(out / "radar.ov2").size(), 13u + 2);
    EXPECT_EQ(testing::ReadFile(out / "skorostnoy_rezhim110.ov2"), "");

    // The second export goes into the same folder, and now radar.csv is one of its own names, so
    // the text "kept" is replaced.
    choice.format = PoiFormat::Csv;
    // CSV copies the coordinates as text, so nothing is left out and the line with -90.5 appears
    // in the file unchanged.
    EXPECT_EQ(ExportCsv(state, out, choice, {}, FolderPreparation::ClearExportFiles).leftOut, 0u);
    EXPECT_EQ(testing::ReadFile(out / "radar.csv"),
              "37.5,55.5,a@60,\"[a]\"\r\n37.5,-90.5,b@60,\"[b]\"\r\n");
}

}  // namespace
}  // namespace velotrap
