#include "finance/finance_pairs.h"

#include "app/picker_launchers.h"
#include "common/app_state.h"
#include "common/widgets/lookup_pair.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSqlRecord>
#include <QVBoxLayout>

namespace {

LookupPair *MakePair(const QString &table, int width, const QString &nameColumn, const QString &nameEdit,
                     PickerLauncher launcher, const QString &pickerFormKey, const QString &formName, QWidget *parent,
                     std::function<void()> beforeLookup = {})
{
    LookupPairSettings s;
    s.table = table;
    s.keyColumn = QStringLiteral("ID_") + table;
    s.keyWidth = width;
    s.nameColumn = nameColumn;
    s.codeEditName = QStringLiteral("EditID_") + table;
    s.nameEditName = nameEdit;
    s.buttonName = QStringLiteral("SB_") + table;
    s.launcher = std::move(launcher);
    s.savedColumn = [pickerFormKey] { return SavedSearchColumn(pickerFormKey); };
    s.unknownOnDisplay = UnknownCode::OpenPicker;
    s.telaName = formName;
    s.beforeLookup = std::move(beforeLookup);
    return new LookupPair(s, parent);
}

} // namespace

FinancePairs FinancePairs::Make(const QString &formName, QWidget *parent)
{
    FinancePairs p;
    p.PMV = MakePair(QStringLiteral("PMV"), 3, QStringLiteral("NOM"), QStringLiteral("EditPMVNOM"),
                     [](const QString &t, int c) { return OpenFolderSearch(t, c); }, QStringLiteral("FPMV"), formName,
                     parent);
    p.TIP_DOC = MakePair(QStringLiteral("TIP_DOC"), 3, QStringLiteral("DES"), QStringLiteral("EditTIP_DOCNOM"),
                         [](const QString &t, int c) { return OpenDocumentTypeSearch(t, c); },
                         QStringLiteral("FTIP_DOC"), formName, parent);
    p.CADGER = MakePair(QStringLiteral("CADGER"), 6, QStringLiteral("NOM"), QStringLiteral("EditCADGERNOM"),
                        [](const QString &t, int c) { return OpenGeneralRegisterSearch(t, c); },
                        QStringLiteral("FCADGER"), formName, parent);
    p.PLC = MakePair(QStringLiteral("PLC"), 5, QStringLiteral("DES"), QStringLiteral("EditPLCNOM"),
                     [](const QString &t, int c) { return OpenAccountSearch(t, c); }, QStringLiteral("FPLC"),
                     formName, parent);
    p.TIP_COB = MakePair(QStringLiteral("TIP_COB"), 3, QStringLiteral("DES"), QStringLiteral("EditTIP_COBNOM"),
                         [](const QString &t, int c) { return OpenBillingTypeSearch(t, c); },
                         QStringLiteral("FTIP_COB"), formName, parent,
                         [] { AppState().BillingKind.clear(); });
    return p;
}

LookupPair *FinancePairs::OfColumn(const QString &column) const
{
    for (LookupPair *pair : All())
        if (pair->KeyColumn().compare(column, Qt::CaseInsensitive) == 0)
            return pair;
    return nullptr;
}

QString FinancePairs::Caption(const QString &table)
{
    if (table == QLatin1String("PMV"))
        return QStringLiteral("Dados da Pasta de Movimentação (Código / Nome)");
    if (table == QLatin1String("TIP_DOC"))
        return QStringLiteral("Dados do Tipo de Documento (Código / Descrição)");
    if (table == QLatin1String("CADGER"))
        return QStringLiteral("Dados do Cadastro Geral (Código / Nome)");
    if (table == QLatin1String("PLC"))
        return QStringLiteral("Dados do Plano de Contas (Código / Descrição)");
    return QStringLiteral("Dados do Tipo de Cobrança (Código / Descrição)");
}

QVBoxLayout *FinancePairs::Box(LookupPair *pair, QWidget *parent) const
{
    auto *box = new QVBoxLayout;
    box->setSpacing(1);
    box->addWidget(new QLabel(Caption(pair->Settings().table), parent));
    box->addWidget(pair);
    return box;
}

QGridLayout *FinancePairs::Grid(QWidget *parent) const
{
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    grid->addLayout(Box(PMV, parent), 0, 0);
    grid->addLayout(Box(TIP_DOC, parent), 0, 1);
    grid->addLayout(Box(CADGER, parent), 1, 0);
    grid->addLayout(Box(PLC, parent), 1, 1);
    return grid;
}

LookupPair *FinancePairs::FirstEmpty(QString *message) const
{
    const QList<QPair<LookupPair *, QString>> required = {
        {PMV, QStringLiteral("Nenhuma Pasta de Movimentação informada! Favor verificar.")},
        {TIP_DOC, QStringLiteral("Nenhum Tipo de Documento informado! Favor verificar.")},
        {CADGER, QStringLiteral("Nenhum Cadastro informado! Favor verificar.")},
        {PLC, QStringLiteral("Nenhum Centro de Custos informado! Favor verificar.")},
        {TIP_COB, QStringLiteral("Nenhum Tipo de Cobrança informado! Favor verificar.")},
    };
    for (const auto &[pair, text] : required)
        if (pair->Code().trimmed().isEmpty()) {
            if (message)
                *message = text;
            return pair;
        }
    return nullptr;
}

void FinancePairs::ShowCodes(const QSqlRecord &record) const
{
    for (LookupPair *pair : All()) {
        const QVariant v = record.value(pair->KeyColumn());
        const QString code = v.isNull() ? QString() : v.toString().trimmed();
        if (code.isEmpty())
            pair->Clear();
        else
            pair->ShowCode(code);
    }
}

void FinancePairs::Clear() const
{
    for (LookupPair *pair : All())
        pair->Clear();
}
