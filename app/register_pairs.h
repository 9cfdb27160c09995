#pragma once
// The code/name pairs of the registers the program's forms refer to: one
// description a register (its table, code width, name column, picker and the
// texts that name it on a page), built one way wherever a form puts one on
// its page. A form changes only what is its own (the window `Tela` names, a
// step before the look-up, what an unknown code does).
#include "common/widgets/lookup_pair.h"

#include <QString>

class QWidget;

struct RegisterPair {
    QString table; // "PLC"
    int width = 3; // codes are padded with zeros to this width
    QString nameColumn; // "DES"
    QString nameEdit; // "EditPLCNOM": the name edit's name before any suffix
    PickerLauncher launcher;
    QString pickerForm; // "FPLC": the form whose saved search column the button opens on
    QString caption; // "Dados do Plano de Contas (Código / Descrição)"
    QString emptyMessage; // "Nenhum Centro de Custos informado! Favor verificar."

    // The pair on window `telaName` (empty: the window holding it), its
    // widgets "EditID_<table>", the name edit and "SB_<table>", each followed
    // by `suffix` ("_1", "_2" for the extra items).
    LookupPairSettings Settings(const QString &telaName, const QString &suffix = {}) const;
    // As Settings, with the three widgets named by the form.
    LookupPairSettings Named(const QString &telaName, const QString &codeEdit, const QString &nameEdit,
                             const QString &button) const;
    LookupPair *Make(const QString &telaName, QWidget *parent, const QString &suffix = {}) const;
};

namespace RegisterPairs {
const RegisterPair &Account(); // PLC, the chart of accounts
const RegisterPair &BillingType(); // TIP_COB
const RegisterPair &Folder(); // PMV, the movement folders
const RegisterPair &DocumentType(); // TIP_DOC
const RegisterPair &Holder(); // POR, the holders of the money
const RegisterPair &GeneralRegister(); // CADGER
const RegisterPair &CashComposition(); // CCX
const RegisterPair &Company(); // EMP
const RegisterPair &Member(); // ASS
} // namespace RegisterPairs
