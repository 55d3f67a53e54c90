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
#include "core/export/csv_export.h"
#include "core/export/export_messages.h"
#include "core/export/format_savers.h"
#include "core/export/icon_sound.h"
#include "core/io/path_text.h"
#include "core/io/program_layout.h"
#include "core/text/text_list_file.h"

namespace velotrap::cli {
namespace {

constexpr int kFailed = 1;
constexpr int kUsage = 2;

// Loads and re-admits; false when the file's header was refused.
bool LoadDatabase(WorkingState& state, const Options& options) {
    std::unique_ptr<ProgressBar> bar;
    if (!options.quiet && isatty(STDERR_FILENO)) {
        bar = std::make_unique<ProgressBar>(stderr);
    }
    LoadHooks hooks;
    hooks.commentMode = [&options] { return options.comment; };
    if (bar) {
        hooks.progress = [&bar](std::size_t position, std::size_t upper, bool) {
            bar->Show(position, upper);
        };
    }
    LoadOptions load;
    load.encoding = options.encoding;
    if (state.Load(options.database, hooks, load) == LoadOutcome::HeaderRefused) {
        return false;
    }
    if (options.readmit) {
        std::vector<std::size_t> all(state.RejectedLines().size());
        std::iota(all.begin(), all.end(), std::size_t{0});
        state.Readmit(all, options.comment);
    }
    return true;
}

// The libraries that --icons and --sound ask for must be there: the window offers neither
// option without its library.
void CheckLibraries(const Options& options, const std::filesystem::path& icons,
                    const std::filesystem::path& sounds) {
    for (const auto& [wanted, library] :
         {std::pair{options.icons, icons}, std::pair{options.sound, sounds}}) {
        std::error_code error;
        if (wanted && !std::filesystem::is_regular_file(library, error)) {
            throw Error(PathToUtf8(library) + " not found");
        }
    }
}

// A resource library: in the folder --resources names, else where the layout keeps it.
std::filesystem::path Library(const Options& options, const ProgramLayout& layout,
                              const char* name) {
    return options.resources ? *options.resources / name : layout.ResourceLibrary(name);
}

// Exports as the options ask, into --out or the format's folder in the program's data folder.
void Export(const WorkingState& state, const Options& options, const ProgramLayout& layout,
            const IconSoundSavers& savers) {
    ExportChoice choice;
    choice.ticked = options.categories;
    choice.withIcons = options.icons;
    choice.withSound = options.sound;
    choice.format = options.format;
    const auto folder =
        options.out ? *options.out : FormatFolder(layout.dataFolder, options.format);
    if (!options.out) {
        // The format's folder is made one level only: its parent must be there.
        CreateDataFolder(layout);
    }
    const ExportReport report = ExportCsv(
        state, folder, choice, savers,
        options.out ? FolderPreparation::ClearExportFiles : FolderPreparation::ClearAllFiles);
    if (!options.quiet) {
        std::cerr << FilesCreatedMessage(options.format) << '\n'
                  << "Folder: " << PathToUtf8(folder) << '\n';
    }
    // Shown even when quiet: cameras that did not reach the files.
    if (report.leftOut > 0) {
        std::cerr << LeftOutMessage(report.leftOut) << '\n';
    }
}

int Run(const Options& options) {
    const ProgramLayout layout = CurrentLayout();
    const auto icons = Library(options, layout, kIconLibraryName);
    const auto sounds = Library(options, layout, kSoundLibraryName);
    CheckLibraries(options, icons, sounds);
    WorkingState state(layout);
    if (!LoadDatabase(state, options)) {
        std::cerr << kIncorrectFileMessage << '\n';
        return kFailed;
    }
    if (options.summary) {
        std::cout << SummaryReport(state.GetSummary()) << std::flush;
    }
    if (!options.noExport) {
        Export(state, options, layout, MakeFormatSavers(icons, sounds, options.format));
    }
    // After the export, whose clearing of the output folder would otherwise delete a file of
    // the rejected lines saved there.
    if (options.rejected) {
        SaveTextLines(*options.rejected, state.RejectedLines());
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
        std::cout << cli::kHelpText;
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
