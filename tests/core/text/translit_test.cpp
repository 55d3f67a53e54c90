/*
 * Checks the rendering of Russian letters in Latin ones, from whole words to both full alphabets,
 * and the copying of other bytes. The Cyrillic texts are written here in UTF-8 and converted
 * first, because the rendering works on code page 1251 bytes.
 */
#include "core/text/translit.h"

#include <gtest/gtest.h>

#include "core/text/cp1251.h"

namespace velotrap {
namespace {

std::string TranslitUtf8(const std::string& utf8) {
    return Translit(Utf8ToCp1251(utf8));
}

TEST(Translit, RendersCyrillicWords) {
    const std::pair<const char*, const char*> cases[] = {
        {"Нет комментария", "Net kommentariya"},
        {"Опасность", "Opasnost'"},
        {"Щука Ёжик", "Shchuka Yozhik"},
        {"ВЫЕЗД", "VYEZD"},
        {"Скорость_на_отрезке", "Skorost'_na_otrezke"},
        {"Лежачий_полицейский", "Lezhachiy_politseyskiy"},
        {"ъЪьЬ", "''''"},
        {"эЭюЮяЯхХцЦчЧшШ", "eEyuYuyaYakhKhtsTschChshSh"},
    };
    for (const auto& [cyrillic, latin] : cases) {
        EXPECT_EQ(TranslitUtf8(cyrillic), latin) << cyrillic;
    }
}

TEST(Translit, RendersBothFullAlphabets) {
    EXPECT_EQ(TranslitUtf8("абвгдеёжзийклмнопрстуфхцчшщьыъэюя"),
              "abvgdeyozhziyklmnoprstufkhtschshshch'y'eyuya");
    // A capital that becomes several letters raises only the first, so "Ж" gives "Zh". Both signs
    // give the same apostrophe in either case.
    EXPECT_EQ(TranslitUtf8("АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЬЫЪЭЮЯ"),
              "ABVGDEYoZhZIYKLMNOPRSTUFKhTsChShShch'Y'EYuYa");
}

TEST(Translit, CopiesEveryOtherByteUnchanged) {
    const std::string latin = "Latin 0123 _-,.@\"[]";
    EXPECT_EQ(Translit(latin), latin);
    // Ukrainian letters, the numero sign and bytes that are no letters at all stay as they are.
    const std::string others = Utf8ToCp1251("іїєґ№") + "\x80\x98\xA0";
    EXPECT_EQ(Translit(others), others);
}

}  // namespace
}  // namespace velotrap
