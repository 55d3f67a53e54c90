/*
 * Turns the command line's words into an Options value and builds the texts of --help and
 * --version. ParseOptions walks the words once: a word that is no option is kept as positional, an
 * option with a value goes to ApplyValue, and a plain switch is looked up in kFlags. Bad input
 * leaves as a UsageError thrown at the first word that fails, so a caller never receives
 * half-filled options. The help text and the error for a bad --format take their names from the
 * format table, so a new format shows up in both without an edit here.
 */
#include "cli/options.h"

#include <string>

#include "core/io/path_text.h"
#include "core/text/strings.h"
#include "core/version.h"

namespace velotrap::cli {

namespace {

// The formats' names in quotes, joined: `"csv", "gpx"`.
std::string QuotedNames(std::string_view separator, std::string_view last) {
    std::string text;
    const auto formats = ExportFormats();
    for (std::size_t i = 0; i < formats.size(); ++i) {
        // The separator goes before each name but the first, and `last` replaces it before the
        // final one: three names a, b, c with ", " and " or " give a, b or c.
        if (i > 0) {
            text += i + 1 == formats.size() ? last : separator;
        }
        text += '"';
        text += formats[i].name;
        text += '"';
        // The label goes by position, so the help is right only while DefaultFormat() returns the
        // table's first entry.
        if (i == 0) {
            text += " (the default)";
        }
    }
    return text;
}

// The formats' folders in quotes: the first on the line of the option, the others on the next.
std::string QuotedFolders() {
    std::string text = "(";
    const auto formats = ExportFormats();
    for (std::size_t i = 0; i < formats.size(); ++i) {
        // The break after the first folder is followed by 23 spaces, the column where the help's
        // descriptions start, so the generated lines stay aligned with the fixed ones.
        if (i == 1) {
            text += ",\n                       ";
        } else if (i > 1) {
            text += ", ";
        }
        text += '"';
        text += formats[i].folder;
        text += '"';
    }
    return text + ")";
}

// "csv, gpx, kml or ov2".
std::string FormatNames() {
    std::string text;
    const auto formats = ExportFormats();
    for (std::size_t i = 0; i < formats.size(); ++i) {
        if (i > 0) {
            text += i + 1 == formats.size() ? " or " : ", ";
        }
        text += formats[i].name;
    }
    return text;
}

}  // namespace

std::string HelpText() {
    // Raw string pieces alternate with the generated lists, so line breaks and spaces inside them
    // are printed as they stand. The category names, the encodings and the option list are written
    // out by hand and must be changed together with the parsing below.
    return R"(Usage: velotrap-cli [options] DATABASE

Loads a speed-camera database (SpeedCam.txt) and writes one POI CSV file per ticked
category, speed-limit zones one file per speed, as the window's "Save CSV files" does.

Options:
  --format FORMAT      )" +
           QuotedNames(", ", " or ") + R"(: the same files in another
                       format. GPX and KML files are UTF-8 XML, OV2 files the binary POI
                       records with UTF-8 names. Cameras whose coordinates are no numbers or
                       lie out of range are left out of GPX, KML and OV2 files, and a closing
                       line on standard error counts them.
  --out DIR            Output folder. Default: the folder named after the format )" +
           QuotedFolders() + R"( beside the program (for an installed program, in
                       ~/.local/share/velotrap or $XDG_DATA_HOME), from which every file with
                       a dot in its name is deleted first. With --out, only files an export in
                       that format can write (the file, icon and sound names of the categories
                       and speeds) are deleted first; a missing folder is created with its
                       parents.
  --categories LIST    The categories to write: "all" (the default), or comma-separated row
                       indexes 0-10 and/or names: radar, redlight, redlightonly, section,
                       mobile, speed, hump, badroad, direction, crossroad, danger (any case).
  --comment MODE       "russian" or "translit" (default): the language of names and comments.
  --encoding ENC       "auto" (default), "cp1251" or "utf-8": how the database's bytes are
                       read. auto reads a file that starts with the UTF-8 byte-order mark, or
                       is valid UTF-8 with letters beyond ASCII, as UTF-8, and any other as
                       code page 1251; utf-8 always converts (malformed bytes become "?"),
                       cp1251 never does. Characters without a code page 1251 form become "?".
  --readmit            Re-admit every rejected line with the comment "Нет комментария"
                       before exporting.
  --icons, --sound     Also write the icon (BMP; PNG beside GPX and KML files, with a
                       transparent background) and the alert sound (WAV) of each file,
                       taken from icons.dll and sound.dll; a library that is not there is
                       an error. A bitmap missing in icons.dll writes no icon; a sound
                       missing in sound.dll ends the export with "Resource NAME not found".
  --resources DIR      The folder holding icons.dll and sound.dll. Default: the program's
                       folder; for an installed program, the user's data folder for a
                       library it holds, else the program's shared folder.
  --summary            Print the summary as it stands when the export starts to standard
                       output, tab-separated UTF-8: a heading line, then one line per
                       category: its caption and the Count and speed cells.
  --rejected FILE      Save the rejected lines (after --readmit) as a CR LF text file in
                       code page 1251.
  --no-export          Load, print and save what is asked, but touch no output folder.
  --quiet              No progress bar and no closing message. Without it, a progress bar
                       is drawn on standard error while loading when that is a terminal.
  --help               Show this text.
  --version            Show the program's version.

Exit status: 0 on success; 1 when the load, the re-admission or the export fails (the
message on standard error, as the window's error box shows it; nothing is exported and no
folder touched when the load or the re-admission fails); 2 for a usage error.
)";
}

std::string VersionText() {
    return "velotrap-cli " + std::string(kVersionText) + "\n";
}

namespace {

// Ties a switch's spelling to the bool it sets; the member pointer lets one loop in ParseOptions
// serve every switch.
struct Flag {
    const char* name;
    bool Options::*field;
};

// A new switch needs a bool in Options, a row here and a line in the help text. The names are
// matched exactly, letter case included.
constexpr Flag kFlags[] = {
    {"--readmit", &Options::readmit},    {"--icons", &Options::icons},
    {"--sound", &Options::sound},        {"--summary", &Options::summary},
    {"--no-export", &Options::noExport}, {"--quiet", &Options::quiet},
    {"--help", &Options::help},          {"--version", &Options::version},
};

// Checks and stores the value of one option. Each call overwrites the field, so when an option is
// repeated the last one wins; a second --categories replaces the first list rather than adding to
// it.
void ApplyValue(Options& options, const std::string& name, const std::string& value) {
    if (name == "--out") {
        if (value.empty()) {
            throw UsageError("--out needs a folder");
        }
        options.out = Utf8ToPath(value);
    } else if (name == "--format") {
        // Lowering the case first makes "GPX" and "gpx" the same; the error still quotes the value
        // as typed.
        const ExportFormat* format = FindFormat(LowerAscii(value));
        if (format == nullptr) {
            throw UsageError("--format takes " + FormatNames() + ", not '" + value + "'");
        }
        options.format = format;
    } else if (name == "--categories") {
        options.categories = ParseCategories(value);
    } else if (name == "--comment") {
        const std::string mode = LowerAscii(value);
        if (mode == "russian") {
            options.comment = CommentMode::Russian;
        } else if (mode == "translit") {
            options.comment = CommentMode::Translit;
        } else {
            throw UsageError("--comment takes russian or translit, not '" + value + "'");
        }
    } else if (name == "--encoding") {
        const std::string encoding = LowerAscii(value);
        if (encoding == "auto") {
            options.encoding = TextEncoding::Auto;
        } else if (encoding == "cp1251") {
            options.encoding = TextEncoding::Cp1251;
        } else if (encoding == "utf-8") {
            options.encoding = TextEncoding::Utf8;
        } else {
            throw UsageError("--encoding takes auto, cp1251 or utf-8, not '" + value + "'");
        }
    } else if (name == "--resources") {
        if (value.empty()) {
            throw UsageError("--resources needs a folder");
        }
        options.resources = Utf8ToPath(value);
    } else if (name == "--rejected") {
        if (value.empty()) {
            throw UsageError("--rejected needs a file name");
        }
        options.rejected = Utf8ToPath(value);
    } else {
        // ParseOptions calls this only for names that TakesValue accepts, so this branch is
        // reached only if the two lists of names drift apart.
        throw UsageError("unknown option " + name);
    }
}

// Must name the same options as ApplyValue. A name missing here is looked up among the switches
// instead and ends as an unknown option, even though ApplyValue handles it.
bool TakesValue(const std::string& name) {
    return name == "--out" || name == "--format" || name == "--categories" || name == "--comment" ||
           name == "--encoding" || name == "--resources" || name == "--rejected";
}

}  // namespace

// Starts with nothing ticked and adds a tick per item, so order and repeats do not matter: "1,1,3"
// ticks rows 1 and 3. One unknown item rejects the whole list.
std::array<bool, kCategoryCount> ParseCategories(const std::string& list) {
    std::array<bool, kCategoryCount> ticked{};
    // "all" counts only as the entire list; as one item among others it is looked up like any
    // category name.
    if (LowerAscii(list) == "all") {
        ticked.fill(true);
        return ticked;
    }
    const auto items = SplitView(list, ",");
    if (items.empty()) {
        throw UsageError("--categories needs at least one category");
    }
    for (const std::string_view raw : items) {
        const std::string item = LowerAscii(Trim(raw));
        bool found = false;
        // Two digits at most keep std::stoi from overflowing, and the digit check keeps it from
        // throwing on other text. "07" gives row 7, "99" passes here but fails the range check
        // below, and "007" is too long, so it is sought among the names.
        if (!item.empty() && item.find_first_not_of("0123456789") == std::string::npos &&
            item.size() <= 2) {
            const auto index = static_cast<std::size_t>(std::stoi(item));
            if (index < kCategoryCount) {
                ticked[index] = true;
                found = true;
            }
        } else {
            for (const Category& category : Categories()) {
                if (LowerAscii(category.resourceName) == item) {
                    ticked[category.index] = true;
                    found = true;
                }
            }
        }
        if (!found) {
            // Quotes the item before trimming and lowering, so the user sees what was typed.
            throw UsageError("unknown category '" + std::string(raw) + "'");
        }
    }
    return ticked;
}

// Options and the database name may come in any order, since positional words are collected and
// counted only after the loop.
Options ParseOptions(const std::vector<std::string>& arguments) {
    Options options;
    // The struct's own default ticks nothing; without this a command line lacking --categories
    // would select no category.
    options.categories.fill(true);
    std::vector<std::string> positional;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // Only words starting with two dashes are options: "-" and "-x" count as positional. After
        // a bare "--" so does everything, which allows a database name that itself starts with
        // "--".
        if (optionsEnded || argument.size() < 2 || argument.compare(0, 2, "--") != 0) {
            positional.push_back(argument);
            continue;
        }
        if (argument == "--") {
            optionsEnded = true;
            continue;
        }
        // Splits at the first '=' only: "--out=a=b" gives the name "--out" and the value "a=b".
        // With no '=', substr receives npos and takes the whole word.
        const auto equals = argument.find('=');
        const std::string name = argument.substr(0, equals);
        if (TakesValue(name)) {
            if (equals != std::string::npos) {
                ApplyValue(options, name, argument.substr(equals + 1));
            } else if (i + 1 < arguments.size()) {
                // Consumes the next word whatever it looks like, so "--out --quiet" names a folder
                // "--quiet"; the increment keeps the loop from reading that word again.
                ApplyValue(options, name, arguments[++i]);
            } else {
                throw UsageError(name + " needs a value");
            }
            continue;
        }
        bool known = false;
        for (const Flag& flag : kFlags) {
            // Compares the whole word, not the part before '=', so "--quiet=1" is refused as
            // unknown.
            if (argument == flag.name) {
                options.*flag.field = true;
                known = true;
            }
        }
        if (!known) {
            throw UsageError("unknown option " + argument);
        }
    }
    // Help and version need no database, so they return before the count is checked. A bad option
    // anywhere on the line has already thrown by then.
    if (options.help || options.version) {
        return options;
    }
    if (positional.size() != 1) {
        throw UsageError(positional.empty() ? "no database file given"
                                            : "only one database file can be given");
    }
    options.database = Utf8ToPath(positional.front());
    return options;
}

}  // namespace velotrap::cli
