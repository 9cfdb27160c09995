/*
 * Keeps one fixed description per register and turns it into the settings, or the finished widget,
 * of a code/name lookup pair. A form takes a description from RegisterPairs and calls Make, which
 * goes through Settings to Named; a form with its own object names calls Named directly. The
 * descriptions are shared and constant, so what varies between forms (the Tela name, the suffix,
 * the parent) comes in as arguments.
 */
#include "app/register_pairs.h"

#include "app/picker_launchers.h"

// The suffix lets one form hold two pairs of the same register without clashing object names.
// Folder with "_2" gives EditID_PMV_2, EditPMVNOM_2 and SB_PMV_2; an empty suffix gives the plain
// names.
LookupPairSettings RegisterPair::Settings(const QString &telaName, const QString &suffix) const
{
    return Named(telaName, QStringLiteral("EditID_") + table + suffix, nameEdit + suffix,
                 QStringLiteral("SB_") + table + suffix);
}

// Only the object names are free here. The key column is always "ID_" plus the table, so TIP_COB
// is looked up by ID_TIP_COB, and a register whose key is named otherwise would not fit.
LookupPairSettings RegisterPair::Named(const QString &telaName, const QString &codeEdit, const QString &nameEditName,
                                       const QString &button) const
{
    LookupPairSettings s;
    s.table = table;
    s.keyColumn = QStringLiteral("ID_") + table;
    s.nameColumn = nameColumn;
    s.keyWidth = width;
    s.codeEditName = codeEdit;
    s.nameEditName = nameEditName;
    s.buttonName = button;
    s.launcher = launcher;
    // The callback captures a copy of the text instead of `this`, so the settings stay valid even
    // if this RegisterPair is gone when it runs.
    const QString form = pickerForm;
    s.savedColumn = [form] { return SavedSearchColumn(form); };
    s.telaName = telaName;
    return s;
}

LookupPair *RegisterPair::Make(const QString &telaName, QWidget *parent, const QString &suffix) const
{
    return new LookupPair(Settings(telaName, suffix), parent);
}

namespace {

// The initializer in catalogue() fills these members by position. A register added or moved here
// must be added or moved there at the same place, or the accessors hand out the wrong one; the
// compiler would not notice, since all have the same type.
struct Catalogue {
    RegisterPair account, billingType, folder, documentType, holder, generalRegister, cashComposition, company,
        member;
};

const Catalogue &catalogue()
{
    // Built on the first call and kept until the program ends, so the references handed out stay
    // valid. Each entry gives the table, key width, name column and name edit, then the launcher
    // and the form whose saved column it opens on, then two texts, left empty where a register has
    // none. The name edit is spelled out because it follows no single pattern: EditPLCNOM, but
    // EditEMP_NOM.
    static const Catalogue c{
        {QStringLiteral("PLC"), 5, QStringLiteral("DES"), QStringLiteral("EditPLCNOM"), &OpenAccountSearch,
         QStringLiteral("FPLC"), QStringLiteral("Dados do Plano de Contas (Código / Descrição)"),
         QStringLiteral("Nenhum Centro de Custos informado! Favor verificar.")},
        {QStringLiteral("TIP_COB"), 3, QStringLiteral("DES"), QStringLiteral("EditTIP_COBNOM"), &OpenBillingTypeSearch,
         QStringLiteral("FTIP_COB"), QStringLiteral("Dados do Tipo de Cobrança (Código / Descrição)"),
         QStringLiteral("Nenhum Tipo de Cobrança informado! Favor verificar.")},
        {QStringLiteral("PMV"), 3, QStringLiteral("NOM"), QStringLiteral("EditPMVNOM"), &OpenFolderSearch,
         QStringLiteral("FPMV"), QStringLiteral("Dados da Pasta de Movimentação (Código / Nome)"),
         QStringLiteral("Nenhuma Pasta de Movimentação informada! Favor verificar.")},
        {QStringLiteral("TIP_DOC"), 3, QStringLiteral("DES"), QStringLiteral("EditTIP_DOCNOM"),
         &OpenDocumentTypeSearch, QStringLiteral("FTIP_DOC"),
         QStringLiteral("Dados do Tipo de Documento (Código / Descrição)"),
         QStringLiteral("Nenhum Tipo de Documento informado! Favor verificar.")},
        {QStringLiteral("POR"), 5, QStringLiteral("DES"), QStringLiteral("EditPORNOM"), &OpenHolderSearch,
         QStringLiteral("FPOR"), QStringLiteral("Dados do Portador (Código / Nome)"),
         QStringLiteral("Nenhum Portador informado! Favor verificar.")},
        {QStringLiteral("CADGER"), 6, QStringLiteral("NOM"), QStringLiteral("EditCADGERNOM"),
         &OpenGeneralRegisterSearch, QStringLiteral("FCADGER"), QStringLiteral("Dados do Cadastro Geral (Código / Nome)"),
         QStringLiteral("Nenhum Cadastro informado! Favor verificar.")},
        {QStringLiteral("CCX"), 3, QStringLiteral("DES"), QStringLiteral("EditCCXNOM"), &OpenCashCompositionSearch,
         QStringLiteral("FCCX"), {}, {}},
        {QStringLiteral("EMP"), 5, QStringLiteral("NOM"), QStringLiteral("EditEMP_NOM"), &OpenCompanySearch,
         QStringLiteral("FEMP"), {}, {}},
        {QStringLiteral("ASS"), 5, QStringLiteral("NOM"), QStringLiteral("EditASSNOM"), &OpenMemberSearch,
         QStringLiteral("FASS"), QStringLiteral("Dados do Cadastro Associado (Código / Nome)"), {}},
    };
    return c;
}

} // namespace

// Each accessor returns a reference into the one shared catalogue, so calling it repeatedly copies
// nothing.
const RegisterPair &RegisterPairs::Account() { return catalogue().account; }
const RegisterPair &RegisterPairs::BillingType() { return catalogue().billingType; }
const RegisterPair &RegisterPairs::Folder() { return catalogue().folder; }
const RegisterPair &RegisterPairs::DocumentType() { return catalogue().documentType; }
const RegisterPair &RegisterPairs::Holder() { return catalogue().holder; }
const RegisterPair &RegisterPairs::GeneralRegister() { return catalogue().generalRegister; }
const RegisterPair &RegisterPairs::CashComposition() { return catalogue().cashComposition; }
const RegisterPair &RegisterPairs::Company() { return catalogue().company; }
const RegisterPair &RegisterPairs::Member() { return catalogue().member; }
