/*
 * Holds the main window's commands, menu tree and tool bar as tables, and runs a command from the
 * opening to the closing of its form. The handler text joins the tables: a menu entry or button
 * carries one, FindMenuCommand turns it into a MenuCommand, and RunMenuCommand takes that through
 * form lookup, right check, access log, creation and modal run. The tables are built on first use
 * and then stay unchanged, so references and pointers into them remain valid. A few handlers in
 * the menu and tool bar have no command behind them, so a lookup can come back null.
 */
#include "menu_commands.h"

#include "app/access_control.h"
#include "app/form_registry.h"
#include "app/record_lookup.h"
#include "common/app_state.h"
#include "common/db.h"
#include "common/errors.h"
#include "common/widgets/message_service.h"
#include "common/widgets/wait_form.h"

#include <QApplication>
#include <QDialog>
#include <memory>

namespace {
// The two rights that commands ask for. They are objects initialised at program start and copied
// into the command table, so MenuCommands must not be called from the static initialiser of
// another source file, which may run before them.
const QString CON = QStringLiteral("CON");
const QString IMP = QStringLiteral("IMP");

// A command with a right check: form key, right, log key, opening and refusal
// texts, wait window.
MenuCommand guarded(const char *handler, const char *formClass, const char *formKey, const QString &right,
                    const char *logKey, const char *opening, const char *refusal, bool wait = true)
{
    // The texts are UTF-8 literals with accented letters, hence fromUtf8 throughout. restoresTela
    // is not set here and keeps the default of MenuCommand.
    MenuCommand c;
    c.handler = QString::fromUtf8(handler);
    c.formClass = QString::fromUtf8(formClass);
    c.formKey = QString::fromUtf8(formKey);
    // The key that is checked and the key that is logged are separate because several commands can
    // share one form's rights. ContasPagar1Click, ContasReceber1Click and Lanamentos1Click all
    // check FLAN but log as FLAN_D, FLAN_C and FLAN_P.
    c.right = right;
    c.logKey = QString::fromUtf8(logKey);
    c.openingText = QString::fromUtf8(opening);
    c.refusalText = QString::fromUtf8(refusal);
    c.waitWindow = wait;
    return c;
}

// Opens for every user but still leaves its opening row.
MenuCommand logged(const char *handler, const char *formClass, const char *logKey, const char *opening, bool wait)
{
    // formKey, right and refusalText stay empty. The empty right is what makes RunMenuCommand skip
    // the permission check, while the filled logKey still gets the opening row written.
    MenuCommand c;
    c.handler = QString::fromUtf8(handler);
    c.formClass = QString::fromUtf8(formClass);
    c.logKey = QString::fromUtf8(logKey);
    c.openingText = QString::fromUtf8(opening);
    c.waitWindow = wait;
    return c;
}

// Opens for every user, leaves no row, no wait window, and `Tela` alone.
MenuCommand open(const char *handler, const char *formClass)
{
    // With right and logKey both empty, RunMenuCommand neither checks nor logs. The two flags are
    // cleared explicitly, so they do not depend on the defaults of MenuCommand.
    MenuCommand c;
    c.handler = QString::fromUtf8(handler);
    c.formClass = QString::fromUtf8(formClass);
    c.waitWindow = false;
    c.restoresTela = false;
    return c;
}

// Handlers must stay unique, because FindMenuCommand stops at the first match and a second entry
// with the same handler would never run. Their spelling is a key: "ipodeCobrana1Click" or
// "Contabididades1Click" must be written the same in the menu tree, and correcting one side alone
// breaks the link.
QList<MenuCommand> buildCommands()
{
    // Arguments are positional and mostly plain text, so the compiler does not notice two swapped
    // keys. Cobranas2Click shows how they can differ: it opens TFBOL_C, asks for IMP on FBOL_ASS
    // and logs under FBOL_ASS_C. Changing the third argument changes who may open the form;
    // changing the fifth only changes where the log row is filed.
    return {
        guarded("Atividades1Click", "TFATI_P", "FATI", CON, "FATI", "Consultar registro", "Acesso negado do formulário FATI_P"),
        guarded("Cidades1Click", "TFCID_P", "FCID", CON, "FCID_P", "Consultando registro", "Acesso negado do formulário FCID"),
        guarded("Feriados1Click", "TFFRD_P", "FFRD", CON, "FFRD", "Consultando registro", "Acesso negado do formulário FFRD"),
        guarded("MotivosdeBaixa1Click", "TFMTB_P", "FMTB", CON, "FMTB", "Consultando registro", "Acesso negado do formulário FMTB_P"),
        guarded("Profisses1Click", "TFPROF_P", "FPROF", CON, "FPROF", "Consultar registro", "Acesso negado do formulário FPROF_P"),
        guarded("Regionais1Click", "TFREG_P", "FREG", CON, "FREG", "Consultar registro", "Acesso negado do formulário FREG_P"),
        guarded("Convnios1Click", "TFCNV_P", "FCNV", CON, "FCNV", "Consultar registro", "Acesso negado do formulário FCNV_P"),
        guarded("Clinicas1Click", "TFCLI_P", "FCLI", CON, "FCLI", "Consultando registro", "Acesso negado do formulário FCLI_P"),
        guarded("Contabilidades1Click", "TFCTB_P", "FCTB", CON, "FCTB", "Consultando registro", "Acesso negado do formulário FCTB_P"),
        guarded("Empresas1Click", "TFEMP_P", "FEMP", CON, "FEMP", "Consultando registro", "Acesso negado do formulário FEMP_P"),
        guarded("Associados1Click", "TFASS_P", "FASS", CON, "FASS", "Consultando registro", "Acesso negado do formulário FASS_P"),
        guarded("CadastroGeral1Click", "TFCADGER_P", "FCADGER", CON, "FCADGER_P", "Consultando registro", "Acesso negado do formulário FCADGER"),
        guarded("PastadeMovimentaoClick", "TFPMV_P", "FPMV", CON, "FPMV", "Consultando registro", "Acesso negado do formulário FPMV"),
        guarded("ipodeCobrana1Click", "TFTIP_COB_P", "FTIP_COB", CON, "FTIP_COB", "Consultando registro", "Acesso negado do formulário FTIP_COB"),
        guarded("GuiadeGRCSClick", "TFBOL_GRCSU_P", "FBOL_GRCSU", CON, "FBOL_GRCSU", "Acessando formulário FBOL_GRCSU ", "Acesso negado do formulário FBOL_GRCSU"),
        guarded("BoletodeCobranca2Click", "TFBOL_EMP_P", "FBOL_EMP", CON, "FBOL_EMP", "Consultando registro", "Acesso negado do formulário FBOL_EMP"),
        guarded("BoletodeCobrancaClick", "TFBOL_ASS_P", "FBOL_ASS", CON, "FBOL_ASS", "Acessando formulário FBOL_ASS", "Acesso negado do formulário FBOL_ASS"),
        guarded("PrCobranca1Click", "TFBOL_PRE_P", "FBOL_PRE", CON, "FBOL_PRE", "Acessando formulário FBOL_PRE", "Acesso negado do formulário FBOL_PRE"),
        guarded("CadastroGeralAgenda1Click", "TFCADGER_AGD_P", "FCADGER_AGD", CON, "FCADGER_AGD", "Acessando formulário FCADGER_AGD_P", "Acesso negado do formulário FCADGER_AGD_P"),
        guarded("Consultas1Click", "TFCONS_P", "FCONS", CON, "FCONS", "Acessando o formulário FCONS_P", "Acesso negado do formulário FCONS_P"),
        guarded("CAT1Click", "TFCAT_P", "FCAT", CON, "FCAT", "Acessando formulário FCAT", "Acesso negado do formulário FCAT"),
        guarded("SIPA1Click", "TFCIPA_P", "FCIPA", CON, "FCIPA", "Acessando formulário FCIPA", "Acesso negado do formulário FCIPA"),
        guarded("GruposContbeis1Click", "TFPLC_P", "FPLC", CON, "FPLC", "Consultando registro", "Acesso negado do formulário FPLC"),
        guarded("ipodeDocumento1Click", "TFTIP_DOC_P", "FTIP_DOC", CON, "FTIP_DOC", "Consultando registro", "Acesso negado do formulário FTIP_DO"),
        guarded("Portadores1Click", "TFPOR_P", "FPOR", CON, "FPOR", "Consultando registro", "Acesso negado do formulário FPOR"),
        guarded("ComposiodeCaixa1Click", "TFCCX_P", "FCCX", CON, "FCCX", "Acessando formulário FCCX", "Acesso negado do formulário FCCX"),
        guarded("Contratos1Click", "TFCONFIX_P", "FCONFIX", CON, "FCONFIX_P", "Consultando registro", "Acesso negado do formulário FCONFIX"),
        guarded("ContasPagar1Click", "TFLAN_D", "FLAN", IMP, "FLAN_D", "Acessando formulário FLAN_D", "Acesso negado do formulário FLAN_D"),
        guarded("ContasReceber1Click", "TFLAN_C", "FLAN", IMP, "FLAN_C", "Acessando formulário FLAN_C", "Acesso negado do formulário FLAN_C"),
        guarded("Lanamentos1Click", "TFLAN_P", "FLAN", CON, "FLAN_P", "Consultando registro", "Acesso negado do formulário FLAN"),
        guarded("Cheques1Click", "TFCHQ_P", "FCHQ", CON, "FCHQ_P", "Acessando formulário FCHQ", "Acesso negado do formulário FCHQ"),
        guarded("BloquearLanamentos1Click", "TFPOR_PER_P", "FPOR_PER", CON, "FPOR_PER", "Acessando o formulário FPOR_PER", "Acesso negado do formulário FPOR_PER", false),
        guarded("Associados2Click", "TFASS_C", "FASS", IMP, "FASS", "Acessando o formulário FASS", "Acesso negado do formulário FASS"),
        guarded("AssociadosCarteirinha1Click", "TFASS_C1", "FASS", IMP, "FASS", "Acessando formulário FASS", "Acesso negado do formulário FASS"),
        guarded("AssociadosDependentes1Click", "TFASS_DEP_C", "FASS", IMP, "FASS", "Acessando formulário FASS", "Acesso negado do formulário FASS"),
        guarded("AssociadosFechamentos1Click", "TFASS_C2", "FASS", IMP, "FASS", "Acessando formulário FASS", "Acesso negado do formulário FASS"),
        guarded("AssociadosRegionalEmpresas1Click", "TFASSREG_E_C", "FASS", IMP, "FASS", "Acessando formulário FASS", "Acesso negado do formulário FASS"),
        guarded("AssociadosRegional1Click", "TFASSREG_C", "FASS", IMP, "FASS", "Acessando formulário FASS", "Acesso negado do formulário FASS"),
        guarded("Clinicas2Click", "TFCLI_C", "FCLI", IMP, "FCLI", "Acessando o formulário FCLI", "Acesso negado do formulário FCLI"),
        guarded("Contabididades1Click", "TFCTB_C", "FCTB", IMP, "FCTB", "Acessando o formulário FCTB", "Acesso negado do formulário FCTB"),
        guarded("Empresas2Click", "TFEMP_C", "FEMP", IMP, "FEMP", "Acessando o formulário FEMP", "Acesso negado do formulário FEMP"),
        guarded("ListagemdeAssociadosEmpresa1Click", "TFEMPASS_C", "FEMP", IMP, "FEMPASS_C", "Acessando formulário FEMPASS_C", "Acesso negado do formulário FEMPASS_C"),
        guarded("RelPastadeMovimentaoClick", "TFPMV_C", "FPMV", IMP, "FPMV", "Acessando formulário FPMV", "Acesso negado do formulário FPMV"),
        guarded("Associados3Click", "TFBOL_ASS_C", "FBOL_ASS", IMP, "FBOL_ASS_C", "Acessando formulário FBOL_ASS_C", "Acesso negado do formulário FBOL_ASS_C"),
        guarded("Empresas3Click", "TFBOL_EMP_C", "FBOL_EMP", IMP, "FBOL_EMP_C", "Acessando o formulário FBOL_EMP_C", "Acesso negado do formulário FBOL_EMP_C"),
        guarded("GRCSUEmpresas1Click", "TFBOL_GRCSU_C", "FBOL_GRCSU", IMP, "FBOL_GRCSU_C", "Acessando o formulário FBOL_GRCSU_C", "Acesso negado do formulário FBOL_GRCSU_C"),
        guarded("Cobranas2Click", "TFBOL_C", "FBOL_ASS", IMP, "FBOL_ASS_C", "Acessando formulário FBOL_C", "Acesso negado do formulário FBOL_C"),
        guarded("CAT2Click", "TFCAT_C", "FCAT", IMP, "FCAT_C", "Acessando formulário FCAT_C", "Acesso negado do formulário FCAT_C"),
        guarded("CIPA1Click", "TFCIPA_C", "FCIPA", IMP, "FCIPA_C", "Acessando formulário FCIPA_C", "Acesso negado do formulário FCIPA_C"),
        guarded("Consultas2Click", "TFCONS_C", "FCONS", IMP, "FCONS_C", "Acessando formulário FCONS_C", "Acesso negado do formulário FCONS_C"),
        guarded("BoletimBancrio1Click", "TFFIN_C5", "FFIN_C5", IMP, "FFIN_C5", "Acessando do formulário FFIN_C5", "Acesso negado do formulário FFIN_C5", false),
        guarded("ContasaPagar2Click", "TFFIN_C1", "FFIN_C1", IMP, "FFIN_C1", "Acessando o formulário FFIN_C1", "Acesso negado do formulário FFIN_C1", false),
        guarded("ContasaReceber2Click", "TFFIN_C3", "FFIN_C3", IMP, "FFIN_C3", "Acessando o formulário FFIN_C3", "Acesso negado do formulário FFIN_C3", false),
        guarded("FluxodeCaixa1Click", "TFFIN_C7", "FFIN_C7", IMP, "FFIN_C7", "Acessando o formulário FFIN_C7", "Acesso negado do formulário FFIN_C7", false),
        guarded("Pagamentos1Click", "TFFIN_C2", "FFIN_C2", IMP, "FFIN_C2", "Acessando o formulário FFIN_C2", "Acesso negado do formulário FFIN_C2", false),
        guarded("Recebimentos1Click", "TFFIN_C4", "FFIN_C4", IMP, "FFIN_C4", "Acessando do formulário FFIN_C4", "Acesso negado do formulário FFIN_C4", false),
        logged("FechamentoDia1Click", "TFFECHDIA_C", "FFECHDIA_C", "Acessando formulário FFECHDIA_C", true),
        logged("FechamentoPlanodeContas1Click", "TFFECHPLC_C", "FFECHPLC_C", "Acessando formulário FFECHPLC_C", true),
        guarded("Crdito1Click", "TFGRA_CRE_C", "FGRA_CRE", IMP, "FGRA_CRE", "Acessando formulário FGRA_CRE", "Acesso negado do formulário FGRA_CRE"),
        guarded("Dbito1Click", "TFGRA_DEB_C", "FGRA_DEB", IMP, "FGRA_DEB_C", "Acessando formulário FGRA_DEB_C", "Acesso negado do formulário FGRA_DEB_C"),
        logged("AlterarSenha1Click", "TFSEN", "FSEN", "Acessando formulário FSEN", true),
        guarded("ImportarBD1Click", "TFAUTASS", "FAUTASS", IMP, "FAUTASS", "Acessando formulário FAUTASS", "Acesso negado do formulário FAUTASS"),
        open("LocalizarCEP1Click", "TFCEP"),
        guarded("ControledeAcesso1Click", "TFRCA", "FRCA", IMP, "FRCA", "Acessando formulário FRCA", "Acesso negado do formulário FRCA"),
        open("AgendadeCompromissos1Click", "TFAGD_P"),
        open("AgendadeTelefones1Click", "TFTEL_P"),
        guarded("Agenda1Click", "TFJUR_P", "FJUR", IMP, "FJUR", "Acessando formulário FJUR", "Acesso negado do formulário FJUR"),
        guarded("ExportarRegistrosparaClube1Click", "TFEXPORT_CLU", "FASS", IMP, "FASS", "Acessando formulário FASS", "Acesso negado do formulário FEXPORT_CLU"),
        guarded("ParmetrosdoSistema1Click", "TFPAR", "FPAR", CON, "FPAR", "Acessando do formulário FPAR", "Acesso negado do formulário FPAR"),
        guarded("TipodeUsurios1Click", "TFUSR_GRU_P", "FUSR_GRU", CON, "FUSR_GRU", "Acessando formulário FUSR_GRU", "Acesso negado do formulário FUSR_GRU"),
        guarded("Usurios1Click", "TFUSR_P", "FUSR", CON, "FUSR", "Acessando formulário FUSR", "Acesso negado do formulário FUSR"),
        logged("SobreoSistema1Click", "TFSobre", "FSOBRE", "Acessando formulário FSOBRE", false),
    };
}

// The handlers in RunMenuCommand all report through this one function, so the way a failed command
// is shown can be changed in one place.
void showFailure(const QString &text)
{
    ShowError(text);
}
}

// The list is built at the first call and lives until the program ends. It is handed out as const,
// so callers can keep a reference or a pointer to an element without it being moved or altered.
const QList<MenuCommand> &MenuCommands()
{
    static const QList<MenuCommand> commands = buildCommands();
    return commands;
}

// Compares the whole handler, case included. The pointer refers into the static list: the caller
// must not delete it and may keep it.
const MenuCommand *FindMenuCommand(const QString &handler)
{
    // The loop variable must stay a reference. With a copy, the address returned below would point
    // to an object that is gone once the loop ends.
    for (const MenuCommand &c : MenuCommands()) {
        if (c.handler == handler)
            return &c;
    }
    // Null is a normal answer that callers must handle. It comes back for an empty handler and for
    // Backups1Click, SB_USR_TROClick, Ajuda1Click and SB_SAIClick, which the menu uses but the
    // command table does not list.
    return nullptr;
}

// Asks the form registry alone and ignores the user's rights, so an available command can still
// end as Refused when it is run.
bool IsMenuCommandAvailable(const MenuCommand &command)
{
    return IsFormRegistered(command.formClass);
}

// Runs the command to its end: the call returns after the form was closed, or earlier when the
// command is unavailable, refused or failed. The outcome tells these four cases apart. The owner
// is only passed on to the form's factory.
CommandOutcome RunMenuCommand(const MenuCommand &command, QWidget *owner)
{
    // Looked up before anything else, so a command whose form is not registered neither checks a
    // right nor leaves a row in the access log, and shows no message here.
    const FormFactory factory = FindForm(command.formClass);
    if (!factory)
        return CommandOutcome::Unavailable;
    ApplicationState &state = AppState();
    try {
        // Taken once, so the permission check and the log row are sure to name the same user.
        const QString user = state.CurrentUserId;
        // The tests run from left to right, and the permission is looked up only when the command
        // names a right and the user is not the built-in one. For Atividades1Click an ordinary
        // user needs CON on FATI; LocalizarCEP1Click has no right and passes at the first test.
        if (!command.right.isEmpty() && user != kBuiltInUser
            && !HasFormPermission(user, command.formKey, command.right)) {
            // A refusal is logged with the same operation as an opening, so the text alone tells
            // the two rows apart. It is written before the warning appears; if the write throws,
            // the command ends as Failed and the warning is not shown.
            WriteAccessLog(user, command.logKey, QString(), LogOperation::Open, command.refusalText);
            ShowWarning(kUnauthorisedMessage);
            return CommandOutcome::Refused;
        }
        // Written before the form exists, so the row records the attempt and remains even when
        // creating the form fails afterwards. If the write itself throws, the form is not opened.
        if (!command.logKey.isEmpty())
            WriteAccessLog(user, command.logKey, QString(), LogOperation::Open, command.openingText);

        // Declared outside the inner block so that the form outlives the wait window. The pointer
        // owns what the factory returns and deletes the dialog on every way out, exceptions
        // included.
        std::unique_ptr<QDialog> form;
        {
            // Released before the modal loop starts, and also when creating
            // the form fails, so a failed command never leaves it on screen.
            std::unique_ptr<TFAGUARDE> wait;
            if (command.waitWindow) {
                wait = std::make_unique<TFAGUARDE>();
                wait->show();
                // Creating the form keeps the event loop from running, so the pending events are
                // handled now; otherwise the wait window could stay unpainted until it is taken
                // down again.
                QApplication::processEvents();
            }
            // Must stay inside the block: the wait window is meant to cover the creation of the
            // form, which is the part that takes time before the dialog appears.
            form.reset(factory(owner));
        }
        // A factory that returns null gives Failed without a message from this function, unlike
        // the exceptions below, which are shown. The opening row is already in the log by then.
        if (!form)
            return CommandOutcome::Failed;
        // Blocks until the user closes the dialog. Its result is dropped, so Opened means that the
        // form ran, not that anything in it was confirmed.
        form->exec();
        form.reset();
    } catch (const DbError &e) {
        showFailure(e.message());
        return CommandOutcome::Failed;
    } catch (const ConversionError &e) {
        showFailure(e.message());
        return CommandOutcome::Failed;
    } catch (const RecordImageError &e) {
        showFailure(e.message());
        return CommandOutcome::Failed;
    } catch (const std::exception &e) {
        // This handler has to remain the last one: placed earlier, it would also take those of the
        // other types that derive from std::exception and show what() instead of their own
        // message. The bytes of what() are decoded in the local 8-bit encoding. Something thrown
        // that is not a std::exception passes on to the caller.
        showFailure(QString::fromLocal8Bit(e.what()));
        return CommandOutcome::Failed;
    }
    // Reached only after a form ran and was closed. The refused and failed ways return earlier and
    // leave Tela as it is, and so do the commands made by open(), which clear the flag.
    if (command.restoresTela)
        state.Tela = QStringLiteral("FPRI");
    return CommandOutcome::Opened;
}

namespace {
// An empty submenu places the item directly in its menu. toolButton names the button in
// MainToolBar that carries the same handler and is empty when there is none; a handler changed
// here must be changed there too.
MenuEntry item(const char *menu, const char *submenu, const char *caption, const char *shortcut, const char *hint,
               const char *toolButton, const char *handler, bool enabled = true)
{
    MenuEntry e;
    e.kind = MenuEntry::Item;
    e.menu = QString::fromUtf8(menu);
    e.submenu = QString::fromUtf8(submenu);
    e.caption = QString::fromUtf8(caption);
    e.shortcut = QString::fromUtf8(shortcut);
    e.hint = QString::fromUtf8(hint);
    e.toolButton = QString::fromUtf8(toolButton);
    e.handler = QString::fromUtf8(handler);
    e.enabled = enabled;
    return e;
}

// The entry has no submenu of its own set. Its caption serves as the name, and the items that
// belong in it repeat that caption exactly, ampersand included: "&Cadastro" under "&Relatórios" is
// matched by its eleven items.
MenuEntry submenu(const char *menu, const char *caption, const char *hint)
{
    MenuEntry e;
    e.kind = MenuEntry::Submenu;
    e.menu = QString::fromUtf8(menu);
    e.caption = QString::fromUtf8(caption);
    e.hint = QString::fromUtf8(hint);
    return e;
}

// Carries no caption or handler, and nothing that says where it goes except its menu and submenu.
// Its place follows from its neighbours in the list.
MenuEntry separator(const char *menu, const char *inSubmenu = "")
{
    MenuEntry e;
    e.kind = MenuEntry::Separator;
    e.menu = QString::fromUtf8(menu);
    e.submenu = QString::fromUtf8(inSubmenu);
    return e;
}

// The order of the list is part of the data: entries hold no position, so moving a line moves the
// entry, and a separator must stay between the items it parts.
QList<MenuEntry> buildTree()
{
    // These texts are keys as well as captions. Each of the seven menu names must equal the first
    // text of a TopMenu in MainMenuBar, including the place of the ampersand. REF is the
    // exception, a submenu caption inside CAD.
    const char *CAD = "&Cadastros";
    const char *REF = "Referencias";
    const char *COB = "Cobranças";
    // The same text also names a submenu of "&Relatórios", as does "&Financeiro". Menu and submenu
    // must therefore be read together: CAT1Click sits in "&Serviços" with no submenu, CAT2Click in
    // "&Relatórios" under "&Serviços".
    const char *SRV = "&Serviços";
    const char *FIN = "&Financeiro";
    const char *REL = "&Relatórios";
    const char *UTL = "&Utilitários";
    const char *SIS = "S&istema";
    // A shortcut may appear once in the whole tree, since Qt treats one shared by two active
    // actions as ambiguous and triggers neither. Backups1Click is the one item that starts
    // disabled. An item whose handler has no command needs its action supplied by whoever reads
    // the tree.
    return {
        submenu(CAD, REF, ""),
        item(CAD, REF, "Ati&vidades", "", "Manutenção de Atividades", "", "Atividades1Click"),
        item(CAD, REF, "C&idades", "", "Manutenção de Cidades", "", "Cidades1Click"),
        item(CAD, REF, "F&eriados", "", "Manutenção de Feriados", "", "Feriados1Click"),
        item(CAD, REF, "&Motivos de Baixa", "", "", "", "MotivosdeBaixa1Click"),
        item(CAD, REF, "&Profissões", "", "", "", "Profisses1Click"),
        item(CAD, REF, "&Regionais", "", "", "", "Regionais1Click"),
        item(CAD, REF, "&Convênios", "", "Manutenção de Convênios", "", "Convnios1Click"),
        separator(CAD),
        item(CAD, "", "Clinicas", "", "", "", "Clinicas1Click"),
        item(CAD, "", "Contabilidades", "", "", "", "Contabilidades1Click"),
        separator(CAD),
        item(CAD, "", "Empresas", "", "", "", "Empresas1Click"),
        item(CAD, "", "Associados", "", "", "", "Associados1Click"),
        item(CAD, "", "Cadastro &Geral", "Ctrl+G", "Manutenção de Cadastro Geral", "", "CadastroGeral1Click"),
        separator(CAD),
        item(CAD, "", "&Pastas de Movimentação", "", "Manutenção de Pastas de Movimentação", "", "PastadeMovimentaoClick"),

        item(COB, "", "Tipo de &Cobrança", "", "Manutenção de Tipos de Cobrança", "", "ipodeCobrana1Click"),
        separator(COB),
        item(COB, "", "Cobrança de &GRCSU - Empresas", "", "Manutenção de Cobrança de GRCSU - Empresas", "", "GuiadeGRCSClick"),
        item(COB, "", "Cobrança Bancária - &Empresas", "", "Manutenção de Cobrança Bancária - Empresas", "", "BoletodeCobranca2Click"),
        item(COB, "", "Cobrança Bancária - &Associados", "", "Manutenção de Cobrança Bancária - Associados", "", "BoletodeCobrancaClick"),
        item(COB, "", "Pré-Cobranca Associados", "", "", "", "PrCobranca1Click"),

        item(SRV, "", "Cadastro Geral - &Agenda", "Ctrl+A", "", "", "CadastroGeralAgenda1Click"),
        item(SRV, "", "C&onsultas", "", "Manutenção de Consultas", "", "Consultas1Click"),
        item(SRV, "", "&CAT", "", "Manutenção de CAT", "", "CAT1Click"),
        item(SRV, "", "CI&PA", "", "Manutenção de CIPA", "", "SIPA1Click"),

        item(FIN, "", "&Plano de Contas", "", "Manutenção Plano de Contas", "", "GruposContbeis1Click"),
        item(FIN, "", "&Tipo de Documento", "", "Manutenção de Tipos de Documentos", "", "ipodeDocumento1Click"),
        item(FIN, "", "P&ortadores", "", "Manutenção de Portadores", "", "Portadores1Click"),
        item(FIN, "", "&Composição de Caixa", "", "Manutenção de Composição de Caixa", "", "ComposiodeCaixa1Click"),
        separator(FIN),
        item(FIN, "", "Co&ntratos e Custos Fixos", "", "Manutenção de Contratos e Custos Fixos", "", "Contratos1Click"),
        separator(FIN),
        item(FIN, "", "Lançamento de Débito", "", "", "", "ContasPagar1Click"),
        item(FIN, "", "Lançamento de Crédito", "", "", "", "ContasReceber1Click"),
        item(FIN, "", "&Lançamentos", "Ctrl+L", "Manutenção de Lançamentos", "", "Lanamentos1Click"),
        item(FIN, "", "C&heques", "", "Manutenção de Cheques", "", "Cheques1Click"),
        separator(FIN),
        item(FIN, "", "&Bloquear Lançamentos", "", "Bloquear Lançamentos", "", "BloquearLanamentos1Click"),

        submenu(REL, "&Cadastro", "Cadastro"),
        item(REL, "&Cadastro", "&Associados", "", "Relatório Associados", "", "Associados2Click"),
        item(REL, "&Cadastro", "Associados - &Carteirinha", "", "Relatório Associados - Carteirinha", "", "AssociadosCarteirinha1Click"),
        item(REL, "&Cadastro", "Associados - Dependentes", "", "Relatório Associados - Dependentes", "", "AssociadosDependentes1Click"),
        item(REL, "&Cadastro", "Associados - &Fechamentos", "", "Relatório Associados - Fechamentos", "", "AssociadosFechamentos1Click"),
        item(REL, "&Cadastro", "Associados - Regional Empresas", "", "Relatório Associados - Regional Empresas", "", "AssociadosRegionalEmpresas1Click"),
        item(REL, "&Cadastro", "Associados - Regional", "", "Relatório Associados - Regional", "", "AssociadosRegional1Click"),
        item(REL, "&Cadastro", "Cli&nicas", "", "Relatório Clinicas", "", "Clinicas2Click"),
        item(REL, "&Cadastro", "C&ontabilidades", "", "Relatório Contabilidades", "", "Contabididades1Click"),
        item(REL, "&Cadastro", "&Empresas", "", "Relatório Empresas", "", "Empresas2Click"),
        item(REL, "&Cadastro", "E&mpresas / Associados", "", "Relatório Empresas / Associados", "", "ListagemdeAssociadosEmpresa1Click"),
        item(REL, "&Cadastro", "Pasta de Movimentação", "", "Relatório Pasta de Movimentação", "", "RelPastadeMovimentaoClick"),
        submenu(REL, "C&obranças", ""),
        item(REL, "C&obranças", "&Associados", "", "Relatório Cobrança Associados", "", "Associados3Click"),
        item(REL, "C&obranças", "&Empresas", "", "Relatório Cobrança Empresas", "", "Empresas3Click"),
        item(REL, "C&obranças", "&GRCSU Empresas", "", "Relatório Cobrança GRCSU Empresas", "", "GRCSUEmpresas1Click"),
        separator(REL, "C&obranças"),
        item(REL, "C&obranças", "&Cobranças", "", "Relatório Cobranças", "", "Cobranas2Click"),
        submenu(REL, "&Serviços", "Serviços"),
        item(REL, "&Serviços", "&CAT", "", "Configurar Relatório de CAT", "", "CAT2Click"),
        item(REL, "&Serviços", "CI&PA", "", "Configurar Relatório de CIPA", "", "CIPA1Click"),
        item(REL, "&Serviços", "C&onsultas", "", "Configurar Relatório de Consultas", "", "Consultas2Click"),
        submenu(REL, "&Financeiro", "Financeiro"),
        item(REL, "&Financeiro", "&Boletim Bancário", "", "Configurar Relatório de  Boletim Bancário", "", "BoletimBancrio1Click"),
        item(REL, "&Financeiro", "&Contas a Pagar", "", "Configurar Relatório de Contas a Pagar", "", "ContasaPagar2Click"),
        item(REL, "&Financeiro", "&Faturas a Receber", "", "Configurar Relatório de Contas a Receber", "", "ContasaReceber2Click"),
        item(REL, "&Financeiro", "F&luxo de Caixa", "", "Configurar Relatório de Fluxo de Caixa", "", "FluxodeCaixa1Click"),
        item(REL, "&Financeiro", "&Pagamentos", "", "Configurar Relatório de Pagamentos", "", "Pagamentos1Click"),
        item(REL, "&Financeiro", "&Recebimentos", "", "Configurar Relatório de Recebimentos", "", "Recebimentos1Click"),
        separator(REL, "&Financeiro"),
        item(REL, "&Financeiro", "Fechamento &Dia", "", "Configurar Relatório de Fechamento Dia", "", "FechamentoDia1Click"),
        item(REL, "&Financeiro", "F&echamento Plano de Contas", "", "Configurar Relatório de Fechamento Plano de Contas", "", "FechamentoPlanodeContas1Click"),
        submenu(REL, "Gráficos", ""),
        item(REL, "Gráficos", "Crédito", "", "Gráfico Crédito", "", "Crdito1Click"),
        item(REL, "Gráficos", "Débito", "", "Gráfico Débito", "", "Dbito1Click"),

        item(UTL, "", "Alterar &Senha", "", "Altera a Senha do Usuáiro Atual", "SB_SEN", "AlterarSenha1Click"),
        item(UTL, "", "&Backup's", "", "Manutenção de Backup's", "SB_BACKUP", "Backups1Click", false),
        item(UTL, "", "Importar Banco de Dados", "", "", "", "ImportarBD1Click"),
        item(UTL, "", "&Localizar CEP", "F2", "Localizar CEP", "SB_CEP", "LocalizarCEP1Click"),
        item(UTL, "", "T&roca de Usuário", "Ctrl+R", "Troca de Usuário", "SB_USR_TRO", "SB_USR_TROClick"),
        item(UTL, "", "Rel. de Controle de Acesso", "", "", "", "ControledeAcesso1Click"),
        separator(UTL),
        item(UTL, "", "Agenda de &Compromissos", "F3", "Manutenção de Agenda de Compromissos", "SB_AGD", "AgendadeCompromissos1Click"),
        item(UTL, "", "A&genda de Telefones", "F4", "Manutenção de Agenda de Telefones", "SB_TEL", "AgendadeTelefones1Click"),
        item(UTL, "", "Agenda Jurídico", "", "", "", "Agenda1Click"),
        separator(UTL),
        item(UTL, "", "Exportar Registros para Clube", "", "", "", "ExportarRegistrosparaClube1Click"),

        item(SIS, "", "&Parâmetros do Sistema", "", "", "SB_CFG", "ParmetrosdoSistema1Click"),
        item(SIS, "", "&Grupo de Usuários", "", "Manutenção de Grupo de Usuários", "SB_USR_TIP", "TipodeUsurios1Click"),
        item(SIS, "", "&Usuários", "Ctrl+U", "Manutenção de Usuários", "SB_USR", "Usurios1Click"),
        separator(SIS),
        item(SIS, "", "&Ajuda", "F1", "Ajuda Sistema", "", "Ajuda1Click"),
        item(SIS, "", "S&obre o Sistema", "", "Sobre o Sistema", "SB_SOBRE", "SobreoSistema1Click"),
        separator(SIS),
        item(SIS, "", "&Sair", "Alt+F4", "Finalizar Sistema", "SB_SAI", "SB_SAIClick"),
    };
}

// Filled by position in the order name, hint, handler. All three are texts, so a swapped pair
// would still compile.
ToolButtonEntry button(const char *name, const char *hint, const char *handler)
{
    return {QString::fromUtf8(name), QString::fromUtf8(hint), QString::fromUtf8(handler)};
}
}

// The first text of each entry is the key under which MainMenuTree files its items, so renaming a
// menu means changing both places. The second text is empty for "Cobranças" and "S&istema", and
// readers must allow for that.
const QList<TopMenu> &MainMenuBar()
{
    static const QList<TopMenu> menus = {
        {QStringLiteral("&Cadastros"), QStringLiteral("Cadastros")},
        {QStringLiteral("Cobranças"), QString()},
        {QStringLiteral("&Serviços"), QStringLiteral("Serviços")},
        {QStringLiteral("&Financeiro"), QStringLiteral("Financeiro")},
        {QStringLiteral("&Relatórios"), QStringLiteral("Relatórios")},
        {QStringLiteral("&Utilitários"), QStringLiteral("Utilitários")},
        {QStringLiteral("S&istema"), QString()},
    };
    return menus;
}

// Built at the first call from buildTree and kept, so later calls cost nothing and return the same
// list. It describes the menu as a whole; the rights of the current user are not applied to it.
const QList<MenuEntry> &MainMenuTree()
{
    static const QList<MenuEntry> tree = buildTree();
    return tree;
}

const QList<ToolButtonEntry> &MainToolBar()
{
    // The names tie the buttons to the toolButton texts of the menu tree, where the eleven buttons
    // with a handler each have an item with the same one. The hints are separate texts and may
    // differ: SB_TEL reads "Agenda de Contatos" here. A button has no enabled flag, so the
    // disabled state of Backups1Click is found in the tree alone.
    static const QList<ToolButtonEntry> buttons = {
        // Six buttons kept for their place on the bar; they run nothing.
        button("SB_CLI", "Manutenção de Clientes", ""),
        button("SB_FRN", "Manutenção de Fornecedores", ""),
        button("SB_FUN", "Manutenção de Funcionários", ""),
        button("SB_SRV_FC", "Manutenção de Serviços Prestados", ""),
        button("SB_PON", "Manutenção de Ponto", ""),
        button("SB_NF", "Manutenção de Nota Fiscal", ""),
        button("SB_CFG", "Manutenção de Configurações Gerais", "ParmetrosdoSistema1Click"),
        button("SB_BACKUP", "Manutenção de Backup's", "Backups1Click"),
        button("SB_USR_TIP", "Manutenção de Tipos de Usuários", "TipodeUsurios1Click"),
        button("SB_USR", "Manutenção de Usuários", "Usurios1Click"),
        button("SB_USR_TRO", "Troca de Usuários", "SB_USR_TROClick"),
        button("SB_SEN", "Alterar Senha", "AlterarSenha1Click"),
        button("SB_CEP", "Localizar CEP", "LocalizarCEP1Click"),
        button("SB_AGD", "Agenda de Compromissos", "AgendadeCompromissos1Click"),
        button("SB_TEL", "Agenda de Contatos", "AgendadeTelefones1Click"),
        button("SB_SOBRE", "Sobre o Sistema", "SobreoSistema1Click"),
        button("SB_SAI", "Finalizar Sistema", "SB_SAIClick"),
    };
    return buttons;
}
