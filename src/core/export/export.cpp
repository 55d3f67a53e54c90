/*
 * Connects the cameras of a working state with the placing of an export's files. Export and
 * ExportInto choose the folder and how it is cleared, then both go through WriteExport, which
 * hands PlaceExport a StoredFiles object to ask which rows and speeds hold cameras and to write
 * the files. The count of left-out cameras travels back the same way and becomes part of the
 * result. `choice.format` must point to a format, as it is dereferenced throughout.
 */
#include "core/export/export.h"

#include "core/database/summary.h"
#include "core/export/export_messages.h"
#include "core/export/point_file.h"
#include "core/io/atomic_output_file.h"

namespace velotrap {
namespace {

namespace fs = std::filesystem;

// The files of the cameras the working state holds, written as they are put in place.
class StoredFiles final : public ExportFiles {
public:
    StoredFiles(const WorkingState& state, const ExportChoice& choice)
        : state_(state), format_(*choice.format) {
        // With the speed-limit row unticked the selection pass is saved, and the empty `zones_`
        // makes ZoneHasCameras answer false for every column.
        if (!choice.ticked[kSpeedZoneRow]) {
            return;
        }
        const auto& columns = SummaryColumns();
        std::vector<std::string_view> speeds;
        for (std::size_t column = kFirstSpeedColumn; column < columns.size(); ++column) {
            speeds.push_back(columns[column].caption);
        }
        // Sorted once here, because both ZoneHasCameras and Put look the columns up in it.
        zones_ = SelectBySpeed(state.Cameras(kSpeedZoneRow), speeds);
    }

    bool RowHasCameras(std::size_t row) const override { return !state_.Cameras(row).empty(); }

    bool ZoneHasCameras(std::size_t column) const override {
        // The subtraction is unsigned: a column below kFirstSpeedColumn wraps to a huge number and
        // fails the size test, so one comparison covers both ends.
        return column - kFirstSpeedColumn < zones_.size() &&
               !zones_[column - kFirstSpeedColumn].empty();
    }

    std::size_t Put(const fs::path& path, const PointFileInfo& info, std::size_t row,
                    std::size_t column) override {
        const CameraList& cameras = state_.Cameras(row);
        AtomicOutputFile out(path);
        const ByteSink sink = [&out](std::string_view bytes) { out.Write(bytes); };
        std::size_t leftOut = 0;
        // Column 0 stands for the whole row. Any other value must be a speed column for which
        // `zones_` has an entry, with `row` the speed-limit row, since the picked positions count
        // within that row's cameras.
        if (column == 0) {
            leftOut = WritePointFile(
                format_, info, cameras.size(), [&cameras](std::size_t i) { return cameras[i]; },
                sink);
        } else {
            const std::vector<std::size_t>& picked = zones_[column - kFirstSpeedColumn];
            leftOut = WritePointFile(
                format_, info, picked.size(),
                [&cameras, &picked](std::size_t i) { return cameras[picked[i]]; }, sink);
        }
        // Comes after the whole file has gone through `sink`; an exception before it leaves the
        // file uncommitted.
        out.Commit();
        return leftOut;
    }

private:
    // Both references are borrowed: the state and the format must outlive this object, which
    // WriteExport keeps as a local.
    const WorkingState& state_;
    const ExportFormat& format_;
    std::vector<std::vector<std::size_t>> zones_;
};

ExportResult Result(const fs::path& folder, const ExportChoice& choice, std::size_t leftOut) {
    return {folder, std::string(choice.format->closingMessage), leftOut,
            leftOut > 0 ? LeftOutMessage(leftOut) : std::string()};
}

}  // namespace

std::size_t WriteExport(const WorkingState& state, const fs::path& folder,
                        FolderPreparation preparation, const ExportChoice& choice,
                        const IconSoundSavers& savers) {
    StoredFiles files(state, choice);
    return PlaceExport(folder, preparation, choice, savers, files);
}

ExportResult Export(const WorkingState& state, const ProgramLayout& layout,
                    const ExportChoice& choice) {
    return Export(state, layout, choice, LayoutLibraries(layout));
}

ExportResult Export(const WorkingState& state, const ProgramLayout& layout,
                    const ExportChoice& choice, const ResourceLibraries& libraries) {
    // The format's folder is made one level only: its parent must be there.
    CreateDataFolder(layout);
    const fs::path folder = FormatFolder(layout.dataFolder, *choice.format);
    const std::size_t leftOut = WriteExport(state, folder, FolderPreparation::ClearAllFiles, choice,
                                            MakeSavers(*choice.format, libraries));
    return Result(folder, choice, leftOut);
}

ExportResult ExportInto(const WorkingState& state, const fs::path& folder,
                        const ExportChoice& choice, const ResourceLibraries& libraries) {
    // The folder is used as given, without CreateDataFolder or a format's subfolder.
    const std::size_t leftOut = WriteExport(state, folder, FolderPreparation::ClearExportFiles,
                                            choice, MakeSavers(*choice.format, libraries));
    return Result(folder, choice, leftOut);
}

std::vector<std::vector<std::size_t>> SelectBySpeed(const CameraList& cameras,
                                                    const std::vector<std::string_view>& speeds) {
    // One pass for all speeds: the speed text of a camera is found once, however many are
    // asked. The speeds are distinct, so a camera belongs to one of them at most.
    std::vector<std::vector<std::size_t>> selected(speeds.size());
    for (std::size_t i = 0; i < cameras.size(); ++i) {
        // With speeds "60" and "80" and cameras whose texts are "60", "80", "60", the result is
        // {0, 2} and {1}. A camera whose text matches none of them is in no list, and a speed
        // without cameras keeps its empty list, so the result has as many entries as `speeds`.
        const std::string_view text = SpeedFileText(cameras[i]);
        for (std::size_t s = 0; s < speeds.size(); ++s) {
            if (text == speeds[s]) {
                selected[s].push_back(i);
                break;
            }
        }
    }
    return selected;
}

}  // namespace velotrap
