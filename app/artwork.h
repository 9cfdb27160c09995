#pragma once
// The pictures of the main window's background and the small borderless
// windows (exit question, about box, login), painted rather than shipped as
// files so the program needs nothing beside the executable to look right.
#include <QPixmap>
#include <QSize>
#include <QString>

// A dark panel picture of `size` with `title` and `subtitle` written on it.
QPixmap PanelPicture(const QSize &size, const QString &title, const QString &subtitle = {});

// A small glyph for tool button `name` ("SB_SAI").
QPixmap ToolGlyph(const QString &name);
