// The export in each file format: names, folders, messages and the icons beside the files.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/export/export.h"
#include "core/export/export_formats.h"
#include "core/export/export_messages.h"
#include "core/export/export_savers.h"
#include "icon_sound_fixture.h"
#include "support/temp_dir.h"

namespace velotrap {
namespace {

namespace fs = std::filesystem;

TEST(ExportMessagesTest, NameTheFormatsFolder) {
    EXPECT_EQ(FormatNamed("csv").closingMessage, "Files created in folder CSV!");
    EXPECT_EQ(FormatNamed("kml").closingMessage, "Files created in folder KML!");
    EXPECT_EQ(FormatNamed("gpx").closingMessage, "Files created in folder GPX!");
    EXPECT_EQ(FormatNamed("ov2").closingMessage, "Files created in folder OV2!");
    EXPECT_EQ(FormatNamed("ov2").menuCaption, "Save OV2 files");
    EXPECT_EQ(LeftOutMessage(3), "3 cameras left out: bad or out-of-range coordinates");
    EXPECT_EQ(LeftOutMessage(1), "1 camera left out: bad or out-of-range coordinates");
    EXPECT_EQ(FormatFolder("/p", FormatNamed("kml")), fs::path("/p/kml/"));
    EXPECT_EQ(FormatFolder("/p", FormatNamed("csv")), fs::path("/p/csv/"));
}

TEST(FormatSaversTest, IconsArePngBesideGpxAndKmlAndBmpOtherwise) {
    for (const ExportFormat& format : ExportFormats()) {
        testing::TempDir dir;
        const IconSoundSavers savers = MakeSavers(format, LibrariesIn(test::Libraries().complete));
        savers.saveIcon(dir.path(), "HUMP", "lezhachiy_politseyskiy");
        savers.saveSound(dir.path(), "HUMP", "lezhachiy_politseyskiy");
        const std::string icon = "lezhachiy_politseyskiy" + std::string(format.icon.extension);
        EXPECT_EQ(testing::FilesIn(dir.path()),
                  (std::set<std::string>{icon, "lezhachiy_politseyskiy.wav"}))
            << format.name;
        const auto identified = test::IdentifyPicture(dir / icon);
        EXPECT_EQ(identified.out,
                  format.name == "gpx" || format.name == "kml" ? "PNG 2 2 8" : "BMP3 2 2 8")
            << format.name;
    }
}

// The names an export may write into a user's folder, format by format: three files (points,
// icon, sound) for each of the ten categories and ten speed-limit zones, and nothing else.
TEST(ExportFileNamesTest, NameTheFilesOfOneFormat) {
    struct Case {
        std::string_view format;
        std::set<std::string> radar;     // the radar category's three names
        std::set<std::string> included;  // further names the list must hold
    };
    const Case cases[] = {
        {"csv",
         {"radar.csv", "radar.bmp", "radar.wav"},
         {"skorostnoy_rezhim5.bmp", "skorostnoy_rezhim110.csv", "skorost'_na_otrezke.wav",
          "opasnost'.csv"}},
        {"gpx",
         {"radar.gpx", "radar.png", "radar.wav"},
         {"skorostnoy_rezhim5.png", "skorostnoy_rezhim110.gpx", "opasnost'.gpx"}},
        {"kml", {"radar.kml", "radar.png", "radar.wav"}, {"skorostnoy_rezhim60.kml"}},
        {"ov2", {"radar.ov2", "radar.bmp", "radar.wav"}, {"skorostnoy_rezhim90.bmp"}},
    };
    for (const auto& c : cases) {
        const auto names = ExportFileNames(FormatNamed(c.format));
        EXPECT_EQ(names.size(), (10u + 10u) * 3) << c.format;
        const std::set<std::string> all(names.begin(), names.end());
        EXPECT_EQ(all.size(), names.size()) << c.format << ": no name twice";
        std::set<std::string> radarNames;
        std::set<std::string> extensions;
        for (const std::string& name : names) {
            if (fs::path(name).stem() == "radar") {
                radarNames.insert(name);
            }
            extensions.insert(fs::path(name).extension().string());
        }
        EXPECT_EQ(radarNames, c.radar) << c.format;
        EXPECT_EQ(extensions.size(), 3u) << c.format;
        for (const std::string& name : c.included) {
            EXPECT_TRUE(all.count(name)) << c.format << ": " << name;
        }
        // The speed-limit zones are only ever written one file per speed.
        EXPECT_FALSE(all.count("skorostnoy_rezhim." + std::string(c.format))) << c.format;
    }
    EXPECT_EQ(ExportFileNames(), ExportFileNames(FormatNamed("csv")));
}

// The export of a working state in another format: the same split, cameras with unusable
// coordinates counted, and a user's folder keeping the files of the other formats.
TEST(FormatExportTest, WritesTheSplitAndCountsWhatIsLeftOut) {
    testing::TempDir dir;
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
    testing::WriteFile(out / "radar.csv", "kept");
    testing::WriteFile(out / "opasnost'.ov2", "stale");

    ExportChoice choice;
    choice.ticked.fill(true);
    choice.ticked[10] = false;
    choice.format = &FormatNamed("ov2");
    const ExportResult result = ExportInto(state, out, choice, {});
    EXPECT_EQ(result.leftOut, 2u);
    EXPECT_EQ(result.leftOutMessage, "2 cameras left out: bad or out-of-range coordinates");
    EXPECT_EQ(result.closingMessage, "Files created in folder OV2!");
    EXPECT_EQ(result.folder, out);
    // The zone of speed 110 has one camera, left out: its file is there and empty.
    EXPECT_EQ(testing::FilesIn(out),
              (std::set<std::string>{"radar.csv", "radar.ov2", "skorostnoy_rezhim60.ov2",
                                     "skorostnoy_rezhim110.ov2"}));
    EXPECT_EQ(testing::ReadFile(out / "radar.csv"), "kept");
    EXPECT_EQ(testing::ReadFile(out / "radar.ov2").size(), 13u + 2);
    EXPECT_EQ(testing::ReadFile(out / "skorostnoy_rezhim110.ov2"), "");

    choice.format = &FormatNamed("csv");
    EXPECT_EQ(ExportInto(state, out, choice, {}).leftOut, 0u);
    EXPECT_EQ(testing::ReadFile(out / "radar.csv"),
              "37.5,55.5,a@60,\"[a]\"\r\n37.5,-90.5,b@60,\"[b]\"\r\n");
}

}  // namespace
}  // namespace velotrap
