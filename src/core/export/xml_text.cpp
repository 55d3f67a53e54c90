#include "core/export/xml_text.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>

#include "core/text/byte_marks.h"
#include "core/text/cp1251.h"

namespace velotrap {
namespace {

// What a byte becomes in XML text: its UTF-8 form, a reference, or nothing; with the rendering
// of a record's bytes, what its rendering becomes. Eight bytes, copied whole.
struct XmlForm {
    std::array<char, 7> bytes{};
    std::uint8_t size = 0;
};
static_assert(sizeof(XmlForm) == 8);
using XmlFormTable = std::array<XmlForm, 256>;

// What a code page 1251 character becomes in XML text.
std::string XmlCharacter(char c) {
    switch (c) {
        case '&':
            return "&amp;";
        case '<':
            return "&lt;";
        case '>':
            return "&gt;";
        case '"':
            return "&quot;";
        case '\t':
        case '\n':
        case '\r':
            return std::string(1, c);
        default:
            return static_cast<unsigned char>(c) >= 0x20 ? Cp1251ToUtf8(std::string_view(&c, 1))
                                                         : std::string();
    }
}

// The table of one kind of text: each character of a byte's rendering as XML text.
XmlFormTable MakeXmlForms(PointText text) {
    XmlFormTable table{};
    for (int byte = 0; byte < 256; ++byte) {
        const char c = static_cast<char>(byte);
        std::string form;
        for (const char r : RenderedByte(c, text)) {
            form += XmlCharacter(r);
        }
        XmlForm& entry = table[static_cast<std::size_t>(byte)];
        entry.size = static_cast<std::uint8_t>(form.size());
        std::copy(form.begin(), form.end(), entry.bytes.begin());
    }
    return table;
}

// Built once, so that a million points cost no conversion of whole texts.
const XmlFormTable& XmlForms(PointText text) {
    static const std::array<XmlFormTable, 3> tables = {MakeXmlForms(PointText::Line),
                                                       MakeXmlForms(PointText::Russian),
                                                       MakeXmlForms(PointText::Translit)};
    return tables[static_cast<std::size_t>(text)];
}

// Every form is copied whole, as one eight-byte word, and the end moved by its size (the word's
// last byte): no branch per byte.
char* WriteXmlForms(const XmlFormTable& forms, char* out, const char* bytes, std::size_t size) {
    static_assert(std::endian::native == std::endian::little);
    for (std::size_t i = 0; i < size; ++i) {
        std::uint64_t form;
        std::memcpy(&form, &forms[static_cast<unsigned char>(bytes[i])], sizeof form);
        std::memcpy(out, &form, sizeof form);
        out += form >> 56;
    }
    return out;
}

// Inline: a point writes its texts in a few pieces, most of them short.
inline char* RenderXml(const XmlFormTable& forms, char* out, std::string_view text) {
    const char* in = text.data();
    const char* const end = in + text.size();
    // Sixteen bytes that every kind of text renders as they are (plain ASCII, no comma) are
    // copied at once; the room of six bytes a byte leaves space for the copy.
    constexpr std::size_t kBlock = 16;
    for (; static_cast<std::size_t>(end - in) >= kBlock; in += kBlock) {
        if (MarkUnplainBytes(in, '&', '<', '>', '"', ',') == 0) {
            std::memcpy(out, in, kBlock);
            out += kBlock;
        } else {
            out = WriteXmlForms(forms, out, in, kBlock);
        }
    }
    return WriteXmlForms(forms, out, in, static_cast<std::size_t>(end - in));
}

}  // namespace

char* WriteXmlText(char* out, std::string_view text, PointText form) {
    return RenderXml(XmlForms(form), out, text);
}

char* WriteXmlText(char* out, std::string_view cp1251) {
    return WriteXmlText(out, cp1251, PointText::Line);
}

char* WriteXmlNameAndDescription(char* out, const PoiPoint& point, std::string_view between) {
    const XmlFormTable& forms = XmlForms(point.text);
    char* const name = out;
    out = RenderXml(forms, out, point.name);
    const std::string_view nameForm(name, static_cast<std::size_t>(out - name));
    out = CopyMarkup(out, between);
    // A record's name lies within its comment: that part of the comment is the name's form again.
    const std::string_view comment = point.comment;
    const auto nameAt = reinterpret_cast<std::uintptr_t>(point.name.data());
    const auto commentAt = reinterpret_cast<std::uintptr_t>(comment.data());
    if (!point.name.empty() && nameAt >= commentAt &&
        nameAt + point.name.size() <= commentAt + comment.size()) {
        const std::size_t before = nameAt - commentAt;
        out = RenderXml(forms, out, comment.substr(0, before));
        out = CopyMarkup(out, nameForm);
        out = RenderXml(forms, out, comment.substr(before + point.name.size()));
    } else {
        out = RenderXml(forms, out, comment);
    }
    if (point.speed) {
        if (!point.comment.empty()) {
            *out++ = ',';
            *out++ = ' ';
        }
        // The digits last to first, then turned round into place: a speed is two or three.
        char digits[10];
        std::size_t count = 0;
        for (auto speed = static_cast<std::uint32_t>(*point.speed); speed != 0; speed /= 10) {
            digits[count++] = static_cast<char>('0' + speed % 10);
        }
        while (count > 0) {
            *out++ = digits[--count];
        }
        out = std::copy_n(" km/h", 5, out);
    }
    return out;
}

void AppendXmlText(std::string& out, std::string_view cp1251) {
    const std::size_t size = out.size();
    out.resize(size + MaxXmlTextLength(cp1251));
    char* const end = WriteXmlText(out.data() + size, cp1251);
    out.resize(static_cast<std::size_t>(end - out.data()));
}

}  // namespace velotrap
