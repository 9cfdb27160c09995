/*
 * Unpacks single members of a workbook with the external unzip program and stream-parses their XML
 * into cells and styles. A cell's style number is an index into xfs, whose pair leads on to a font
 * and a number format; ShownText follows that path to tell a date from a plain number. A member
 * that cannot be unpacked gives empty bytes, so the readers then return empty results, not an
 * error.
 */
#include "xlsx_reader.h"

#include <QProcess>
#include <QXmlStreamReader>

QByteArray unzipMember(const QString &zip, const QString &member)
{
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), zip, member});
    if (!unzip.waitForFinished(30000) || unzip.exitCode() != 0)
        return {};
    return unzip.readAllStandardOutput();
}

QMap<QString, Cell> readCells(const QString &xlsx)
{
    QMap<QString, Cell> cells;
    QXmlStreamReader xml(unzipMember(xlsx, QStringLiteral("xl/worksheets/sheet1.xml")));
    QString ref;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("c")) {
            ref = xml.attributes().value(QLatin1String("r")).toString();
            cells[ref].type = xml.attributes().value(QLatin1String("t")).toString();
            cells[ref].style = xml.attributes().value(QLatin1String("s")).toInt();
        } else if (xml.isStartElement() && (xml.name() == QLatin1String("v") || xml.name() == QLatin1String("t"))) {
            // Appended, not assigned, so an inline string split into several runs comes back
            // joined. For a shared-string cell the text is only an index, which is not looked up.
            cells[ref].value += xml.readElementText();
        }
    }
    return cells;
}

Styles readStyles(const QString &xlsx)
{
    Styles s;
    QXmlStreamReader xml(unzipMember(xlsx, QStringLiteral("xl/styles.xml")));
    // Other parts of a stylesheet, such as cellStyleXfs and dxfs, hold xf and font elements too;
    // counting those would shift the indexes the cells refer to.
    bool inFonts = false, inCellXfs = false;
    while (!xml.atEnd()) {
        xml.readNext();
        const auto name = xml.name();
        if (xml.isStartElement()) {
            const auto a = xml.attributes();
            if (name == QLatin1String("fonts"))
                inFonts = true;
            else if (name == QLatin1String("cellXfs"))
                inCellXfs = true;
            else if (name == QLatin1String("numFmt"))
                s.formats[a.value(QLatin1String("numFmtId")).toInt()] = a.value(QLatin1String("formatCode")).toString();
            else if (inFonts && name == QLatin1String("font"))
                s.fonts.append(Font());
            else if (inFonts && name == QLatin1String("b"))
                s.fonts.last().bold = true;
            else if (inFonts && name == QLatin1String("sz"))
                s.fonts.last().size = a.value(QLatin1String("val")).toDouble();
            else if (inCellXfs && name == QLatin1String("xf"))
                s.xfs.append({a.value(QLatin1String("fontId")).toInt(), a.value(QLatin1String("numFmtId")).toInt()});
        } else if (xml.isEndElement()) {
            if (name == QLatin1String("fonts"))
                inFonts = false;
            else if (name == QLatin1String("cellXfs"))
                inCellXfs = false;
        }
    }
    return s;
}

QString ShownText(const Cell &cell, const Styles &styles)
{
    const bool number = cell.type.isEmpty() || cell.type == QLatin1String("n");
    if (!number || styles.formatOf(cell.style) != QLatin1String("dd/mm/yyyy"))
        return cell.value;
    bool ok = false;
    // 45658 gives 01/01/2025; a value with a time of day, such as 45658.5, does not convert and is
    // returned as stored.
    const qint64 days = cell.value.toLongLong(&ok);
    return ok ? QDate(1899, 12, 30).addDays(days).toString(QStringLiteral("dd/MM/yyyy")) : cell.value;
}
