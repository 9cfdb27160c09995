/*
 * Turns what came of reading and posting a return file into grid rows of eleven text cells, a
 * closing status sentence and the bytes of the saved log. Sparse rows come from Row, which fills
 * only the first and the Status cell; title rows fill every column from the values read. The
 * totals row and the unconfirmed-title row start from one of those and overwrite cells by index.
 * The cell order is therefore tied to kReturnLogHeadings throughout, and a heading moved there has
 * to be moved here too.
 */
#include "return_files.h"

#include "common/win1252.h"

namespace {

QString DateCell(const QDate &d) { return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString(); }

QStringList Row(const QString &first = {}, const QString &status = {})
{
    // Sized from the headings, so index 10 is the last of the eleven cells; with one heading
    // fewer, r[10] would be out of range.
    QStringList r(kReturnLogHeadings.size());
    r[0] = first;
    r[10] = status;
    return r;
}

} // namespace

QStringList ReturnFileRow(const QString &path) { return Row(QStringLiteral("Arquivo"), path); }

QStringList ReturnHeaderRow(const ReturnHolder &holder)
{
    return Row(holder.layout, QStringLiteral("CEDENTE ENCONTRATO"));
}

QStringList ReturnErrorRow(const QString &status) { return Row(QStringLiteral("ERRO"), status); }

QStringList ReturnProblemRow(const QString &text, const QString &titleKey) { return Row(titleKey, text); }

QString ReturnTitleStatus(const ReturnTitle &title)
{
    switch (title.status) {
    case ReturnTitle::Status::Settled:
        return QStringLiteral("Baixado");
    case ReturnTitle::Status::NotFound:
        return QStringLiteral("Não Baixado");
    case ReturnTitle::Status::AlreadySettled:
        return QStringLiteral("Já Baixado");
    case ReturnTitle::Status::OtherHolder:
        return QStringLiteral("Não Baixado - Outro cedente");
    case ReturnTitle::Status::InvalidAmount:
        return QStringLiteral("Não Baixado - valor inválido em ") + title.detail;
    case ReturnTitle::Status::NoPayment:
        return QStringLiteral("Não Baixado - Sem valor pago");
    case ReturnTitle::Status::InvalidPaymentDate:
        return QStringLiteral("Não Baixado - Data de pagamento inválida");
    case ReturnTitle::Status::NotRecorded:
        // Leaves the switch for the text below. Without a default label, a compiler can warn when
        // a new status is added and not handled.
        break;
    }
    return QStringLiteral("Não Baixado - ")
           + (title.detail.isEmpty() ? QStringLiteral("Linha %1: registro não gravado").arg(title.line) : title.detail);
}

QStringList ReturnTitleRow(const ReturnTitle &title)
{
    const ReturnPairValues &v = title.values;
    // One value per heading, in the same order; the status has to stay at index 10, where
    // ReturnUnconfirmedTitleRow replaces it.
    return {v.slipKey,
            DateCell(v.dueDate),
            v.value.toText(),
            DateCell(v.paymentDate),
            DateCell(v.creditDate),
            v.paid.toText(),
            v.deductions.toText(),
            v.additions.toText(),
            v.fee.toText(),
            v.net.toText(),
            ReturnTitleStatus(title)};
}

QStringList ReturnTotalsRow(const ReturnFileResult &file)
{
    QStringList totals =
        Row(QStringLiteral("Totais"), QString::number(file.tSegments) + QStringLiteral("  Registros Processados"));
    // The indexes follow the headings. Cells 1, 3 and 4 stay empty because they are the date
    // columns, which have no total.
    totals[2] = file.value.toText();
    totals[5] = file.paid.toText();
    totals[6] = file.deductions.toText();
    totals[7] = file.additions.toText();
    totals[8] = file.fee.toText();
    totals[9] = file.net.toText();
    return totals;
}

namespace {

// "2 títulos baixados, com crédito de R$ 297,00."
QString TitleCount(int count, const QString &one, const QString &many, const Amount &credited)
{
    return (count == 1 ? QStringLiteral("1 ") + one : QString::number(count) + QLatin1Char(' ') + many)
           + QStringLiteral(", com crédito de R$ ") + credited.toGroupedText() + QLatin1Char('.');
}

} // namespace

QString ReturnFileEndStatus(const ReturnFileResult &file)
{
    // A file without a posted title does not get this text even when nothing was refused: it goes
    // on below and reads "Arquivo processado! Nenhum título baixado."
    if (file.refused == 0 && file.notSettled == 0 && file.posted > 0)
        return QStringLiteral("Arquivo processado com SUCESSO!");
    QString s = QStringLiteral("Arquivo processado");
    if (file.refused == 1)
        s += QStringLiteral(" com 1 linha recusada");
    else if (file.refused > 1)
        s += QStringLiteral(" com %1 linhas recusadas").arg(file.refused);
    // The sentence is built in order: refused lines, titles posted, titles left open, what to
    // check. With 2 lines refused and no titles at all it reads "Arquivo processado com 2 linhas
    // recusadas! Nenhum título baixado. Verifique as linhas recusadas no log."
    s += QStringLiteral("! ");
    if (file.posted == 0)
        s += QStringLiteral("Nenhum título baixado.");
    else
        s += TitleCount(file.posted, QStringLiteral("título baixado"), QStringLiteral("títulos baixados"), file.net);
    if (file.notSettled > 0)
        s += QLatin1Char(' ')
             + TitleCount(file.notSettled, QStringLiteral("título não baixado"), QStringLiteral("títulos não baixados"),
                          file.notSettledNet);
    if (file.refused > 0 && file.notSettled > 0)
        s += QStringLiteral(" Verifique as linhas recusadas e os títulos não baixados no log.");
    else if (file.refused > 0)
        s += QStringLiteral(" Verifique as linhas recusadas no log.");
    else if (file.notSettled > 0)
        s += QStringLiteral(" Verifique os títulos não baixados no log.");
    return s;
}

QStringList ReturnInterruptionRow(int line, const DbError &failure)
{
    // The clerk's reason; the technician's text is in the message box.
    QString reason;
    if (failure.isServerAway())
        reason = QStringLiteral("conexão com o servidor de banco de dados perdida");
    else
        reason = failure.serverText().isEmpty() ? failure.sentence() : failure.serverText();
    return Row({}, QStringLiteral("Leitura interrompida na linha %1: ").arg(line) + reason);
}

QStringList ReturnUnconfirmedTitleRow(int line, const ReturnPairValues &values)
{
    // Built only to reuse the cells of ReturnTitleRow. Its default status would read "Não
    // Baixado", which nobody knows at this point, so the last cell is replaced below.
    ReturnTitle title;
    title.line = line;
    title.values = values;
    QStringList row = ReturnTitleRow(title);
    // A file read again is not asked about: a title that landed shows as
    // "Já Baixado" then, one that did not is settled.
    row[10] = QStringLiteral("Leitura interrompida na linha %1: conexão com o servidor de banco de dados perdida "
                             "ao baixar o título, que pode ter sido baixado. Leia o arquivo novamente para saber.")
                  .arg(line);
    return row;
}

QList<QStringList> ReturnFileGap(const QList<QStringList> &log)
{
    if (log.isEmpty())
        return {};
    return {Row(), Row()};
}

void AppendReturnFileRows(QList<QStringList> &log, const ReturnFileResult &file)
{
    // Has to run before the file's rows are added: afterwards the log is not empty and even the
    // first file would get a gap.
    log += ReturnFileGap(log);
    log += file.rows;
}

QString ReturnLogFileName(const QDateTime &at)
{
    // The quoted part is literal text in Qt's date format: 5 March 2024 at 14:07:09 gives
    // "20240305 - 140709.log".
    return at.toString(QStringLiteral("yyyyMMdd' - 'hhmmss")) + QStringLiteral(".log");
}

QByteArray ReturnLogBytes(const QStringList &headings, const QList<QStringList> &rows)
{
    QByteArray out;
    auto add = [&](const QStringList &cells) {
        QString line;
        // Counts over the headings, not the row, so each line has the same number of cells: a
        // shorter row is filled with empty cells and cells past the last heading are dropped.
        for (int i = 0; i < headings.size(); ++i)
            line += cells.value(i) + QLatin1Char(';');
        out += ToWin1252(line) + "\r\n";
    };
    add(headings);
    for (const QStringList &r : rows)
        add(r);
    return out;
}
