#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/database/categories.h"
#include "core/database/working_state.h"
#include "core/export/export_formats.h"
#include "core/text/text_encoding.h"

namespace velotrap::cli {

// A command line that cannot be followed; the program exits with status 2.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct Options {
    std::filesystem::path database;
    std::optional<std::filesystem::path> out;
    const ExportFormat* format = &DefaultFormat();
    std::array<bool, kCategoryCount> categories{};
    CommentMode comment = CommentMode::Translit;
    TextEncoding encoding = TextEncoding::Auto;
    bool readmit = false;
    bool icons = false;
    bool sound = false;
    std::optional<std::filesystem::path> resources;
    bool summary = false;
    std::optional<std::filesystem::path> rejected;
    bool noExport = false;
    bool quiet = false;
    bool help = false;
    bool version = false;
};

Options ParseOptions(const std::vector<std::string>& arguments);

// "all", or comma-separated row indexes 0 to 10 and resource names in any letter case.
std::array<bool, kCategoryCount> ParseCategories(const std::string& list);

// The text of --help, its formats as the format table lists them.
std::string HelpText();

// "velotrap-cli" and the version the program was built as, on one line.
std::string VersionText();

}  // namespace velotrap::cli
