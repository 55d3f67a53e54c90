// Writes a speed-camera database in code page 1251 with a fixed seed, so the same arguments
// always give the same bytes: the bundled sample and the benchmark's large files come from here.
//
//   generate_speedcam LINES [SEED] > SpeedCam.txt

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "core/text/cp1251.h"

namespace {

struct Town {
    const char* name;
    double longitude;
    double latitude;
};

constexpr Town kTowns[] = {
    {"Москва", 37.6176, 55.7558},      {"Санкт-Петербург", 30.3141, 59.9386},
    {"Новосибирск", 82.9346, 55.0415}, {"Екатеринбург", 60.6122, 56.8519},
    {"Казань", 49.1221, 55.7887},      {"Нижний Новгород", 44.0020, 56.3287},
    {"Самара", 50.1500, 53.2001},      {"Ростов-на-Дону", 39.7015, 47.2357},
    {"Воронеж", 39.1843, 51.6720},     {"Тверь", 35.9006, 56.8587},
    {"Ярославль", 39.8737, 57.6261},   {"Тула", 37.6177, 54.1961},
    {"Рязань", 39.7126, 54.6269},      {"Владимир", 40.4066, 56.1291},
    {"Калуга", 36.2754, 54.5293},      {"Смоленск", 32.0401, 54.7818},
    {"Краснодар", 38.9769, 45.0355},   {"Сочи", 39.7231, 43.5855},
    {"Пермь", 56.2294, 58.0105},       {"Уфа", 55.9721, 54.7388},
};

constexpr const char* kStreets[] = {
    "ул. Ленина",   "пр. Мира",         "ул. Советская", "Московское ш.",
    "ул. Гагарина", "наб. Волжская",    "ул. Садовая",   "пр. Победы",
    "ул. Щорса",    "Кольцевая дорога", "ул. Юбилейная", "пер. Заводской",
};

constexpr const char* kRoads[] = {"М-1",  "М-4 \"Дон\"", "М-7 \"Волга\"", "М-10", "М-11",
                                  "Р-22", "А-107",       "Р-132",         "Е-105"};

constexpr const char* kNotes[] = {
    "камера в обе стороны", "стрелка сзади",   "за мостом",      "у школы",        "в кустах",
    "на выезде из города",  "перед поворотом", "ёлка у обочины", "работает ночью", "щит с рекламой",
    "экипаж ДПС, часто",    "ремонт дороги",
};

// Category type codes with their share of the cameras, and a few codes that file nothing.
constexpr int kTypes[] = {1,   1,   1,   1,   2,   2,   3,   4,   5, 5,
                          101, 101, 101, 102, 103, 104, 105, 106, 0, 7};
constexpr int kSpeeds[] = {5, 10, 20, 30, 40, 50, 60, 60, 60, 70, 70, 80, 90, 100, 110, 120, 0};

class Generator {
public:
    explicit Generator(std::uint32_t seed) : random_(seed) {}

    int Pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(random_); }
    double Offset(double spread) {
        return std::uniform_real_distribution<double>(-spread, spread)(random_);
    }

    std::string Record(long index) {
        const Town& town = kTowns[Pick(std::size(kTowns))];
        char text[160];
        std::snprintf(text, sizeof text, "%ld,%.6f,%.6f,%d,%d,%d,%d", index,
                      town.longitude + Offset(0.4), town.latitude + Offset(0.25),
                      kTypes[Pick(std::size(kTypes))], kSpeeds[Pick(std::size(kSpeeds))], Pick(3),
                      Pick(360));
        town_ = &town;
        return text;
    }

    std::string Comment() {
        const std::string town = town_->name;
        switch (Pick(6)) {
            case 0:
                return town + "---" + kStreets[Pick(std::size(kStreets))] + ", " +
                       std::to_string(1 + Pick(150));
            case 1:
                return town + " --- " + kNotes[Pick(std::size(kNotes))];
            case 2:
                return std::string(kRoads[Pick(std::size(kRoads))]) + ", " +
                       std::to_string(10 + Pick(900)) + " км";
            case 3:
                return town + ", " + kStreets[Pick(std::size(kStreets))];
            case 4:
                return kNotes[Pick(std::size(kNotes))];
            default:
                return "---" + town;
        }
    }

    // One database line: mostly "record//comment", sometimes another form that loading
    // handles its own way.
    std::string Line(long index) {
        const std::string record = Record(index);
        const int form = Pick(1000);
        if (form < 880) {
            return record + "//" + Comment();
        }
        if (form < 920) {
            return record + " //" + Comment();
        }
        if (form < 960) {
            return record;  // no comment: listed as rejected, can be re-admitted
        }
        if (form < 975) {
            return record + "// ";  // an empty comment: gets the placeholder
        }
        if (form < 985) {
            return record + " " + kNotes[Pick(std::size(kNotes))];  // blank instead of "//"
        }
        if (form < 992) {
            return record + "\\\\" + Comment();  // backslashes instead of "//"
        }
        if (form < 996) {
            return "";
        }
        return MalformedLine(index);
    }

private:
    std::string MalformedLine(long index) {
        switch (Pick(3)) {
            case 0:
                return std::to_string(index) + ",37.5,55.7,1//" + kNotes[Pick(std::size(kNotes))];
            case 1:
                return std::to_string(index) + ",37.5,55.7,1,sixty,0,0//" + town_->name;
            default:
                return std::to_string(index) + ";37.5;55.7;1;60;0;0";
        }
    }

    std::mt19937 random_;
    const Town* town_ = &kTowns[0];
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: generate_speedcam LINES [SEED]\n");
        return 2;
    }
    const long lines = std::strtol(argv[1], nullptr, 10);
    const auto seed =
        static_cast<std::uint32_t>(argc == 3 ? std::strtoul(argv[2], nullptr, 10) : 2026);
    if (lines < 1) {
        std::fprintf(stderr, "generate_speedcam: LINES must be at least 1\n");
        return 2;
    }
    Generator generator(seed);
    std::string out = "IDX,X,Y,TYPE,SPEED,DIRTYPE,DIRECTION\r\n";
    for (long index = 1; index < lines; ++index) {
        out += velotrap::Utf8ToCp1251(generator.Line(index));
        out += "\r\n";
        if (out.size() > (1u << 20)) {
            std::fwrite(out.data(), 1, out.size(), stdout);
            out.clear();
        }
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
    return std::ferror(stdout) ? 1 : 0;
}
