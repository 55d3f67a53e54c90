#include <unistd.h>

#include <cstdio>
#include <exception>
#include <iostream>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "cli/entry.h"
#include "cli/options.h"
#include "cli/progress_bar.h"
#include "cli/summary_report.h"
#include "core/database/working_state.h"
#include "core/error.h"
#include "core/export/export.h"
#include "core/export/stream_export.h"
#include "core/io/path_text.h"
#include "core/io/program_layout.h"
#include "core/text/text_list_file.h"

namespace velotrap::cli {
namespace {

constexpr int kFailed = 1;
constexpr int kUsage = 2;

// The libraries that --icons and --sound ask for must be there: the window offers neither
// option without its library.
void CheckLibraries(const Options& options, const ResourceLibraries& libraries) {
    for (const auto& [wanted, library] :
         {std::pair{options.icons, libraries.icons}, std::pair{options.sound, libraries.sound}}) {
        std::error_code error;
        if (wanted && !std::filesystem::is_regular_file(library, error)) {
            throw Error(PathToUtf8(library) + " not found");
        }
    }
}

// The resource libraries: in the folder --resources names, else where the layout keeps them.
ResourceLibraries Libraries(const Options& options, const ProgramLayout& layout) {
    return options.resources ? LibrariesIn(*options.resources) : LayoutLibraries(layout);
}

int Run(const Options& options) {
    const ProgramLayout layout = CurrentLayout();
    const ResourceLibraries libraries = Libraries(options, layout);
    CheckLibraries(options, libraries);
    ExportChoice choice;
    choice.ticked = options.categories;
    choice.withIcons = options.icons;
    choice.withSound = options.sound;
    choice.format = options.format;
    // Into --out, or the format's folder in the program's data folder.
    const std::filesystem::path folder =
        options.out ? *options.out : FormatFolder(layout.dataFolder, *options.format);
    StreamConversion conversion(options.noExport ? nullptr : &choice, folder);

    std::unique_ptr<ProgressBar> bar;
    StreamConversion::Progress progress;
    if (!options.quiet && isatty(STDERR_FILENO)) {
        bar = std::make_unique<ProgressBar>(stderr);
        progress = [&bar](std::size_t position, std::size_t upper) { bar->Show(position, upper); };
    }
    if (conversion.Load(options.database, options.encoding, options.comment, kMaxDatabaseBytes,
                        progress) == LoadOutcome::HeaderRefused) {
        std::cerr << kIncorrectFileMessage << '\n';
        return kFailed;
    }
    bar.reset();
    if (options.readmit) {
        conversion.ReadmitAll(options.comment);
    }
    if (options.summary) {
        std::cout << SummaryReport(conversion.GetSummary()) << std::flush;
    }
    if (!options.noExport) {
        const ExportResult result =
            options.out ? conversion.ExportInto(libraries) : conversion.Export(layout, libraries);
        if (!options.quiet) {
            std::cerr << result.closingMessage << '\n'
                      << "Folder: " << PathToUtf8(result.folder) << '\n';
        }
        // Shown even when quiet: cameras that did not reach the files.
        if (!result.leftOutMessage.empty()) {
            std::cerr << result.leftOutMessage << '\n';
        }
    }
    // After the export, whose clearing of the output folder would otherwise delete a file of
    // the rejected lines saved there.
    if (options.rejected) {
        conversion.SaveRejected(*options.rejected);
    }
    return 0;
}

}  // namespace
}  // namespace velotrap::cli

int velotrap::cli::Main(const std::vector<std::string>& arguments) {
    using namespace velotrap;
    cli::Options options;
    try {
        options = cli::ParseOptions(arguments);
    } catch (const cli::UsageError& error) {
        std::cerr << "velotrap-cli: " << error.what() << "\nTry 'velotrap-cli --help'.\n";
        return cli::kUsage;
    }
    if (options.help) {
        std::cout << cli::HelpText();
        return 0;
    }
    if (options.version) {
        std::cout << cli::VersionText();
        return 0;
    }
    try {
        return cli::Run(options);
    } catch (const std::exception& error) {
        std::cerr << ErrorBoxText(error.what()) << '\n';
        return cli::kFailed;
    }
}
