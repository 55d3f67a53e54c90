#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/desktop/window_model.h"
#include "core/io/program_layout.h"
#include "core/text/cp1251.h"
#include "recording_view.h"
#include "support/temp_dir.h"

namespace velotrap::testing {

// A window model over a program folder of its own, drawn by a recording view. Its settings come
// from `settings` (no update check unless a test asks for it), and every reading is counted.
class ModelTest : public ::testing::Test {
protected:
    ModelTest() { settings.checkAtStartup = false; }

    WindowModel& Model() {
        if (!model_) {
            model_ = std::make_unique<WindowModel>(
                view, WindowModelSetup{PortableLayout(folder.path()), folder / "password.key",
                                       [this](const std::filesystem::path& configFolder,
                                              const std::filesystem::path& keyFile) {
                                           readings.push_back({configFolder, keyFile});
                                           if (failReading) {
                                               throw Error("Cannot read the settings");
                                           }
                                           return settings;
                                       }});
        }
        return *model_;
    }

    // The model after its start-up, with the calls so far forgotten.
    WindowModel& Started() {
        Model().StartUp();
        view.calls.clear();
        return *model_;
    }

    // Lines written in UTF-8, saved as a database file: code page 1251, CR LF after each.
    std::filesystem::path Database(const std::string& name, const std::vector<std::string>& lines) {
        std::string bytes;
        for (const std::string& line : lines) {
            bytes += Utf8ToCp1251(line) + "\r\n";
        }
        WriteFile(folder / name, bytes);
        return folder / name;
    }

    // Loads `file` as the window's "Load SpeedCam.txt" does.
    void Load(const std::filesystem::path& file) {
        view.chosenFile = file;
        Model().RunAction([this] { Model().LoadDatabase(); });
    }

    TempDir folder;
    RecordingView view;
    Settings settings;
    bool failReading = false;
    std::vector<std::vector<std::filesystem::path>> readings;

private:
    std::unique_ptr<WindowModel> model_;
};

// Eight records of which two have no comment.
inline std::vector<std::string> SampleDatabase() {
    return {
        "IDX,X,Y,TYPE,SPEED,DIRTYPE,DIRECTION",
        "1,37.61,55.75,1,60,1,90 //Москва --- ул. Ленина",
        "2,37.62,55.76,1,60,1,90 //Москва --- Тверская, 5",
        "3,30.31,59.93,2,40,0,0 //Питер",
        "4,49.12,55.78,101,60,0,0 //Казань --- зона",
        "5,49.13,55.79,101,30,0,0 //Казань --- зона 30",
        "6,44.00,56.32,103,50,0,0 //Самара",
        "7,39.70,47.23,1,110,1,0",
        "8,39.18,51.67,106,0,0,0",
    };
}

// A header and `count` fixed cameras, each with a comment.
inline std::vector<std::string> LongDatabase(int count) {
    std::vector<std::string> lines = {"IDX,X,Y,TYPE,SPEED,DIRTYPE,DIRECTION"};
    for (int i = 1; i <= count; ++i) {
        lines.push_back(std::to_string(i) + ",37.61,55.75,1,60,0,0 //Камера " + std::to_string(i));
    }
    return lines;
}

}  // namespace velotrap::testing
