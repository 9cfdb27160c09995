#pragma once
// Reading back an .xlsx that a test wrote: the cells of its first sheet and
// the font and number format of each cell style (an .xlsx is a zip of XML
// files, read with unzip).
#include <QByteArray>
#include <QList>
#include <QMap>
#include <QPair>
#include <QDate>
#include <QString>

struct Cell {
    QString type;  // "inlineStr", "s", "n" (or empty: number)...
    int style = 0;
    QString value; // the text of <v> or of the inline string
};

struct Font {
    bool bold = false;
    double size = 0;
};

QByteArray unzipMember(const QString &zip, const QString &member);
// Cells by reference ("A1").
QMap<QString, Cell> readCells(const QString &xlsx);

// Font and number format of each cell style.
struct Styles {
    QList<Font> fonts;
    QList<QPair<int, int>> xfs; // fontId, numFmtId
    QMap<int, QString> formats;

    Font fontOf(int style) const { return fonts.value(xfs.value(style).first); }
    QString formatOf(int style) const { return formats.value(xfs.value(style).second); }
};

Styles readStyles(const QString &xlsx);

// The value a date cell holds for a day typed as dd/MM/yyyy: the days since
// 30/12/1899, as the spreadsheet stores dates.
inline QString SheetDateValue(const QString &ddmmyyyy)
{
    return QString::number(QDate(1899, 12, 30).daysTo(QDate::fromString(ddmmyyyy, QStringLiteral("dd/MM/yyyy"))));
}

// What the spreadsheet shows of `cell`: a date cell (number format
// dd/mm/yyyy) as its day written dd/mm/yyyy, any other cell its stored value.
QString ShownText(const Cell &cell, const Styles &styles);
