#pragma once
// The committee report form: the committee report (one term a page, the
// company's data and the term's dates at the top, its elected under them)
// and the list of terms that the term register prints.
#include "common/report/list_report.h"
#include "common/report/report_document.h"
#include "common/report/row_source.h"

#include <QImage>
#include <QString>

class TFCIPA_I {
public:
    // The shown name of the report form, for `Tela` while it previews.
    static constexpr const char *Name = "FCIPA_I";
    static QString Caption() { return QStringLiteral("Relatório de SIPA"); }

    // The list of terms (`MOD_01`): code, company and the six dates.
    static QList<ListColumn> Columns();

    // The statement of one term with its company's data, as RSIPA reads it.
    static QString TermStatement(const QString &term);
    // One page (or more) per row of `terms`: `EMPNOM`, `EMPCNPJ`, `EMPTEL`,
    // `ENDERECO`, `ID_CIPA` and the four dates. The elected of each term are
    // read on FDados->QAUX1 while its page is laid out.
    static ReportDocument RSIPA(RowSource &terms, const QImage &logo);
    // The report logo file, when it names a picture; else a null image.
    static QImage LogoFile();
};
