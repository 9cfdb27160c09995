#include "artwork.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>

QPixmap PanelPicture(const QSize &size, const QString &title, const QString &subtitle)
{
    QPixmap pixmap(size.isValid() && !size.isEmpty() ? size : QSize(1, 1));
    QPainter p(&pixmap);
    QLinearGradient g(0, 0, 0, pixmap.height());
    g.setColorAt(0.0, QColor(0x10, 0x24, 0x48));
    g.setColorAt(1.0, QColor(0x02, 0x06, 0x10));
    p.fillRect(pixmap.rect(), g);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(0x30, 0x50, 0x90));
    for (int x = -pixmap.height(); x < pixmap.width(); x += 24)
        p.drawLine(x, pixmap.height(), x + pixmap.height(), 0);
    if (!title.isEmpty()) {
        QFont f(QStringLiteral("Arial"));
        f.setPixelSize(qMax(12, pixmap.height() / 7));
        f.setBold(true);
        p.setFont(f);
        p.setPen(Qt::white);
        QRect top = pixmap.rect();
        top.setBottom(pixmap.height() / 2);
        p.drawText(top, Qt::AlignHCenter | Qt::AlignBottom, title);
    }
    if (!subtitle.isEmpty()) {
        QFont f(QStringLiteral("Arial"));
        f.setPixelSize(qMax(10, pixmap.height() / 18));
        p.setFont(f);
        p.setPen(QColor(0xc0, 0xd0, 0xf0));
        QRect bottom = pixmap.rect();
        bottom.setTop(pixmap.height() / 2 + 6);
        p.drawText(bottom, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, subtitle);
    }
    return pixmap;
}

QPixmap ToolGlyph(const QString &name)
{
    QPixmap pixmap(20, 20);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // A coloured disc with the button's initials: distinct enough to find a
    // button by sight, and the hint says the rest.
    const size_t hash = qHash(name);
    const QColor colour = QColor::fromHsv(static_cast<int>(hash % 360), 160, 200);
    p.setBrush(colour);
    p.setPen(colour.darker(150));
    p.drawEllipse(QRectF(1, 1, 18, 18));
    QString label = name.mid(3, 2);
    if (name == QLatin1String("SB_SAI"))
        label = QStringLiteral("X");
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(9);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(pixmap.rect(), Qt::AlignCenter, label);
    return pixmap;
}
