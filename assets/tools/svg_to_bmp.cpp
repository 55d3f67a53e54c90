// Renders an SVG picture into a square 24-bit BMP on pure magenta (255, 0, 255), the colour
// that loaders of point-of-interest icons take as transparent. Used by the build only.
//
//   svg_to_bmp IN.svg OUT.bmp SIZE

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QSvgRenderer>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>

namespace {

void PutU16(std::string& out, std::uint32_t value) {
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>(value >> 8 & 0xFF));
}

void PutU32(std::string& out, std::uint32_t value) {
    PutU16(out, value & 0xFFFF);
    PutU16(out, value >> 16);
}

// An uncompressed 24-bit BMP, rows bottom to top, each padded to a multiple of 4 bytes.
std::string Bmp24(const QImage& image) {
    const auto width = static_cast<std::uint32_t>(image.width());
    const auto height = static_cast<std::uint32_t>(image.height());
    const std::uint32_t rowLength = (width * 3 + 3) / 4 * 4;
    std::string out = "BM";
    PutU32(out, 54 + rowLength * height);
    PutU32(out, 0);
    PutU32(out, 54);
    PutU32(out, 40);
    PutU32(out, width);
    PutU32(out, height);
    PutU16(out, 1);
    PutU16(out, 24);
    PutU32(out, 0);
    PutU32(out, rowLength * height);
    PutU32(out, 0);
    PutU32(out, 0);
    PutU32(out, 0);
    PutU32(out, 0);
    for (int y = image.height() - 1; y >= 0; --y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            out.push_back(static_cast<char>(qBlue(pixel)));
            out.push_back(static_cast<char>(qGreen(pixel)));
            out.push_back(static_cast<char>(qRed(pixel)));
        }
        out.append(rowLength - width * 3, '\0');
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: svg_to_bmp IN.svg OUT.bmp SIZE\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    const int size = QString(argv[3]).toInt();
    QSvgRenderer renderer(QString::fromLocal8Bit(argv[1]));
    if (!renderer.isValid() || size <= 0) {
        std::fprintf(stderr, "svg_to_bmp: cannot render %s\n", argv[1]);
        return 1;
    }
    QImage drawn(size, size, QImage::Format_ARGB32);
    drawn.fill(Qt::transparent);
    {
        QPainter painter(&drawn);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter, QRectF(0, 0, size, size));
    }
    // Keyed transparency knows no partial cover: a pixel is the picture's where the picture
    // covers at least half of it, in the picture's own colour, and magenta elsewhere, so no
    // edge takes on a magenta tint.
    QImage keyed(size, size, QImage::Format_RGB32);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const QRgb pixel = drawn.pixel(x, y);
            keyed.setPixel(x, y,
                           qAlpha(pixel) >= 128 ? qRgb(qRed(pixel), qGreen(pixel), qBlue(pixel))
                                                : qRgb(255, 0, 255));
        }
    }
    const std::string bytes = Bmp24(keyed);
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
        std::fprintf(stderr, "svg_to_bmp: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
