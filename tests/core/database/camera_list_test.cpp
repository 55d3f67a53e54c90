#include "core/database/camera_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velotrap {
namespace {

struct Parts {
    std::string x, y, name, speed, comment;
};

// Every camera comes back with the parts it was built from, whether its line alone tells them
// or not, and whatever stands between the cameras that need their shape kept.
TEST(CameraList, GivesBackThePartsEveryCameraWasBuiltFrom) {
    const std::vector<Parts> cameras = {
        {"37.6", "55.7", "Radar", "60", "Radar --- 1"},
        {"37.6", "55.7", "a@b", "60", "a@b"},            // "@" in the name
        {"37.6", "55.7", "a", "6@0", "a"},               // "@" in the speed
        {"3,7", "55.7", "a", "60", "a"},                 // a comma where no field has one
        {"", "", "", "", ""},                            // every part empty
        {"1", "2", "x,y", "5", "comment, with commas"},  // commas in texts become blanks
        {"37.6", "55.7", "@", "@", "@"},
        {"37.6", "55.7", "last", "90", "last"},
    };
    for (const CommentMode mode : {CommentMode::Russian, CommentMode::Translit}) {
        CameraList list;
        for (const Parts& c : cameras) {
            list.Append({c.x, c.y, c.name, c.speed, c.comment}, mode);
        }
        ASSERT_EQ(list.size(), cameras.size());
        for (std::size_t i = 0; i < cameras.size(); ++i) {
            const CameraRecord record = list[i];
            const Parts& c = cameras[i];
            std::string name = c.name;
            std::string comment = c.comment;
            std::replace(name.begin(), name.end(), ',', ' ');
            std::replace(comment.begin(), comment.end(), ',', ' ');
            EXPECT_EQ(record.line, list.Lines()[i]) << i;
            EXPECT_EQ(record.x, c.x) << i;
            EXPECT_EQ(record.y, c.y) << i;
            EXPECT_EQ(record.name, name) << i;
            EXPECT_EQ(record.speed, c.speed) << i;
            EXPECT_EQ(record.comment, comment) << i;
        }
    }
}

}  // namespace
}  // namespace velotrap
