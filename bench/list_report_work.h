/*
 * Supplies a report benchmark with repeatable input and no database: a row source that computes
 * its cells from the row number, and a report definition whose columns ask for them. The two meet
 * only in the field names, so a column added to makeReport() needs a branch in value(). A reader
 * calls next() before each row, then value() for its cells.
 */
#pragma once
// The list report work of the report benchmarks: a listing of synthetic
// rows (six columns, amounts and dates through the shared formatters) as
// the maintenance forms print it.
#include "common/report/list_report.h"

#include <QDate>
#include <QImage>

namespace ListReportWork {

class SyntheticRows : public RowSource {
public:
    explicit SyntheticRows(int count) : m_count(count) {}
    // m_row starts at -1, so the first call lands on row 0; a count of zero or less gives no rows.
    bool next() override { return ++m_row < m_count; }
    QVariant value(const QString &field) const override
    {
        if (field == QLatin1String("ID"))
            return QString::number(m_row + 1);
        if (field == QLatin1String("NOM"))
            return QStringLiteral("ASSOCIADO DE TESTE NÚMERO %1").arg(m_row + 1);
        if (field == QLatin1String("CID"))
            return QStringLiteral("SÃO PAULO");
        if (field == QLatin1String("DAT"))
            return QDate(2024, 1, 1).addDays(m_row % 365);
        // Text with a decimal point and two-digit cents: row 105 gives 735 and 5, so "735.05".
        if (field == QLatin1String("VLR"))
            return QStringLiteral("%1.%2").arg(m_row * 7 % 100000).arg(m_row % 100, 2, 10, QLatin1Char('0'));
        if (field == QLatin1String("SIT"))
            return m_row % 3 ? QStringLiteral("Ativo") : QStringLiteral("Inativo");
        return {};
    }
    // Accepts unknown names too, for which value() returns an invalid QVariant.
    bool hasField(const QString &) const override { return true; }

private:
    int m_count;
    int m_row = -1;
};

inline ListReport makeReport()
{
    ListReport r;
    r.Caption = QStringLiteral("Relatório de Associados");
    r.TITULO = QStringLiteral("Listagem de Associados");
    r.RODAPE = QStringLiteral("Sindicato dos Trabalhadores - Rua Exemplo, 100");
    QImage logo(300, 150, QImage::Format_RGB32);
    // A QImage made from a size has uninitialised pixels until it is filled.
    logo.fill(QColor(30, 60, 120));
    r.EditLOGO = logo;
    r.EditLOGOStretch = true;
    r.Columns = {
        {QStringLiteral("ID"), QStringLiteral("Código"), 16, FieldFormat::code(5), Qt::AlignLeft, false},
        {QStringLiteral("NOM"), QStringLiteral("Nome"), 0, FieldFormat::asStored(), Qt::AlignLeft, false},
        {QStringLiteral("CID"), QStringLiteral("Cidade"), 35, FieldFormat::asStored(), Qt::AlignLeft, false},
        {QStringLiteral("DAT"), QStringLiteral("Cadastro"), 20, FieldFormat::date(), Qt::AlignHCenter, false},
        {QStringLiteral("VLR"), QStringLiteral("Valor"), 25, FieldFormat::money(), Qt::AlignRight, false},
        {QStringLiteral("SIT"), QStringLiteral("Situação"), 16, FieldFormat::asStored(), Qt::AlignLeft, false},
    };
    return r;
}

} // namespace ListReportWork
