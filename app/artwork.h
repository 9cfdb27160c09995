#pragma once
// The pictures of the main window's background and the small borderless
// windows (exit question, about box, login), painted rather than shipped as
// files so the program needs nothing beside the executable to look right.
#include <QPixmap>
#include <QSize>
#include <QString>

// A dark panel picture of `size` with `title` and `subtitle` written on it.
QPixmap PanelPicture(const QSize &size, const QString &title, const QString &subtitle = {});

#include <QIcon>

// A small glyph for tool button `name` ("SB_SAI"): a coloured disc with a
// short label of its own, distinct for every button.
QPixmap ToolGlyph(const QString &name);

// The icon of tool button `name`: the desktop's icon theme's picture for
// what the button does, or ToolGlyph where the theme has none.
QIcon ToolIcon(const QString &name);
