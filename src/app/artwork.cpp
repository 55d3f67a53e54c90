#include "app/artwork.h"

#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

#include "app/gui_text.h"
#include "core/error.h"

namespace velotrap::app {

QIcon ArtworkIcon(const QString& name, QSize size) {
    QSvgRenderer renderer(QStringLiteral(":/") + name);
    if (!renderer.isValid()) {
        // The artwork is built into the program, so this is a fault of the build.
        throw Error("Picture " + name.toStdString() + " is missing");
    }
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    renderer.render(&painter, QRectF(QPointF(0, 0), size));
    painter.end();
    return QIcon(pixmap);
}

std::array<QIcon, kCategoryCount> CategoryIcons() {
    std::array<QIcon, kCategoryCount> icons;
    for (const Category& category : Categories()) {
        icons[category.index] =
            ArtworkIcon(QStringLiteral("icons/") + FromUtf8(category.resourceName).toLower() +
                        QStringLiteral(".svg"));
    }
    return icons;
}

}  // namespace velotrap::app
