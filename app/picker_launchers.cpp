/*
 * Opens registered search forms as modal pickers and returns what the user chose. The launchers
 * pass a form class name to OpenPicker, except the postal-code search, which opens its form
 * directly. Both paths clear AppState().PickerResult, run the dialog and return that shared
 * string, so the opened form delivers its choice by writing there. SavedSearchColumn supplies the
 * search column the current user has stored.
 */
#include "picker_launchers.h"

#include "app/data_module.h"
#include "app/form_registry.h"
#include "app/maintenance_form.h"
#include "common/app_state.h"
#include "common/widgets/error_message.h"
#include "common/widgets/lookup_pair.h"
#include "common/widgets/wait_form.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <memory>

QString OpenPicker(const QString &formClass, const QString &searchText, int column, int tag)
{
    ShowWaitForm();
    // Without this, a dialog closed with no choice would return the result of an earlier picker.
    AppState().PickerResult.clear();
    const FormFactory factory = FindForm(formClass);
    if (!factory)
        return {};
    std::unique_ptr<QDialog> dialog(factory(QApplication::activeWindow()));
    if (!dialog)
        return {};
    // The tag is set as a dynamic property on any dialog, and below also as a member on
    // maintenance forms. Both happen before the dialog runs.
    dialog->setProperty("Tag", tag);
    if (auto *form = qobject_cast<MaintenanceForm *>(dialog.get())) {
        form->Tag = tag;
        form->CB_FIELD->setCurrentIndex(column);
        if (!searchText.isEmpty()) {
            form->EditPESQ->setText(searchText);
            // The form is new, so this only arms the first-search guard: the
            // search the form runs when it shows is then carried out.
            form->B_PESQClick();
        }
    }
    // Override cursors are stacked, so they are popped until none is left; a remaining one would
    // cover the modal dialog too.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    dialog->exec();
    return AppState().PickerResult;
}

int SavedSearchColumn(const QString &formKey)
{
    const QString prefs = SearchPreferences(QStringLiteral("E"), QString(), AppState().CurrentUserId, formKey);
    // The last character of a preference of two or more is not part of the column: "31" gives 3
    // and "120" gives 12, while "4" stays 4. Empty or non-numeric text gives 0.
    return (prefs.size() >= 2 ? prefs.left(prefs.size() - 1) : prefs).toInt();
}

QString PickOnSavedColumn(QString (*launcher)(const QString &SearchText, int Column), const QString &formKey)
{
    int column = 0;
    // If reading the preference fails, the picker is not opened and the result is empty, as for a
    // search with no choice.
    if (!RunShowingErrors([&] { column = SavedSearchColumn(formKey); }))
        return {};
    return launcher(QString(), column);
}

QString OpenPostalCodeSearch(QWidget *parent)
{
    AppState().PickerResult.clear();
    // The dialog takes the caller's widget as parent, where OpenPicker uses the active window. An
    // unregistered form simply yields the empty result.
    if (const FormFactory factory = FindForm(QStringLiteral("TFCEP"))) {
        std::unique_ptr<QDialog> search(factory(parent));
        if (search)
            search->exec();
    }
    return AppState().PickerResult;
}

// This and the launchers below share the signature PickOnSavedColumn expects, so they can be
// passed by address. The class name must match its registry key, otherwise OpenPicker returns an
// empty string.
QString OpenFolderSearch(const QString &SearchText, int Column)
{
    return OpenPicker(QStringLiteral("TFPMV_P"), SearchText, Column);
}

QString OpenGeneralRegisterSearch(const QString &SearchText, int Column)
{
    return OpenPicker(QStringLiteral("TFCADGER_P"), SearchText, Column);
}

QString OpenAccountNumberSearch(const QString &SearchText, int Column)
{
    return OpenPicker(QStringLiteral("TFPLC_P"), SearchText, Column);
}

// Opens the same form as OpenAccountNumberSearch, told apart by the tag 3 that the form receives.
QString OpenAccountSearch(const QString &SearchText, int Column)
{
    return OpenPicker(QStringLiteral("TFPLC_P"), SearchText, Column, 3);
}

QString OpenBillingTypeSearch(const QString &SearchText, int Column)
{
    return OpenPicker(QStringLiteral("TFTIP_COB_P"), SearchText, Column);
}

QString OpenCitySearch(const QString &SearchText, int Column)
{
    return OpenPicker(QStringLiteral("TFCID_P"), SearchText, Column);
}

QString OpenDocumentTypeSearch(const QString &SearchText, int Column)
{
    return OpenPicker(QStringLiteral("TFTIP_DOC_P"), SearchText, Column);
}

QString OpenCashCompositionSearch(const QString &SearchText, int Column)
{
    return OpenPicker(QStringLiteral("TFCCX_P"), SearchText, Column);
}

QString OpenActivitySearch(const QString &SearchText, int Column)
{
    return OpenPicker(QStringLiteral("TFATI_P"), SearchText, Column);
}

QString OpenRegionalSearch(const QString &SearchText, int Column)
{
    return OpenPicker(QStringLiteral("TFREG_P"), SearchText, Column);
}

QString OpenProfessionSearch(const QString &SearchText, int Column)
{
    return OpenPicker(QStringLiteral("TFPROF_P"), SearchText, Column);
}

QString OpenWithdrawalReasonSearch(const QString &SearchText, int Column)
{
    return OpenPicker(QStringLiteral("TFMTB_P"), SearchText, Column);
}

QString OpenAccountingFirmSearch(const QString &SearchText, int Column)
{
    return OpenPicker(QStringLiteral("TFCTB_P"), SearchText, Column);
}

QString OpenCompanySearch(const QString &SearchText, int Column)
{
    return OpenPicker(QStringLiteral("TFEMP_P"), SearchText, Column);
}

QString OpenMemberSearch(const QString &SearchText, int Column)
{
    return OpenPicker(QStringLiteral("TFASS_P"), SearchText, Column);
}

QString OpenClinicSearch(const QString &SearchText, int Column)
{
    return OpenPicker(QStringLiteral("TFCLI_P"), SearchText, Column);
}

QString OpenHolderSearch(const QString &SearchText, int Column)
{
    return OpenPicker(QStringLiteral("TFPOR_P"), SearchText, Column);
}

QString OpenUserGroupSearch(const QString &SearchText, int Column)
{
    return OpenPicker(QStringLiteral("TFUSR_GRU_P"), SearchText, Column);
}
