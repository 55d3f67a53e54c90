// velotrap-cli --format: the same split as CSV files in GPX, KML and OV2, read back by GPSBabel.

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/temp_dir.h"

namespace velotrap {
namespace {

namespace fs = std::filesystem;
using testing::FilesIn;
using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

const fs::path kData = VELOTRAP_TEST_DATA;

// The names of the expected CSV files with another extension.
std::set<std::string> ExpectedNames(const std::string& extension) {
    // A set, so names compare without regard to the order of the directory listing. With ".gpx",
    // radar.csv becomes radar.gpx.
    std::set<std::string> names;
    for (const std::string& csv : FilesIn(kData / "expected-translit")) {
        names.insert(fs::path(csv).replace_extension(extension).string());
    }
    return names;
}

// "latitude longitude" to five decimals.
std::string Position(const std::string& latitude, const std::string& longitude) {
    char text[64];
    // Both sides of a comparison pass through here, so a different number of digits does not
    // matter: "37.5" and "37.500000" both give 37.50000. std::stod throws on text that is no
    // number, so it is meant for good coordinates only.
    std::snprintf(text, sizeof text, "%.5f %.5f", std::stod(latitude), std::stod(longitude));
    return text;
}

// The positions of the lines of a CSV file: x is the longitude, y the latitude.
std::vector<std::string> CsvPositions(const fs::path& file) {
    std::vector<std::string> positions;
    std::istringstream lines(ReadFile(file));
    for (std::string line; std::getline(lines, line);) {
        const auto first = line.find(',');
        const auto second = line.find(',', first + 1);
        positions.push_back(
            Position(line.substr(first + 1, second - first - 1), line.substr(0, first)));
    }
    return positions;
}

// The positions of the waypoints GPSBabel reads from a file.
std::vector<std::string> BabelPositions(const std::string& type, const fs::path& file,
                                        const fs::path& scratch) {
    // GPSBabel converts the file to its CSV form in `scratch`, which the next call writes over.
    const auto babel = testing::RunProgram({"/usr/bin/gpsbabel", "-i", type, "-f", file.string(),
                                            "-o", "unicsv", "-F", scratch.string()});
    EXPECT_EQ(babel.status, 0) << babel.err;
    std::vector<std::string> positions;
    std::istringstream lines(ReadFile(scratch));
    std::string line;
    std::getline(lines, line);  // No,Latitude,Longitude,Name,...
    while (std::getline(lines, line)) {
        // The first column is the running number, so the latitude lies between the first and
        // second comma and the longitude between the second and third.
        const auto first = line.find(',');
        const auto second = line.find(',', first + 1);
        const auto third = line.find(',', second + 1);
        positions.push_back(Position(line.substr(first + 1, second - first - 1),
                                     line.substr(second + 1, third - second - 1)));
    }
    return positions;
}

class CliFormatTest : public ::testing::Test {
protected:
    CliFormatTest() {
        fs::create_directories(programDir);
        // The program is copied into the temporary folder because without --out it writes to
        // folders beside itself. The path members are already set here, as their initializers run
        // before this body.
        fs::copy_file(VELOTRAP_CLI, program);
    }

    testing::ChildRun Run(std::vector<std::string> arguments) {
        // The program's path goes first, as RunProgram expects; the vector is taken by value, so
        // the caller's list is unchanged.
        arguments.insert(arguments.begin(), program.string());
        return testing::RunProgram(arguments);
    }

    // Has to stay above programDir and program, whose initializers use it.
    TempDir work;
    fs::path programDir = work / "program";
    fs::path program = programDir / "velotrap-cli";
    std::string database = (kData / "SpeedCam.txt").string();
};

// `name` serves as the --format value, the output folder and the file extension, while babelType
// is what GPSBabel calls the format: the two differ for ov2, which it knows as tomtom.
struct FormatCase {
    std::string name;
    std::string babelType;
    bool xml;
};

const FormatCase kFormats[] = {
    {"gpx", "gpx", true},
    {"kml", "kml", true},
    {"ov2", "tomtom", false},
};

// Each folder starts with a stale file of its own format, which the run must remove, and a README,
// which it must leave. The file in the csv folder shows that no run touches another format's
// folder.
TEST_F(CliFormatTest, EachFormatWritesTheCsvSplitIntoItsOwnFolder) {
    fs::create_directories(programDir / "csv");
    WriteFile(programDir / "csv" / "keep.csv", "another format's file");
    for (const FormatCase& format : kFormats) {
        const fs::path folder = programDir / format.name;
        fs::create_directories(folder);
        WriteFile(folder / ("stale." + format.name), "x");
        WriteFile(folder / "README", "no dot: stays");
        const auto result = Run({"--format", format.name, database});
        EXPECT_EQ(result.status, 0) << result.err;
        std::string upper = format.name;
        for (char& c : upper) {
            // The cast to unsigned char is needed because std::toupper is undefined for negative
            // values.
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
        EXPECT_NE(result.err.find("Files created in folder " + upper + "!"), std::string::npos)
            << result.err;
        EXPECT_EQ(result.err.find("left out"), std::string::npos) << result.err;

        auto names = FilesIn(folder);
        // Returns 1 only if README survived, and takes it out of the set, so that the next
        // comparison finds a leftover stale file as an extra name.
        EXPECT_EQ(names.erase("README"), 1u);
        EXPECT_EQ(names, ExpectedNames("." + format.name));
        for (const std::string& name : names) {
            const fs::path file = folder / name;
            if (format.xml) {
                const auto lint =
                    testing::RunProgram({"/usr/bin/xmllint", "--noout", file.string()});
                EXPECT_EQ(lint.status, 0) << name << ": " << lint.err;
            }
            const fs::path csv =
                kData / "expected-translit" / fs::path(name).replace_extension(".csv");
            // Compared as vectors, so the number and the order of the waypoints must match the CSV
            // file as well as their positions.
            EXPECT_EQ(BabelPositions(format.babelType, file, work / "read.csv"), CsvPositions(csv))
                << name;
        }
    }
    EXPECT_EQ(FilesIn(programDir / "csv"), (std::set<std::string>{"keep.csv"}));
}

TEST_F(CliFormatTest, CsvIsTheDefaultAndItsBytesStay) {
    const auto result =
        Run({"--quiet", "--format", "csv", "--out", (work / "out").string(), database});
    EXPECT_EQ(result.status, 0) << result.err;
    // Comparing the names first catches missing and extra files; the loop then compares the
    // contents byte for byte.
    EXPECT_EQ(FilesIn(work / "out"), FilesIn(kData / "expected-translit"));
    for (const auto& name : FilesIn(kData / "expected-translit")) {
        EXPECT_EQ(ReadFile(work / "out" / name), ReadFile(kData / "expected-translit" / name));
    }
}

TEST_F(CliFormatTest, CamerasWithoutUsableCoordinatesAreLeftOutAndCounted) {
    const fs::path file = work / "db.txt";
    // Cameras 2, 3 and 4 are the three bad ones: latitude 95, the word east, longitude -181.
    // Camera 5 lies just inside the limits and must be kept.
    WriteFile(file,
              "IDX,X,Y,TYPE,SPEED,DIRTYPE,DIRECTION\r\n"
              "1,37.5,55.5,1,60,0,0//a\r\n"
              "2,37.5,95.0,1,60,0,0//latitude beyond 90\r\n"
              "3,east,55.5,1,60,0,0//no number\r\n"
              "4,-181,55.5,101,60,0,0//longitude beyond 180\r\n"
              "5,-179.99999,-89.5,101,60,0,0//b\r\n");
    for (const FormatCase& format : kFormats) {
        const fs::path out = work / format.name;
        const auto result =
            Run({"--quiet", "--format", format.name, "--out", out.string(), file.string()});
        EXPECT_EQ(result.status, 0) << result.err;
        // The text is compared whole although --quiet is given: the count is still reported, and
        // nothing else is.
        EXPECT_EQ(result.err, "3 cameras left out: bad or out-of-range coordinates\n") << format.name;
        // Cameras 1 to 3 are of type 1 and belong to the radar file, where only the first has
        // usable coordinates. Cameras 4 and 5 belong to the speed file, where only the fifth has.
        EXPECT_EQ(
            BabelPositions(format.babelType, out / ("radar." + format.name), work / "read.csv"),
            (std::vector<std::string>{"55.50000 37.50000"}));
        EXPECT_EQ(BabelPositions(format.babelType, out / ("skorostnoy_rezhim60." + format.name),
                                 work / "read.csv"),
                  (std::vector<std::string>{"-89.50000 -179.99999"}));
    }
    // CSV files keep every line as it stands.
    const auto csv = Run({"--quiet", "--out", (work / "csv").string(), file.string()});
    EXPECT_EQ(csv.err, "");
    EXPECT_EQ(ReadFile(work / "csv" / "radar.csv"),
              "37.5,55.5,a@60,\"[a]\"\r\n"
              "37.5,95.0,latitude beyond 90@60,\"[latitude beyond 90]\"\r\n"
              "east,55.5,no number@60,\"[no number]\"\r\n");
}

TEST_F(CliFormatTest, IconsBesideEachFormatInItsPictureFormat) {
    // The fixture copies the program file alone, so the icons are taken from the folder of the
    // built program.
    const std::string resources = fs::path(VELOTRAP_CLI).parent_path().string();
    const std::pair<std::string, std::string> cases[] = {
        {"gpx", ".png"}, {"kml", ".png"}, {"ov2", ".bmp"}};
    for (const auto& [format, icon] : cases) {
        const fs::path out = work / format;
        const auto result =
            Run({"--quiet", "--icons", "--resources", resources, "--categories", "radar,speed",
                 "--format", format, "--out", out.string(), database});
        EXPECT_EQ(result.status, 0) << result.err;
        std::set<std::string> expected;
        // The two categories give three files, since speed cameras are split by limit; each base
        // name appears once as data and once as a picture.
        for (const char* base : {"radar", "skorostnoy_rezhim60", "skorostnoy_rezhim110"}) {
            // The brackets matter: they make a std::string first, as two C strings cannot be
            // added.
            expected.insert(base + ("." + format));
            expected.insert(base + icon);
        }
        EXPECT_EQ(FilesIn(out), expected) << format;
    }
    // The KML file names its icon without a folder, so the two have to stay side by side.
    EXPECT_NE(ReadFile(work / "kml" / "radar.kml").find("<href>radar.png</href>"),
              std::string::npos);
}

TEST_F(CliFormatTest, AUserFolderKeepsTheFilesOfOtherFormats) {
    const fs::path out = work / "out";
    // The runs share one folder and build on each other, hence ASSERT. The third writes only
    // radar.gpx and must clear the other GPX files of the second, while the CSV files of the first
    // stay.
    ASSERT_EQ(Run({"--quiet", "--out", out.string(), database}).status, 0);
    ASSERT_EQ(Run({"--quiet", "--format", "gpx", "--out", out.string(), database}).status, 0);
    const auto result = Run(
        {"--quiet", "--format", "gpx", "--categories", "radar", "--out", out.string(), database});
    EXPECT_EQ(result.status, 0) << result.err;
    auto expected = ExpectedNames(".csv");
    expected.insert("radar.gpx");
    EXPECT_EQ(FilesIn(out), expected);
}

// A wrong value and a missing one must both end with status 2 and a pointer to --help.
TEST_F(CliFormatTest, AnUnknownFormatIsAUsageError) {
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--format", "xml", database},
          std::vector<std::string>{"--format", "", database},
          std::vector<std::string>{database, "--format"}}) {
        const auto result = Run(arguments);
        EXPECT_EQ(result.status, 2) << ::testing::PrintToString(arguments);
        EXPECT_NE(result.err.find("velotrap-cli --help"), std::string::npos);
    }
    // Format names are accepted in upper case too.
    EXPECT_EQ(Run({"--quiet", "--format", "GPX", "--out", (work / "o").string(), database}).status,
              0);
    EXPECT_NE(Run({"--help"}).out.find("--format"), std::string::npos);
}

}  // namespace
}  // namespace velotrap
