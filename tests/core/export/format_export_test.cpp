// The export in each file format: names, folders, messages and the icons beside the files.

#include <gtest/gtest.h>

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
    EXPECT_EQ(FilesCreatedMessage(PoiFormat::Csv), kFilesCreatedMessage);
    EXPECT_EQ(FilesCreatedMessage(PoiFormat::Gpx), "Files created in folder GPX!");
    EXPECT_EQ(FilesCreatedMessage(PoiFormat::Ov2), "Files created in folder OV2!");
    EXPECT_EQ(LeftOutMessage(3), "3 cameras left out: coordinates out of range");
    EXPECT_EQ(FormatFolder("/p", PoiFormat::Kml), fs::path("/p/kml/"));
    EXPECT_EQ(FormatFolder("/p", PoiFormat::Csv), fs::path("/p/csv/"));
}

TEST(FormatSaversTest, IconsArePngBesideGpxAndKmlAndBmpOtherwise) {
    for (const PoiFormat format : kAllPoiFormats) {
        testing::TempDir dir;
        const IconSoundSavers savers = MakeFormatSavers(test::Libraries().complete, format);
        savers.saveIcon(dir.path(), "HUMP", "lezhachiy_politseyskiy");
        savers.saveSound(dir.path(), "HUMP", "lezhachiy_politseyskiy");
        const std::string icon = "lezhachiy_politseyskiy" + std::string(IconExtension(format));
        EXPECT_EQ(test::Listing(dir.path()),
                  (std::set<std::string>{icon, "lezhachiy_politseyskiy.wav"}))
            << FormatName(format);
        const auto identified = test::IdentifyPicture(dir / icon);
        EXPECT_EQ(identified.output,
                  format == PoiFormat::Gpx || format == PoiFormat::Kml ? "PNG 2 2 8" : "BMP3 2 2 8")
            << FormatName(format);
    }
}

}  // namespace
}  // namespace velotrap
