#pragma once
// The two printed layouts of consultations: the consultation guide the
// patient takes to the clinic (two guides on an A4 page, each with its own
// employer and clinic address lines) and the consultation list (A4
// landscape, two label-and-value rows per consultation). The consultation
// form prints the guide of a consultation right after saving it and prints
// its list; the consultation reports print either over a selection.
#include "app/report_config_form.h"
#include "common/report/report_document.h"
#include "common/report/row_source.h"

#include <QImage>
#include <QString>
#include <QStringList>

// What the guide prints besides its rows: the parameters row's footer under
// the last guide and the logo of the report logo file.
struct GuideDecoration {
    QString rodape2;
    QImage logo;
    bool stretch = false;
};

class TFCONS_I {
public:
    // The shown name of the report form, for `Tela` while it previews.
    static constexpr const char *Name = "FCONS_I";
    static QString Caption() { return QStringLiteral("Relatório de Consultas"); }
    static QString GuideTitle() { return QStringLiteral("GUIA DE CONSULTA "); }
    static QString ListTitle() { return QStringLiteral("Listagem de Consultas"); }

    // The select lines of the guide's rows (member, consultation, employer and
    // clinic columns, ending in "from CONS, ASS, EMP, CLI "); the caller adds
    // its where line.
    static QStringList GuideSelect();
    // The where line joining a guide's rows, followed by `conditions`.
    static QString GuideJoin();

    // A guide's address line: street, ", ", number, "º - ", complement,
    // " - CEP : " and the postal code as five digits, "-" and three; the
    // separators print also when the complement is empty.
    static QString AddressLine(const QString &street, const QString &number, const QString &complement,
                               const QString &postalCode);
    // The phone of a guide, as every phone is shown.
    static QString GuidePhone(const QVariant &digits);

    // The guide, one band of 116 mm per row, then `rodape2`.
    static ReportDocument MOD_02(RowSource &rows, const GuideDecoration &decoration);
    // The list with its count of rows.
    static ReportDocument MOD_01(RowSource &rows, const ReportDecoration &decoration);
    // The guide's decoration from the parameters row and the logo file.
    static GuideDecoration GuideFromParameters();
};
