/*
 * Makes up report rows by calculation from the row number, so the same count gives the same rows
 * on each run. next() moves m_row on, and value() works out the asked column of that row at the
 * moment of the call; no row is stored. Columns that do not depend on the row come from one shared
 * table. The logo functions at the end draw a plain picture for the type code that a row carries.
 */
#pragma once
// The rows of the slip benchmarks: slips of two billing types, each with its
// own bar code, typeable line and our number. A company slip's columns
// (`EMPNOM`, `EMPCEP`) carry the same payer as the member's.
#include "common/amount.h"
#include "common/report/row_source.h"
#include "common/slip_codes.h"

#include <QDate>
#include <QHash>
#include <QImage>

class SlipRows : public RowSource {
public:
    explicit SlipRows(int count) : m_count(count) {}
    // m_row starts at -1, so the first call lands on row 0 and value() is meant to be read only
    // after it. A count of 0 ends the loop at once.
    bool next() override { return ++m_row < m_count; }
    QVariant value(const QString &field) const override
    {
        // The company columns call value() again with the member's column name, so the two cannot
        // drift apart.
        if (field == QLatin1String("EMPNOM"))
            return value(QStringLiteral("ASSNOM"));
        if (field == QLatin1String("EMPCEP"))
            return value(QStringLiteral("ASSCEP"));
        const int n = m_row + 1;
        // Due dates repeat every 60 rows and amounts every 97. Row 0 is due on 2026-04-10 for
        // 150.00, row 59 on 2026-06-08, and row 96 costs 246.00 before row 97 starts again at
        // 150.00.
        const QDate due = QDate(2026, 4, 10).addDays(m_row % 60);
        const Amount amount = Amount::fromCents(15000 + (m_row % 97) * 100);
        if (field == QLatin1String("ID_COB_CB"))
            return QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0'));
        if (field == QLatin1String("CODDOC"))
            return QStringLiteral("%1 - MENS %2").arg(n, 6, 10, QLatin1Char('0')).arg(n);
        if (field == QLatin1String("DAT_E"))
            return QDate(2026, 3, 15);
        if (field == QLatin1String("DAT_V"))
            return due;
        if (field == QLatin1String("DAT_B"))
            return QVariant();
        if (field == QLatin1String("VLR") || field == QLatin1String("SLD"))
            return amount.toSql();
        if (field == QLatin1String("VLR_1"))
            return m_row % 2 ? QStringLiteral("10.00") : QStringLiteral("0.00");
        if (field == QLatin1String("VLR_2") || field == QLatin1String("VLR_BX"))
            return QStringLiteral("0.00");
        // Both columns start from one bar code, so the typeable line always matches the bars. The
        // last argument is 25 digits long: ten fixed ones and the row's number padded to 15.
        if (field == QLatin1String("BAR") || field == QLatin1String("CB")) {
            const QString bar = BuildBarCode(QStringLiteral("104"), QStringLiteral("9"), DueDateFactorText(due),
                                             BarCodeAmount(amount),
                                             QStringLiteral("1234567890%1").arg(n, 15, 10, QLatin1Char('0')));
            return field == QLatin1String("BAR") ? bar : BarCodeToTypeableLine(bar);
        }
        if (field == QLatin1String("NN"))
            return QStringLiteral("80000000%1").arg(n, 8, 10, QLatin1Char('0'));
        static const QHash<QString, QString> fixed = {
            {"MSG_COB", "NÃO RECEBER APÓS 30 DIAS DO VENCIMENTO.\nAPÓS O VENCIMENTO PAGAR SOMENTE NA CAIXA."},
            {"MSG_SAC", "Mensalidade sindical. Em caso de dúvida procure a secretaria do sindicato."},
            {"MSG_MULTA", "MULTA DE R$ 3,00 APÓS O VENCIMENTO"},
            {"MSG_JUROS", "JUROS DE R$ 0,05 POR DIA DE ATRASO"},
            {"TC_DES", "CAIXA ECONÔMICA FEDERAL - SIGCB"},
            {"BAN", "1040"}, {"ESPECIE", "DM"}, {"ACEITE", "Não"}, {"CARTEIRA", "RG"},
            {"LOCPAG", "PREFERENCIALMENTE NAS CASAS LOTÉRICAS ATÉ O VALOR LIMITE"},
            {"AGECED", "01231234567"}, {"PMVNOM", "SINDICATO DOS TRABALHADORES - SEDE"},
            {"CNPJ", "12345678000195"}, {"ASSNOM", "MARIA APARECIDA DA SILVA SANTOS"}, {"CPFCNPJ", "12345678909"},
            {"ENDER", "RUA DAS FLORES, 123 - APTO 45 - JARDIM PRIMAVERA"}, {"CIDEST", "CAMPINAS / SP"},
            {"ASSCEP", "13010000"}, {"PLCNOM", "MENSALIDADE SINDICAL"}, {"PLC1NOM", "TAXA DE ADMINISTRAÇÃO"},
            {"PLC2NOM", "NENHUMA CONTA"}, {"MOENOM", "R$"}};
        // Rows 0 and 1 are of one type and the rest of the other, so a run needs at least three
        // rows to show both.
        if (field == QLatin1String("ID_TIP_COB"))
            return m_row < 2 ? QStringLiteral("003") : QStringLiteral("004");
        return fixed.value(field);
    }
    bool hasField(const QString &) const override { return true; }

private:
    int m_count;
    int m_row = -1;
};

// A bank logo of one colour, as big as the billing types' pictures.
inline QImage SlipLogo(const QColor &colour)
{
    QImage logo(300, 100, QImage::Format_RGB32);
    logo.fill(colour);
    return logo;
}

// The logos of the rows' two billing types.
inline QImage BankLogoOfType(const QString &billingType)
{
    return SlipLogo(billingType == u"003" ? QColor(0, 80, 160) : QColor(200, 120, 0));
}
