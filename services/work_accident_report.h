#pragma once
// The two layouts of the work-accident report form: the list of CATs (RCAT1)
// and the count of CATs per company (RCAT2). Both are A4 portrait with a
// framed header (logo, title, the date and company ranges at the right), a
// detail band that grows with long names and a footer with the print date.
#include "common/report/report_document.h"
#include "common/report/row_source.h"

#include <QImage>
#include <QString>

// The texts of the ranges at the right of the header. The maintenance form
// prints with the layout's fixed texts; the report configuration fills them.
struct CatRangeCaptions {
    QString dateKind = QStringLiteral("Data de");
    QString dates = QStringLiteral("de 01/01/0000 até 31/12/9999");
    QString companies = QStringLiteral("de 00000 até 99999");
};

class TFCAT_I {
public:
    // The shown name of the report form, for `Tela` while it previews.
    static constexpr const char *Name = "FCAT_I";
    static QString Caption() { return QStringLiteral("Relatório de CAT (Saude do Trabalho)"); }

    // The list: company, worker (member or typed name), issue and event
    // dates, leave and kind. The event date is `CATDAT_A`, or `DAT_A` for the
    // rows of the maintenance form's search.
    static ReportDocument RCAT1(RowSource &rows, const CatRangeCaptions &captions, const QImage &logo);
    // The count per company: code, name, CNPJ and `QNTDE`.
    static ReportDocument RCAT2(RowSource &rows, const CatRangeCaptions &captions, const QImage &logo);

    // The report logo file, when the path names one that can be read; else a null image.
    static QImage LogoFile();
};
