#include "core/export/xml_text.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "core/export/byte_forms.h"
#include "core/text/byte_marks.h"
#include "core/text/cp1251.h"

namespace velotrap {
namespace {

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
ByteFormTable MakeXmlForms(PointText text) {
    return MakeByteForms(text, [](const std::string& rendering) {
        std::string form;
        for (const char r : rendering) {
            form += XmlCharacter(r);
        }
        return form;
    });
}

const ByteFormTable& XmlForms(PointText text) {
    return ByteForms<&MakeXmlForms>(text);
}

// Inline: a point writes its texts in a few pieces, most of them short.
inline char* RenderXml(const ByteFormTable& forms, char* out, std::string_view text) {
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
            out = WriteByteForms(forms, out, in, kBlock);
        }
    }
    return WriteByteForms(forms, out, in, static_cast<std::size_t>(end - in));
}

}  // namespace

char* WriteXmlText(char* out, std::string_view text, PointText form) {
    return RenderXml(XmlForms(form), out, text);
}

char* WriteXmlText(char* out, std::string_view cp1251) {
    return WriteXmlText(out, cp1251, PointText::Line);
}

char* WriteXmlNameAndDescription(char* out, const PoiPoint& point, std::string_view between) {
    const ByteFormTable& forms = XmlForms(point.text);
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
