#include "app/register_pairs.h"

#include "app/picker_launchers.h"

LookupPair *MakeCodePair(const CodePairNames &names, PickerLauncher launcher, const QString &telaName,
                         QWidget *parent)
{
    LookupPairSettings s;
    s.table = names.table;
    s.nameColumn = QStringLiteral("DES");
    s.keyWidth = names.width;
    s.codeEditName = names.code;
    s.nameEditName = names.name;
    s.buttonName = names.button;
    s.launcher = std::move(launcher);
    const QString formKey = names.formKey;
    s.savedColumn = [formKey] { return SavedSearchColumn(formKey); };
    s.telaName = telaName;
    return new LookupPair(s, parent);
}
