#pragma once

#include <initializer_list>
#include <string_view>
#include <vector>

#include "core/database/camera_list.h"

namespace velotrap::test {

// The parts of a camera before its POI line is built.
struct CameraParts {
    std::string_view x;
    std::string_view y;
    std::string_view name;
    std::string_view speed;
    std::string_view comment;
};

// Cameras filed as the load files them.
inline CameraList MakeCameras(std::initializer_list<CameraParts> cameras,
                              CommentMode mode = CommentMode::Russian) {
    CameraList list;
    for (const CameraParts& c : cameras) {
        list.Append({c.x, c.y, c.name, c.speed, c.comment}, mode);
    }
    return list;
}

inline std::vector<CameraRecord> Records(const CameraList& list) {
    std::vector<CameraRecord> records;
    for (std::size_t i = 0; i < list.size(); ++i) {
        records.push_back(list[i]);
    }
    return records;
}

}  // namespace velotrap::test
