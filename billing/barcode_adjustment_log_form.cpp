#include "barcode_adjustment_log_form.h"

#include "app/file_chooser.h"
#include "common/app_state.h"

TFIMPORT_CB::TFIMPORT_CB(QWidget *parent)
    : ReturnLogForm(QStringLiteral("L O G     -     A J U S T E     D E     C Ó D I G O     D E     B A R R A S"),
                    {QStringLiteral("Titular"), QStringLiteral("Dependente"), QStringLiteral("Código Barras"),
                     QStringLiteral("RG"), QStringLiteral("CPF"), QStringLiteral("Data Nasc."),
                     QStringLiteral("Status")},
                    {150, 150, 80, 70, 70, 70, 140}, parent)
{
    setObjectName(QStringLiteral("TFIMPORT_CB"));
    LimparLista();
}

void TFIMPORT_CB::FormResize()
{
    // The chosen file is not read: the adjustment it would drive is not part
    // of this system.
    TFPATH chooser(this);
    chooser.SetTag(3);
    chooser.exec();
    AppState().Tela = QStringLiteral("FIMPORT_CB");
}
