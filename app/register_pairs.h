#pragma once
// The code/name pairs of the registers the program's forms refer to, built
// one way wherever a form puts one on its page.
#include "common/widgets/lookup_pair.h"

#include <QString>

class QWidget;

// A code register's pair whose name column is DES (document types, accounts,
// holders, cash compositions): its table, code width, the three widgets'
// names and the form key whose saved search column the button opens on.
struct CodePairNames {
    QString table;
    int width = 3;
    QString code, name, button, formKey;
};
LookupPair *MakeCodePair(const CodePairNames &names, PickerLauncher launcher, const QString &telaName,
                         QWidget *parent);
