/*
 * Holds the fixed table of categories and the names worked out from it. The names are made
 * together on the first request and kept, so later calls hand out references to the same strings.
 */
#include "core/database/categories.h"

#include "core/text/cp1251.h"
#include "core/text/strings.h"
#include "core/text/translit.h"

namespace velotrap {
namespace {

// A row's first number must equal its position, since it also indexes the derived names.
// RowForTypeCode computes the same rows by itself: code 103 gives 103 - 101 + 5 = 7.
constexpr std::array<Category, kCategoryCount> kCategoryTable{{
    {0, 1, "Радар", "Radar"},
    {1, 2, "Камера_на_светофоре", "RedLight"},
    {2, 3, "Проезд_на_красный", "RedLightOnly"},
    {3, 4, "Скорость_на_отрезке", "Section"},
    {4, 5, "Засада", "Mobile"},
    {5, 101, "Скоростной_режим", "Speed"},
    {6, 102, "Лежачий_полицейский", "Hump"},
    {7, 103, "Неровная_дорога", "BadRoad"},
    {8, 104, "Опасный_поворот", "Direction"},
    {9, 105, "Опасный_перекресток", "CrossRoad"},
    {10, 106, "Опасность", "Danger"},
}};

struct DerivedNames {
    std::array<std::string, kCategoryCount> captions;
    std::array<std::string, kCategoryCount> baseNames;
};

const DerivedNames& Derived() {
    static const DerivedNames names = [] {
        DerivedNames made;
        for (const Category& category : kCategoryTable) {
            made.captions[category.index] = Utf8ToCp1251(category.captionUtf8);
            // Built from the caption converted just above, so that step has to come first.
            made.baseNames[category.index] = LowerAscii(Translit(made.captions[category.index]));
        }
        return made;
    }();
    return names;
}

}  // namespace

const std::string& Category::Caption() const {
    return Derived().captions[index];
}

const std::string& Category::FileBaseName() const {
    return Derived().baseNames[index];
}

const std::array<Category, kCategoryCount>& Categories() {
    return kCategoryTable;
}

std::string ResourceNameUpper(const Category& category) {
    return UpperAscii(category.resourceName);
}

}  // namespace velotrap
