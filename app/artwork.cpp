/*
 * Paints the program's pictures in code instead of loading image files. PanelPicture draws a
 * titled background whose letters shrink to fit the width. ToolIcon looks a button name up in a
 * table of desktop theme icons and falls back to ToolGlyph, a coloured disc with a short label, so
 * a name without a table entry or theme icon still gets a picture.
 */
#include "artwork.h"

#include <QFont>
#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>

QPixmap PanelPicture(const QSize &size, const QString &title, const QString &subtitle)
{
    // A painter cannot work on a null pixmap, so an empty or invalid size becomes a single pixel.
    QPixmap pixmap(size.isValid() && !size.isEmpty() ? size : QSize(1, 1));
    QPainter p(&pixmap);
    QLinearGradient g(0, 0, 0, pixmap.height());
    g.setColorAt(0.0, QColor(0x10, 0x24, 0x48));
    g.setColorAt(1.0, QColor(0x02, 0x06, 0x10));
    p.fillRect(pixmap.rect(), g);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(0x30, 0x50, 0x90));
    // Each line climbs the full height while moving the same distance right. Starting at minus the
    // height covers the left part too: at height 329 the first line ends at (0, 0), the next at
    // (24, 0).
    for (int x = -pixmap.height(); x < pixmap.width(); x += 24)
        p.drawLine(x, pixmap.height(), x + pixmap.height(), 0);
    // Letters as large as the height suggests, but never wider than the
    // picture: a narrow panel showed "Agend".
    const int room = pixmap.width() - 8;
    // Shrinks the font one pixel at a time until the text fits, stopping at 6 even if it is still
    // too wide. Wrapped text can break at spaces, so it is measured word by word; the size carries
    // over from word to word and ends up small enough for the widest.
    const auto fitted = [room](QFont f, int pixels, const QString &text, bool wraps) {
        f.setPixelSize(pixels);
        for (const QString &word : wraps ? text.split(u' ', Qt::SkipEmptyParts) : QStringList{text})
            while (f.pixelSize() > 6 && QFontMetrics(f).horizontalAdvance(word) > room)
                f.setPixelSize(f.pixelSize() - 1);
        return f;
    };
    if (!title.isEmpty()) {
        QFont f(QStringLiteral("Arial"));
        f.setBold(true);
        // The start size follows the height: 329 / 7 gives 47 pixels for the title, and 329 / 18
        // below gives 18 for the subtitle.
        f = fitted(f, qMax(12, pixmap.height() / 7), title, false);
        p.setFont(f);
        p.setPen(Qt::white);
        QRect top = pixmap.rect();
        // The title sits on the bottom edge of the upper half and the subtitle starts 6 pixels
        // below the middle, so the two stay together around the centre.
        top.setBottom(pixmap.height() / 2);
        p.drawText(top, Qt::AlignHCenter | Qt::AlignBottom, title);
    }
    if (!subtitle.isEmpty()) {
        const QFont f = fitted(QFont(QStringLiteral("Arial")), qMax(10, pixmap.height() / 18), subtitle, true);
        p.setFont(f);
        p.setPen(QColor(0xc0, 0xd0, 0xf0));
        QRect bottom = pixmap.rect();
        bottom.setTop(pixmap.height() / 2 + 6);
        p.drawText(bottom, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, subtitle);
    }
    return pixmap;
}

namespace {

struct ToolPicture {
    const char *name;
    const char *label;        // the drawn glyph's label
    QStringList themeIcons;   // freedesktop names, the first the theme has wins
};

// Built on the first call and kept for the rest of the run, which is why toolPicture can hand out
// pointers into it.
const QList<ToolPicture> &toolPictures()
{
    static const QList<ToolPicture> pictures = {
        {"SB_CLI", "Cl", {QStringLiteral("contact-new")}},
        {"SB_FRN", "Fo", {QStringLiteral("package-x-generic")}},
        {"SB_FUN", "Fu", {QStringLiteral("x-office-address-book")}},
        {"SB_SRV_FC", "Sv", {QStringLiteral("applications-engineering"), QStringLiteral("system-run")}},
        {"SB_PON", "Po", {QStringLiteral("appointment-soon"), QStringLiteral("alarm-symbolic")}},
        {"SB_NF", "NF", {QStringLiteral("x-office-document"), QStringLiteral("text-x-generic")}},
        {"SB_CFG", "Cf", {QStringLiteral("preferences-system"), QStringLiteral("preferences-other")}},
        {"SB_BACKUP", "Bk", {QStringLiteral("drive-harddisk"), QStringLiteral("media-floppy")}},
        {"SB_USR_TIP", "GU", {QStringLiteral("system-users")}},
        {"SB_USR", "Us", {QStringLiteral("avatar-default"), QStringLiteral("user-info")}},
        {"SB_USR_TRO", "TU", {QStringLiteral("system-switch-user"), QStringLiteral("system-log-out")}},
        {"SB_SEN", "Sn", {QStringLiteral("dialog-password")}},
        {"SB_CEP", "CEP", {QStringLiteral("edit-find"), QStringLiteral("system-search")}},
        {"SB_AGD", "Ag", {QStringLiteral("x-office-calendar"), QStringLiteral("office-calendar")}},
        {"SB_TEL", "Tel", {QStringLiteral("call-start"), QStringLiteral("phone")}},
        {"SB_SOBRE", "?", {QStringLiteral("help-about")}},
        {"SB_SAI", "X", {QStringLiteral("application-exit"), QStringLiteral("system-shutdown")}},
    };
    return pictures;
}

// Returns null for a name not in the table; both callers have a fallback for that.
const ToolPicture *toolPicture(const QString &name)
{
    for (const ToolPicture &p : toolPictures())
        if (name == QLatin1String(p.name))
            return &p;
    return nullptr;
}

} // namespace

QPixmap ToolGlyph(const QString &name)
{
    QPixmap pixmap(20, 20);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // The hash picks the hue, so a name keeps its colour each time it is drawn, and the remainder
    // stays within the 0 to 359 that fromHsv accepts.
    const size_t hash = qHash(name);
    const QColor colour = QColor::fromHsv(static_cast<int>(hash % 360), 160, 200);
    p.setBrush(colour);
    p.setPen(colour.darker(150));
    p.drawEllipse(QRectF(1, 1, 18, 18));
    const ToolPicture *picture = toolPicture(name);
    // A name not in the table gets the two characters after a three-character prefix: "SB_XYZ" is
    // labelled "XY".
    const QString label = picture ? QString::fromLatin1(picture->label) : name.mid(3, 2);
    QFont f(QStringLiteral("Arial"));
    // Three-letter labels such as "CEP" need the smaller size to fit the 18-pixel disc.
    f.setPixelSize(label.size() > 2 ? 7 : 9);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(pixmap.rect(), Qt::AlignCenter, label);
    return pixmap;
}

QIcon ToolIcon(const QString &name)
{
    // Without a desktop session the theme is the bare "hicolor", which has
    // almost nothing: look in the common full theme as well.
    if (QIcon::fallbackThemeName().isEmpty() || QIcon::fallbackThemeName() == QLatin1String("hicolor"))
        QIcon::setFallbackThemeName(QStringLiteral("Adwaita"));
    // The order of themeIcons is the order of preference. When the theme has none of them, control
    // falls through to the drawn glyph, as it does for an unknown name.
    if (const ToolPicture *picture = toolPicture(name))
        for (const QString &icon : picture->themeIcons)
            if (QIcon::hasThemeIcon(icon))
                return QIcon::fromTheme(icon);
    return QIcon(ToolGlyph(name));
}
