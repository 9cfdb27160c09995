// The main window's menu tree and tool bar, and the command pattern every
// entry runs: right check, access-log rows, wait window, modal form, `Tela`.
#include "app/data_module.h"
#include "app/exit_dialog.h"
#include "app/login_form.h"
#include "app/form_registry.h"
#include "app/main_window.h"
#include "app/menu_commands.h"
#include "common/app_state.h"
#include "common/clock.h"
#include "common/sql.h"
#include "common/widgets/wait_form.h"
#include "support/gui_helpers.h"
#include "support/scripted_messages.h"
#include "support/test_database.h"

#include <QAction>
#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QStatusTipEvent>
#include <QToolButton>
#include <QPushButton>
#include <QtTest>

namespace {
// What a probe form saw while it was created and shown.
struct ProbeLog {
    // Counted in the constructor and destructor. The tests compare exact numbers, so a form that
    // is opened twice, or not yet deleted when its command returns, shows up here.
    int created = 0;
    int destroyed = 0;
    // Sampled in the form's constructor and compared with the `wait` column of the command's row.
    bool waitWindowAtCreation = false;
    // Sampled from inside the form's modal loop. It has to stay false even for commands that use a
    // wait window, since that window must be gone before the user can work in the form.
    bool waitWindowWhileShown = false;
    bool modal = false;
    // Kept only to compare addresses with the main window; it is not dereferenced.
    QWidget *parent = nullptr;
};
// One shared record, because the command creates and deletes the form itself and a test never
// holds a pointer to it. init() resets it, so counts start at 0 for each test and each data row.
ProbeLog probe;

// Finds the wait window by its class among the top-level widgets, so the tests need no access to
// whoever owns it.
bool waitWindowUp()
{
    // The list also holds hidden top-level widgets, so visibility is checked too: a wait window
    // that exists but is hidden counts as not up.
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (qobject_cast<TFAGUARDE *>(w) && w->isVisible())
            return true;
    }
    return false;
}

// A task form of the tests' own: shows, writes its name into `Tela` as task
// forms do, and closes itself once its modal loop runs.
class ProbeForm : public QDialog {
public:
    // Records everything that can be known before the form is shown. `name` becomes the object
    // name, which showEvent() later writes into `Tela`.
    ProbeForm(QWidget *parent, const QString &name)
        : QDialog(parent)
    {
        setObjectName(name);
        ++probe.created;
        // Must be read here and not later: a command with a wait window has it up while the form
        // is being built and takes it down before the form is used.
        probe.waitWindowAtCreation = waitWindowUp();
        probe.parent = parent;
    }
    ~ProbeForm() override { ++probe.destroyed; }

protected:
    // Runs when the command shows the form. It overwrites `Tela`, notes whether the form is modal,
    // and queues the form's own closing.
    void showEvent(QShowEvent *event) override
    {
        QDialog::showEvent(event);
        // Overwriting the key is what makes the command's clean-up visible: a command with a log
        // key has to put `FPRI` back afterwards, one without leaves this value standing.
        AppState().Tela = objectName();
        probe.modal = isModal();
        // A zero timer fires only once an event loop is running, here the form's modal loop.
        // Calling accept() directly would come before that loop has started and so could not end
        // it. With `this` as context the call is dropped if the form is deleted first.
        QTimer::singleShot(0, this, [this] {
            probe.waitWindowWhileShown = waitWindowUp();
            accept();
        });
    }
};

// Puts a ProbeForm in the registry under the given class name. It does not undo this, so the
// caller also adds the name to m_probes for cleanup() to remove.
void registerProbe(const QString &formClass)
{
    // Drops the leading `T` of the class name: "TFCID_P" gives the form name "FCID_P". The lambda
    // copies the name, as the factory runs long after this function has returned.
    const QString name = formClass.mid(1);
    RegisterForm(formClass, [name](QWidget *parent) { return new ProbeForm(parent, name); });
}

// Returns the access log as text, one string per row with the columns joined by bars. ID_REG is
// empty in the rows expected here, hence the double bar in "001|FCID_P||4|Consultando registro".
QStringList logRows()
{
    return TestDatabase::Rows(QStringLiteral("Select ID_USR, ID_SEG_FRM, ID_REG, ID_SEG_FAC, HIS From SEG_HIS"));
}

// The menu tree as the user sees it: one line per entry, submenu or separator.
const char *const kMenuTree[][4] = {
    // path, shortcut, hint, handler
    {"&Cadastros > Referencias", "", "", ""},
    {"&Cadastros > Referencias > Ati&vidades", "", "Manutenção de Atividades", "Atividades1Click"},
    {"&Cadastros > Referencias > C&idades", "", "Manutenção de Cidades", "Cidades1Click"},
    {"&Cadastros > Referencias > F&eriados", "", "Manutenção de Feriados", "Feriados1Click"},
    {"&Cadastros > Referencias > &Motivos de Baixa", "", "", "MotivosdeBaixa1Click"},
    {"&Cadastros > Referencias > &Profissões", "", "", "Profisses1Click"},
    {"&Cadastros > Referencias > &Regionais", "", "", "Regionais1Click"},
    {"&Cadastros > Referencias > &Convênios", "", "Manutenção de Convênios", "Convnios1Click"},
    {"&Cadastros > -", "", "", ""},
    {"&Cadastros > Clinicas", "", "", "Clinicas1Click"},
    {"&Cadastros > Contabilidades", "", "", "Contabilidades1Click"},
    {"&Cadastros > -", "", "", ""},
    {"&Cadastros > Empresas", "", "", "Empresas1Click"},
    {"&Cadastros > Associados", "", "", "Associados1Click"},
    {"&Cadastros > Cadastro &Geral", "Ctrl+G", "Manutenção de Cadastro Geral", "CadastroGeral1Click"},
    {"&Cadastros > -", "", "", ""},
    {"&Cadastros > &Pastas de Movimentação", "", "Manutenção de Pastas de Movimentação", "PastadeMovimentaoClick"},
    {"Cobranças > Tipo de &Cobrança", "", "Manutenção de Tipos de Cobrança", "ipodeCobrana1Click"},
    {"Cobranças > -", "", "", ""},
    {"Cobranças > Cobrança de &GRCSU - Empresas", "", "Manutenção de Cobrança de GRCSU - Empresas", "GuiadeGRCSClick"},
    {"Cobranças > Cobrança Bancária - &Empresas", "", "Manutenção de Cobrança Bancária - Empresas", "BoletodeCobranca2Click"},
    {"Cobranças > Cobrança Bancária - &Associados", "", "Manutenção de Cobrança Bancária - Associados", "BoletodeCobrancaClick"},
    {"Cobranças > Pré-Cobranca Associados", "", "", "PrCobranca1Click"},
    {"&Serviços > Cadastro Geral - &Agenda", "Ctrl+A", "", "CadastroGeralAgenda1Click"},
    {"&Serviços > C&onsultas", "", "Manutenção de Consultas", "Consultas1Click"},
    {"&Serviços > &CAT", "", "Manutenção de CAT", "CAT1Click"},
    {"&Serviços > CI&PA", "", "Manutenção de CIPA", "SIPA1Click"},
    {"&Financeiro > &Plano de Contas", "", "Manutenção Plano de Contas", "GruposContbeis1Click"},
    {"&Financeiro > &Tipo de Documento", "", "Manutenção de Tipos de Documentos", "ipodeDocumento1Click"},
    {"&Financeiro > P&ortadores", "", "Manutenção de Portadores", "Portadores1Click"},
    {"&Financeiro > &Composição de Caixa", "", "Manutenção de Composição de Caixa", "ComposiodeCaixa1Click"},
    {"&Financeiro > -", "", "", ""},
    {"&Financeiro > Co&ntratos e Custos Fixos", "", "Manutenção de Contratos e Custos Fixos", "Contratos1Click"},
    {"&Financeiro > -", "", "", ""},
    {"&Financeiro > Lançamento de Débito", "", "", "ContasPagar1Click"},
    {"&Financeiro > Lançamento de Crédito", "", "", "ContasReceber1Click"},
    {"&Financeiro > &Lançamentos", "Ctrl+L", "Manutenção de Lançamentos", "Lanamentos1Click"},
    {"&Financeiro > C&heques", "", "Manutenção de Cheques", "Cheques1Click"},
    {"&Financeiro > -", "", "", ""},
    {"&Financeiro > &Bloquear Lançamentos", "", "Bloquear Lançamentos", "BloquearLanamentos1Click"},
    {"&Relatórios > &Cadastro", "", "Cadastro", ""},
    {"&Relatórios > &Cadastro > &Associados", "", "Relatório Associados", "Associados2Click"},
    {"&Relatórios > &Cadastro > Associados - &Carteirinha", "", "Relatório Associados - Carteirinha", "AssociadosCarteirinha1Click"},
    {"&Relatórios > &Cadastro > Associados - Dependentes", "", "Relatório Associados - Dependentes", "AssociadosDependentes1Click"},
    {"&Relatórios > &Cadastro > Associados - &Fechamentos", "", "Relatório Associados - Fechamentos", "AssociadosFechamentos1Click"},
    {"&Relatórios > &Cadastro > Associados - Regional Empresas", "", "Relatório Associados - Regional Empresas", "AssociadosRegionalEmpresas1Click"},
    {"&Relatórios > &Cadastro > Associados - Regional", "", "Relatório Associados - Regional", "AssociadosRegional1Click"},
    {"&Relatórios > &Cadastro > Cli&nicas", "", "Relatório Clinicas", "Clinicas2Click"},
    {"&Relatórios > &Cadastro > C&ontabilidades", "", "Relatório Contabilidades", "Contabididades1Click"},
    {"&Relatórios > &Cadastro > &Empresas", "", "Relatório Empresas", "Empresas2Click"},
    {"&Relatórios > &Cadastro > E&mpresas / Associados", "", "Relatório Empresas / Associados", "ListagemdeAssociadosEmpresa1Click"},
    {"&Relatórios > &Cadastro > Pasta de Movimentação", "", "Relatório Pasta de Movimentação", "RelPastadeMovimentaoClick"},
    {"&Relatórios > C&obranças", "", "", ""},
    {"&Relatórios > C&obranças > &Associados", "", "Relatório Cobrança Associados", "Associados3Click"},
    {"&Relatórios > C&obranças > &Empresas", "", "Relatório Cobrança Empresas", "Empresas3Click"},
    {"&Relatórios > C&obranças > &GRCSU Empresas", "", "Relatório Cobrança GRCSU Empresas", "GRCSUEmpresas1Click"},
    {"&Relatórios > C&obranças > -", "", "", ""},
    {"&Relatórios > C&obranças > &Cobranças", "", "Relatório Cobranças", "Cobranas2Click"},
    {"&Relatórios > &Serviços", "", "Serviços", ""},
    {"&Relatórios > &Serviços > &CAT", "", "Configurar Relatório de CAT", "CAT2Click"},
    {"&Relatórios > &Serviços > CI&PA", "", "Configurar Relatório de CIPA", "CIPA1Click"},
    {"&Relatórios > &Serviços > C&onsultas", "", "Configurar Relatório de Consultas", "Consultas2Click"},
    {"&Relatórios > &Financeiro", "", "Financeiro", ""},
    {"&Relatórios > &Financeiro > &Boletim Bancário", "", "Configurar Relatório de  Boletim Bancário", "BoletimBancrio1Click"},
    {"&Relatórios > &Financeiro > &Contas a Pagar", "", "Configurar Relatório de Contas a Pagar", "ContasaPagar2Click"},
    {"&Relatórios > &Financeiro > &Faturas a Receber", "", "Configurar Relatório de Contas a Receber", "ContasaReceber2Click"},
    {"&Relatórios > &Financeiro > F&luxo de Caixa", "", "Configurar Relatório de Fluxo de Caixa", "FluxodeCaixa1Click"},
    {"&Relatórios > &Financeiro > &Pagamentos", "", "Configurar Relatório de Pagamentos", "Pagamentos1Click"},
    {"&Relatórios > &Financeiro > &Recebimentos", "", "Configurar Relatório de Recebimentos", "Recebimentos1Click"},
    {"&Relatórios > &Financeiro > -", "", "", ""},
    {"&Relatórios > &Financeiro > Fechamento &Dia", "", "Configurar Relatório de Fechamento Dia", "FechamentoDia1Click"},
    {"&Relatórios > &Financeiro > F&echamento Plano de Contas", "", "Configurar Relatório de Fechamento Plano de Contas", "FechamentoPlanodeContas1Click"},
    {"&Relatórios > Gráficos", "", "", ""},
    {"&Relatórios > Gráficos > Crédito", "", "Gráfico Crédito", "Crdito1Click"},
    {"&Relatórios > Gráficos > Débito", "", "Gráfico Débito", "Dbito1Click"},
    {"&Utilitários > Alterar &Senha", "", "Altera a Senha do Usuáiro Atual", "AlterarSenha1Click"},
    {"&Utilitários > &Backup's", "", "Manutenção de Backup's", "Backups1Click"},
    {"&Utilitários > Importar Banco de Dados", "", "", "ImportarBD1Click"},
    {"&Utilitários > &Localizar CEP", "F2", "Localizar CEP", "LocalizarCEP1Click"},
    {"&Utilitários > T&roca de Usuário", "Ctrl+R", "Troca de Usuário", "SB_USR_TROClick"},
    {"&Utilitários > Rel. de Controle de Acesso", "", "", "ControledeAcesso1Click"},
    {"&Utilitários > -", "", "", ""},
    {"&Utilitários > Agenda de &Compromissos", "F3", "Manutenção de Agenda de Compromissos", "AgendadeCompromissos1Click"},
    {"&Utilitários > A&genda de Telefones", "F4", "Manutenção de Agenda de Telefones", "AgendadeTelefones1Click"},
    {"&Utilitários > Agenda Jurídico", "", "", "Agenda1Click"},
    {"&Utilitários > -", "", "", ""},
    {"&Utilitários > Exportar Registros para Clube", "", "", "ExportarRegistrosparaClube1Click"},
    {"S&istema > &Parâmetros do Sistema", "", "", "ParmetrosdoSistema1Click"},
    {"S&istema > &Grupo de Usuários", "", "Manutenção de Grupo de Usuários", "TipodeUsurios1Click"},
    {"S&istema > &Usuários", "Ctrl+U", "Manutenção de Usuários", "Usurios1Click"},
    {"S&istema > -", "", "", ""},
    {"S&istema > &Ajuda", "F1", "Ajuda Sistema", "Ajuda1Click"},
    {"S&istema > S&obre o Sistema", "", "Sobre o Sistema", "SobreoSistema1Click"},
    {"S&istema > -", "", "", ""},
    {"S&istema > &Sair", "Alt+F4", "Finalizar Sistema", "SB_SAIClick"},
};

// Every table command: handler, form class, form key and right ("" when the
// command opens without a check), log key ("" without a row), opening and
// refusal texts, wait window.
struct CommandCase {
    // `formKey` and `right` pick the row and column of SEG_USR that decide access, while `logKey`
    // is what goes into SEG_HIS. The two keys may differ: Cidades1Click checks FCID but logs
    // FCID_P. An empty `right` goes with an empty `refusal`, and an empty `logKey` with an empty
    // `opening`.
    const char *handler, *formClass, *formKey, *right, *logKey, *opening, *refusal;
    // True when the wait window has to be visible while the form is being constructed.
    bool wait;
};
// Texts are compared character for character, including accents and the trailing space in the
// opening text of GuiadeGRCSClick. Several commands may share a form key and right, as
// ContasPagar1Click and ContasReceber1Click do with FLAN and IMP; they then differ in form class,
// log key and texts.
const CommandCase kCommands[] = {
    {"Atividades1Click", "TFATI_P", "FATI", "CON", "FATI", "Consultar registro", "Acesso negado do formulário FATI_P", true},
    {"Cidades1Click", "TFCID_P", "FCID", "CON", "FCID_P", "Consultando registro", "Acesso negado do formulário FCID", true},
    {"Feriados1Click", "TFFRD_P", "FFRD", "CON", "FFRD", "Consultando registro", "Acesso negado do formulário FFRD", true},
    {"MotivosdeBaixa1Click", "TFMTB_P", "FMTB", "CON", "FMTB", "Consultando registro", "Acesso negado do formulário FMTB_P", true},
    {"Profisses1Click", "TFPROF_P", "FPROF", "CON", "FPROF", "Consultar registro", "Acesso negado do formulário FPROF_P", true},
    {"Regionais1Click", "TFREG_P", "FREG", "CON", "FREG", "Consultar registro", "Acesso negado do formulário FREG_P", true},
    {"Convnios1Click", "TFCNV_P", "FCNV", "CON", "FCNV", "Consultar registro", "Acesso negado do formulário FCNV_P", true},
    {"Clinicas1Click", "TFCLI_P", "FCLI", "CON", "FCLI", "Consultando registro", "Acesso negado do formulário FCLI_P", true},
    {"Contabilidades1Click", "TFCTB_P", "FCTB", "CON", "FCTB", "Consultando registro", "Acesso negado do formulário FCTB_P", true},
    {"Empresas1Click", "TFEMP_P", "FEMP", "CON", "FEMP", "Consultando registro", "Acesso negado do formulário FEMP_P", true},
    {"Associados1Click", "TFASS_P", "FASS", "CON", "FASS", "Consultando registro", "Acesso negado do formulário FASS_P", true},
    {"CadastroGeral1Click", "TFCADGER_P", "FCADGER", "CON", "FCADGER_P", "Consultando registro", "Acesso negado do formulário FCADGER", true},
    {"PastadeMovimentaoClick", "TFPMV_P", "FPMV", "CON", "FPMV", "Consultando registro", "Acesso negado do formulário FPMV", true},
    {"ipodeCobrana1Click", "TFTIP_COB_P", "FTIP_COB", "CON", "FTIP_COB", "Consultando registro", "Acesso negado do formulário FTIP_COB", true},
    {"GuiadeGRCSClick", "TFBOL_GRCSU_P", "FBOL_GRCSU", "CON", "FBOL_GRCSU", "Acessando formulário FBOL_GRCSU ", "Acesso negado do formulário FBOL_GRCSU", true},
    {"BoletodeCobranca2Click", "TFBOL_EMP_P", "FBOL_EMP", "CON", "FBOL_EMP", "Consultando registro", "Acesso negado do formulário FBOL_EMP", true},
    {"BoletodeCobrancaClick", "TFBOL_ASS_P", "FBOL_ASS", "CON", "FBOL_ASS", "Acessando formulário FBOL_ASS", "Acesso negado do formulário FBOL_ASS", true},
    {"PrCobranca1Click", "TFBOL_PRE_P", "FBOL_PRE", "CON", "FBOL_PRE", "Acessando formulário FBOL_PRE", "Acesso negado do formulário FBOL_PRE", true},
    {"CadastroGeralAgenda1Click", "TFCADGER_AGD_P", "FCADGER_AGD", "CON", "FCADGER_AGD", "Acessando formulário FCADGER_AGD_P", "Acesso negado do formulário FCADGER_AGD_P", true},
    {"Consultas1Click", "TFCONS_P", "FCONS", "CON", "FCONS", "Acessando o formulário FCONS_P", "Acesso negado do formulário FCONS_P", true},
    {"CAT1Click", "TFCAT_P", "FCAT", "CON", "FCAT", "Acessando formulário FCAT", "Acesso negado do formulário FCAT", true},
    {"SIPA1Click", "TFCIPA_P", "FCIPA", "CON", "FCIPA", "Acessando formulário FCIPA", "Acesso negado do formulário FCIPA", true},
    {"GruposContbeis1Click", "TFPLC_P", "FPLC", "CON", "FPLC", "Consultando registro", "Acesso negado do formulário FPLC", true},
    {"ipodeDocumento1Click", "TFTIP_DOC_P", "FTIP_DOC", "CON", "FTIP_DOC", "Consultando registro", "Acesso negado do formulário FTIP_DO", true},
    {"Portadores1Click", "TFPOR_P", "FPOR", "CON", "FPOR", "Consultando registro", "Acesso negado do formulário FPOR", true},
    {"ComposiodeCaixa1Click", "TFCCX_P", "FCCX", "CON", "FCCX", "Acessando formulário FCCX", "Acesso negado do formulário FCCX", true},
    {"Contratos1Click", "TFCONFIX_P", "FCONFIX", "CON", "FCONFIX_P", "Consultando registro", "Acesso negado do formulário FCONFIX", true},
    {"ContasPagar1Click", "TFLAN_D", "FLAN", "IMP", "FLAN_D", "Acessando formulário FLAN_D", "Acesso negado do formulário FLAN_D", true},
    {"ContasReceber1Click", "TFLAN_C", "FLAN", "IMP", "FLAN_C", "Acessando formulário FLAN_C", "Acesso negado do formulário FLAN_C", true},
    {"Lanamentos1Click", "TFLAN_P", "FLAN", "CON", "FLAN_P", "Consultando registro", "Acesso negado do formulário FLAN", true},
    {"Cheques1Click", "TFCHQ_P", "FCHQ", "CON", "FCHQ_P", "Acessando formulário FCHQ", "Acesso negado do formulário FCHQ", true},
    {"BloquearLanamentos1Click", "TFPOR_PER_P", "FPOR_PER", "CON", "FPOR_PER", "Acessando o formulário FPOR_PER", "Acesso negado do formulário FPOR_PER", false},
    {"Associados2Click", "TFASS_C", "FASS", "IMP", "FASS", "Acessando o formulário FASS", "Acesso negado do formulário FASS", true},
    {"AssociadosCarteirinha1Click", "TFASS_C1", "FASS", "IMP", "FASS", "Acessando formulário FASS", "Acesso negado do formulário FASS", true},
    {"AssociadosDependentes1Click", "TFASS_DEP_C", "FASS", "IMP", "FASS", "Acessando formulário FASS", "Acesso negado do formulário FASS", true},
    {"AssociadosFechamentos1Click", "TFASS_C2", "FASS", "IMP", "FASS", "Acessando formulário FASS", "Acesso negado do formulário FASS", true},
    {"AssociadosRegionalEmpresas1Click", "TFASSREG_E_C", "FASS", "IMP", "FASS", "Acessando formulário FASS", "Acesso negado do formulário FASS", true},
    {"AssociadosRegional1Click", "TFASSREG_C", "FASS", "IMP", "FASS", "Acessando formulário FASS", "Acesso negado do formulário FASS", true},
    {"Clinicas2Click", "TFCLI_C", "FCLI", "IMP", "FCLI", "Acessando o formulário FCLI", "Acesso negado do formulário FCLI", true},
    {"Contabididades1Click", "TFCTB_C", "FCTB", "IMP", "FCTB", "Acessando o formulário FCTB", "Acesso negado do formulário FCTB", true},
    {"Empresas2Click", "TFEMP_C", "FEMP", "IMP", "FEMP", "Acessando o formulário FEMP", "Acesso negado do formulário FEMP", true},
    {"ListagemdeAssociadosEmpresa1Click", "TFEMPASS_C", "FEMP", "IMP", "FEMPASS_C", "Acessando formulário FEMPASS_C", "Acesso negado do formulário FEMPASS_C", true},
    {"RelPastadeMovimentaoClick", "TFPMV_C", "FPMV", "IMP", "FPMV", "Acessando formulário FPMV", "Acesso negado do formulário FPMV", true},
    {"Associados3Click", "TFBOL_ASS_C", "FBOL_ASS", "IMP", "FBOL_ASS_C", "Acessando formulário FBOL_ASS_C", "Acesso negado do formulário FBOL_ASS_C", true},
    {"Empresas3Click", "TFBOL_EMP_C", "FBOL_EMP", "IMP", "FBOL_EMP_C", "Acessando o formulário FBOL_EMP_C", "Acesso negado do formulário FBOL_EMP_C", true},
    {"GRCSUEmpresas1Click", "TFBOL_GRCSU_C", "FBOL_GRCSU", "IMP", "FBOL_GRCSU_C", "Acessando o formulário FBOL_GRCSU_C", "Acesso negado do formulário FBOL_GRCSU_C", true},
    {"Cobranas2Click", "TFBOL_C", "FBOL_ASS", "IMP", "FBOL_ASS_C", "Acessando formulário FBOL_C", "Acesso negado do formulário FBOL_C", true},
    {"CAT2Click", "TFCAT_C", "FCAT", "IMP", "FCAT_C", "Acessando formulário FCAT_C", "Acesso negado do formulário FCAT_C", true},
    {"CIPA1Click", "TFCIPA_C", "FCIPA", "IMP", "FCIPA_C", "Acessando formulário FCIPA_C", "Acesso negado do formulário FCIPA_C", true},
    {"Consultas2Click", "TFCONS_C", "FCONS", "IMP", "FCONS_C", "Acessando formulário FCONS_C", "Acesso negado do formulário FCONS_C", true},
    {"BoletimBancrio1Click", "TFFIN_C5", "FFIN_C5", "IMP", "FFIN_C5", "Acessando do formulário FFIN_C5", "Acesso negado do formulário FFIN_C5", false},
    {"ContasaPagar2Click", "TFFIN_C1", "FFIN_C1", "IMP", "FFIN_C1", "Acessando o formulário FFIN_C1", "Acesso negado do formulário FFIN_C1", false},
    {"ContasaReceber2Click", "TFFIN_C3", "FFIN_C3", "IMP", "FFIN_C3", "Acessando o formulário FFIN_C3", "Acesso negado do formulário FFIN_C3", false},
    {"FluxodeCaixa1Click", "TFFIN_C7", "FFIN_C7", "IMP", "FFIN_C7", "Acessando o formulário FFIN_C7", "Acesso negado do formulário FFIN_C7", false},
    {"Pagamentos1Click", "TFFIN_C2", "FFIN_C2", "IMP", "FFIN_C2", "Acessando o formulário FFIN_C2", "Acesso negado do formulário FFIN_C2", false},
    {"Recebimentos1Click", "TFFIN_C4", "FFIN_C4", "IMP", "FFIN_C4", "Acessando do formulário FFIN_C4", "Acesso negado do formulário FFIN_C4", false},
    {"FechamentoDia1Click", "TFFECHDIA_C", "", "", "FFECHDIA_C", "Acessando formulário FFECHDIA_C", "", true},
    {"FechamentoPlanodeContas1Click", "TFFECHPLC_C", "", "", "FFECHPLC_C", "Acessando formulário FFECHPLC_C", "", true},
    {"Crdito1Click", "TFGRA_CRE_C", "FGRA_CRE", "IMP", "FGRA_CRE", "Acessando formulário FGRA_CRE", "Acesso negado do formulário FGRA_CRE", true},
    {"Dbito1Click", "TFGRA_DEB_C", "FGRA_DEB", "IMP", "FGRA_DEB_C", "Acessando formulário FGRA_DEB_C", "Acesso negado do formulário FGRA_DEB_C", true},
    {"AlterarSenha1Click", "TFSEN", "", "", "FSEN", "Acessando formulário FSEN", "", true},
    {"ImportarBD1Click", "TFAUTASS", "FAUTASS", "IMP", "FAUTASS", "Acessando formulário FAUTASS", "Acesso negado do formulário FAUTASS", true},
    {"LocalizarCEP1Click", "TFCEP", "", "", "", "", "", false},
    {"ControledeAcesso1Click", "TFRCA", "FRCA", "IMP", "FRCA", "Acessando formulário FRCA", "Acesso negado do formulário FRCA", true},
    {"AgendadeCompromissos1Click", "TFAGD_P", "", "", "", "", "", false},
    {"AgendadeTelefones1Click", "TFTEL_P", "", "", "", "", "", false},
    {"Agenda1Click", "TFJUR_P", "FJUR", "IMP", "FJUR", "Acessando formulário FJUR", "Acesso negado do formulário FJUR", true},
    {"ExportarRegistrosparaClube1Click", "TFEXPORT_CLU", "FASS", "IMP", "FASS", "Acessando formulário FASS", "Acesso negado do formulário FEXPORT_CLU", true},
    {"ParmetrosdoSistema1Click", "TFPAR", "FPAR", "CON", "FPAR", "Acessando do formulário FPAR", "Acesso negado do formulário FPAR", true},
    {"TipodeUsurios1Click", "TFUSR_GRU_P", "FUSR_GRU", "CON", "FUSR_GRU", "Acessando formulário FUSR_GRU", "Acesso negado do formulário FUSR_GRU", true},
    {"Usurios1Click", "TFUSR_P", "FUSR", "CON", "FUSR", "Acessando formulário FUSR", "Acesso negado do formulário FUSR", true},
    {"SobreoSistema1Click", "TFSobre", "", "", "FSOBRE", "Acessando formulário FSOBRE", "", false},
};

// Depth-first walk that writes one line per entry in display order, each prefixed with the
// captions above it. From "&Cadastros" it emits "&Cadastros > Referencias", then descends and
// emits "&Cadastros > Referencias > Ati&vidades". The format has to match the first column of
// kMenuTree exactly.
void walk(QMenu *menu, const QString &path, QStringList &out)
{
    for (QAction *a : menu->actions()) {
        // Separators are written as a dash, so their number and position are compared along with
        // the real entries.
        if (a->isSeparator()) {
            out << path + QStringLiteral(" > -");
        } else if (a->menu()) {
            // The submenu's own line comes before its children, the same order the table uses.
            out << path + QStringLiteral(" > ") + a->text();
            walk(a->menu(), path + QStringLiteral(" > ") + a->text(), out);
        } else {
            out << path + QStringLiteral(" > ") + a->text();
        }
    }
}
}

// Qt Test runs the private slots in declaration order. initTestCase() prepares the database once;
// init() and cleanup() surround each test function and, for table-driven tests, each row. The
// tests share the database, the form registry and AppState(), so a test that changes one of these
// relies on init(), cleanup() or its own last lines to put it back.
class TestMenuCommands : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void menuTreeIsInItsOrder();
    void acceleratorsAreUniqueWithinAMenu();
    void formKeyPanelShowsTheWholeKey();
    // Qt Test pairs a slot with the one of the same name plus `_data` and runs it once per row.
    // Renaming one without the other breaks the pairing.
    void menuEntry_data();
    void menuEntry();
    void toolBarButtonsInOrder();

    void everyCommandFollowsItsRow_data();
    void everyCommandFollowsItsRow();
    void builtInUserOpensWithoutRightsLookup();
    void unregisteredFormLeavesItsCommandDisabled();
    void aTestsOwnCommandRunsThroughThePattern();
    void formCreationFailureShowsTheServerText();
    void toolButtonAndShortcutRunTheSameCommand();
    void backupsDoNothing();

    void hintsGoToTheStatusPanel();
    void dateTimePanelShowsTheCurrentTime();
    void helpOpensTheHelpFileBesideTheExecutable();
    void exitQuestion();
    void userSwitchRereadsParametersAndLogsInAgain();
    void aboutBoxOpensAndCloses();

private:
    void loginAs(const QString &user);
    // Built anew in init() and destroyed in cleanup(), so enabled states, panel texts and panel
    // widths do not carry over from one test to the next.
    std::unique_ptr<TFPRI> m_window;
    // Form classes a test has registered itself. Add the name next to the registration, or the
    // test form may stay in place of the real one.
    QList<QString> m_probes;
};

void TestMenuCommands::initTestCase()
{
    // A skip in initTestCase() skips the whole class, so a machine without a database server
    // reports skipped tests and not failures.
    if (!TestDatabase::Available())
        QSKIP("no test database server");
    QVERIFY(TestDatabase::CreateAndOpen());
    // The tests open and close windows over and over. With Qt's default, closing the last visible
    // one would ask the application to quit in the middle of the run.
    QApplication::setQuitOnLastWindowClosed(false);
    // Comes before the first main window is built in init(), so the window finds the real forms
    // already registered.
    RegisterAllForms();
}

// Gives each test an empty access log, no rights for anyone, zeroed probe counts, a new main
// window and the user 001 logged in.
void TestMenuCommands::init()
{
    // The tests compare the full content of the log, so a single row left by an earlier test would
    // make them fail.
    TestDatabase::Exec(QStringLiteral("Delete From SEG_HIS"));
    // Without rows here user 001 has no right to anything. Tests that need access insert a row or
    // log in as QJX, who is not checked against this table.
    TestDatabase::Exec(QStringLiteral("Delete From SEG_USR"));
    probe = ProbeLog();
    m_window = std::make_unique<TFPRI>();
    // exitQuestion() and the cancelled user switch both end the program as far as the window is
    // concerned, but the test run has to go on after them.
    m_window->SetQuitsApplication(false);
    loginAs(QStringLiteral("001"));
}

// Qt Test calls this even when a check in the test has failed, so shared state is restored here
// and not at the end of each test.
void TestMenuCommands::cleanup()
{
    // The tests' forms are removed first, and only then are the program's own registered again.
    for (const QString &formClass : m_probes)
        UnregisterForm(formClass);
    m_probes.clear();
    // Also brings back forms a test has only unregistered without listing them in m_probes, such
    // as TFUSR_P in unregisteredFormLeavesItsCommandDisabled().
    RegisterAllForms();
    // The login lives in AppState(), which outlasts the window, so destroying the window alone
    // would leave the user logged in.
    AppState().AccessGranted = false;
    m_window.reset();
}

// Sets the login state directly, without the login form. Rights are not touched: 001 still needs a
// row in SEG_USR for a checked command, while QJX passes without one.
void TestMenuCommands::loginAs(const QString &user)
{
    AppState().CurrentUserId = user;
    // The id is held twice. userSwitchRereadsParametersAndLogsInAgain() checks that both are
    // emptied together, so they are set together here.
    AppState().CurrentUserIdCopy = user;
    AppState().AccessGranted = true;
}

// Compares the real menus with kMenuTree as flat lists, so a missing, extra, renamed or moved
// entry fails, and so does a misplaced separator.
void TestMenuCommands::menuTreeIsInItsOrder()
{
    QStringList shown;
    for (QAction *top : m_window->MainMenu1->actions()) {
        // Each entry of the menu bar must carry a menu. QVERIFY leaves the function on failure, so
        // walk() is never handed a null pointer.
        QVERIFY(top->menu());
        walk(top->menu(), top->text(), shown);
    }
    QStringList expected;
    // The table holds UTF-8 text with accents, so it is decoded explicitly. Only the path column
    // is used here; menuEntry() checks the others.
    for (const auto &row : kMenuTree)
        expected << QString::fromUtf8(row[0]);
    QCOMPARE(shown, expected);

    QStringList tops;
    // The top-level entries have no line of their own in kMenuTree, so their captions and hints
    // are checked here as "caption|hint" pairs.
    for (QAction *top : m_window->MainMenu1->actions())
        tops << top->text() + QLatin1Char('|') + top->statusTip();
    // "Cobranças" and "S&istema" are expected without a hint, hence nothing after their bar.
    QCOMPARE(tops, (QStringList{QStringLiteral("&Cadastros|Cadastros"), QStringLiteral("Cobranças|"),
                                QStringLiteral("&Serviços|Serviços"), QStringLiteral("&Financeiro|Financeiro"),
                                QStringLiteral("&Relatórios|Relatórios"), QStringLiteral("&Utilitários|Utilitários"),
                                QStringLiteral("S&istema|")}));
}

// Alt plus a letter reaches one entry of an open menu, never the first of two.
void TestMenuCommands::acceleratorsAreUniqueWithinAMenu()
{
    // A work list that starts with the menu bar. Each submenu met is appended, so the outer loop
    // reaches menus of any depth without recursion.
    QList<QPair<QString, QList<QAction *>>> menus{{QStringLiteral("menu bar"), m_window->MainMenu1->actions()}};
    // The list grows while it is being read. Indexing and asking for size() on each turn picks up
    // the menus appended along the way.
    for (qsizetype i = 0; i < menus.size(); ++i) {
        QMap<QChar, QString> taken;
        for (QAction *a : menus[i].second) {
            if (a->menu())
                menus.append({menus[i].first + QStringLiteral(" > ") + a->text(), a->menu()->actions()});
            // A doubled ampersand stands for a literal one in Qt captions. Removing the pairs
            // first keeps them from being taken for an accelerator mark.
            const QString text = QString(a->text()).replace(QStringLiteral("&&"), QString());
            const qsizetype amp = text.indexOf(u'&');
            // Entries without a mark, or with the mark at the very end, have no accelerator and
            // cannot clash. Separators drop out here as well.
            if (amp < 0 || amp + 1 >= text.size())
                continue;
            // "Ati&vidades" gives `v` and "C&idades" gives `i`. Lower case, because "&A" and "&a"
            // answer to the same key.
            const QChar key = text.at(amp + 1).toLower();
            // On failure the message names the menu and both captions, for example "menu bar:
            // first / second", so the clash can be found without a debugger.
            QVERIFY2(!taken.contains(key), qPrintable(menus[i].first + QStringLiteral(": ") + taken.value(key)
                                                      + QStringLiteral(" / ") + a->text()));
            taken.insert(key, a->text());
        }
    }
    // Guards against a pass in which nothing was examined. The bar and its seven menus already
    // make 8 entries, before the submenus are added.
    QVERIFY(menus.size() > 7);
}

// The panel has to widen for a long key and must not shrink again for a short one.
void TestMenuCommands::formKeyPanelShowsTheWholeKey()
{
    const QString longest = QStringLiteral("FCADGER_AGD_P");
    AppState().Tela = longest;
    // Changing `Tela` in AppState() does not change the label by itself in this test;
    // RefreshPanels() brings the text and width up to date.
    m_window->RefreshPanels();
    QLabel *panel = m_window->Tela;
    QCOMPARE(panel->text(), longest);
    // contentsRect() leaves out the frame and margins, so this measures the room the text really
    // has against the width it needs in the panel's font.
    QVERIFY(panel->contentsRect().width() >= panel->fontMetrics().horizontalAdvance(longest));
    // A shorter key leaves the panel as wide: the panels beside it stay put.
    const int width = panel->minimumWidth();
    AppState().Tela = QStringLiteral("FPRI");
    m_window->RefreshPanels();
    QCOMPARE(panel->minimumWidth(), width);
}

// Makes one row for each entry of kMenuTree that has a handler. Separators and submenu titles have
// none and are left to menuTreeIsInItsOrder().
void TestMenuCommands::menuEntry_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("shortcut");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<QString>("handler");
    for (const auto &row : kMenuTree) {
        const QString handler = QString::fromUtf8(row[3]);
        if (handler.isEmpty())
            continue;
        const QString path = QString::fromUtf8(row[0]);
        // The caption is the last part of the path: "&Serviços > &CAT" gives "&CAT". The full path
        // serves as the row name, which keeps this entry apart from "&Relatórios > &Serviços >
        // &CAT".
        QTest::newRow(row[0]) << path.section(QStringLiteral(" > "), -1) << QString::fromUtf8(row[1])
                              << QString::fromUtf8(row[2]) << handler;
    }
}

void TestMenuCommands::menuEntry()
{
    QFETCH(QString, caption);
    QFETCH(QString, shortcut);
    QFETCH(QString, hint);
    QFETCH(QString, handler);
    // The action is looked up by handler name, so this also proves that the entry at this place in
    // the table is tied to the right command.
    QAction *action = m_window->MenuAction(handler);
    QVERIFY(action);
    QCOMPARE(action->text(), caption);
    // An empty string gives an empty key sequence, so rows without a shortcut assert that the
    // entry has none. PortableText reads "Ctrl+G" the same way in every language setting.
    QCOMPARE(action->shortcut(), QKeySequence(shortcut, QKeySequence::PortableText));
    QCOMPARE(action->statusTip(), hint);
}

// Checks that each button exists under its name with its tip and size, and that the buttons stand
// from left to right in the order of the list.
void TestMenuCommands::toolBarButtonsInOrder()
{
    const char *const expected[][2] = {
        {"SB_CLI", "Manutenção de Clientes"}, {"SB_FRN", "Manutenção de Fornecedores"},
        {"SB_FUN", "Manutenção de Funcionários"}, {"SB_SRV_FC", "Manutenção de Serviços Prestados"},
        {"SB_PON", "Manutenção de Ponto"}, {"SB_NF", "Manutenção de Nota Fiscal"},
        {"SB_CFG", "Manutenção de Configurações Gerais"}, {"SB_BACKUP", "Manutenção de Backup's"},
        {"SB_USR_TIP", "Manutenção de Tipos de Usuários"}, {"SB_USR", "Manutenção de Usuários"},
        {"SB_USR_TRO", "Troca de Usuários"}, {"SB_SEN", "Alterar Senha"}, {"SB_CEP", "Localizar CEP"},
        {"SB_AGD", "Agenda de Compromissos"}, {"SB_TEL", "Agenda de Contatos"}, {"SB_SOBRE", "Sobre o Sistema"},
        {"SB_SAI", "Finalizar Sistema"}};
    // Starts below zero so that a first button at x = 0 still passes the strict comparison.
    int previousX = -1;
    for (const auto &row : expected) {
        QToolButton *button = m_window->ToolButton(QString::fromLatin1(row[0]));
        QVERIFY2(button, row[0]);
        QCOMPARE(button->toolTip(), QString::fromUtf8(row[1]));
        QCOMPARE(button->size(), QSize(30, 25));
        // Compares positions, not creation order: two buttons on the same spot or swapped places
        // fail, and the message names the button.
        QVERIFY2(button->x() > previousX, row[0]);
        previousX = button->x();
    }
}

// Turns kCommands into one row per command, named after its handler, so a single command can be
// run alone from the command line.
void TestMenuCommands::everyCommandFollowsItsRow_data()
{
    QTest::addColumn<QString>("handler");
    QTest::addColumn<QString>("formClass");
    QTest::addColumn<QString>("formKey");
    QTest::addColumn<QString>("right");
    QTest::addColumn<QString>("logKey");
    QTest::addColumn<QString>("opening");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<bool>("wait");
    for (const CommandCase &c : kCommands) {
        QTest::newRow(c.handler) << QString::fromUtf8(c.handler) << QString::fromUtf8(c.formClass)
                                 << QString::fromUtf8(c.formKey) << QString::fromUtf8(c.right)
                                 << QString::fromUtf8(c.logKey) << QString::fromUtf8(c.opening)
                                 << QString::fromUtf8(c.refusal) << c.wait;
    }
}

// Runs each command twice at most: first with its right withheld, which must end in a refusal,
// then with the right granted, which must open the form. Commands without a right go straight to
// the second part. The probe stands in for the real form, so the whole sequence can be watched and
// ends by itself.
void TestMenuCommands::everyCommandFollowsItsRow()
{
    QFETCH(QString, handler);
    QFETCH(QString, formClass);
    QFETCH(QString, formKey);
    QFETCH(QString, right);
    QFETCH(QString, logKey);
    QFETCH(QString, opening);
    QFETCH(QString, refusal);
    QFETCH(bool, wait);
    ScriptedMessages msgs;
    // Removes the program's own form so that the command gets the probe. A real form would wait in
    // its modal loop for a user.
    UnregisterForm(formClass);
    registerProbe(formClass);
    // Noted before the first check, so cleanup() restores the real form even if a check below
    // fails.
    m_probes << formClass;
    // The enabled state of commands follows the form registry only when this is called, so it
    // comes after the registration.
    m_window->UpdateCommandStates();
    QAction *action = m_window->MenuAction(handler);
    QVERIFY(action);
    // Triggering a disabled action does nothing. Without this check a dead command would satisfy
    // "no form was created" below.
    QVERIFY(action->isEnabled());
    AppState().Tela = QStringLiteral("FPRI");

    // Every right but the one the command asks for: refused, when it asks one.
    const QStringList rights = {QStringLiteral("INS"), QStringLiteral("ALT"), QStringLiteral("EXC"),
                                QStringLiteral("IMP"), QStringLiteral("CON")};
    // For Cidades1Click, which asks for CON, the flags become 'S', 'S', 'S', 'S', 'N'. Granting
    // the other four proves that the command looks at its own right and not at just any of them.
    if (!right.isEmpty()) {
        QStringList values;
        for (const QString &r : rights)
            values << (r == right ? QStringLiteral("'N'") : QStringLiteral("'S'"));
        // The insert names no columns, so the values must follow the table's order: user, form
        // key, then the five flags in the order of `rights`.
        TestDatabase::Exec(QStringLiteral("Insert Into SEG_USR Values ('001', %1, %2)")
                               .arg(SqlQuote(formKey), values.join(QStringLiteral(", "))));
        // The refused run: no form, one warning to the user, and one log row that carries the
        // refusal text.
        action->trigger();
        QCOMPARE(probe.created, 0);
        QCOMPARE(msgs.texts(), QStringList{QStringLiteral("Usuário não autorizado!")});
        QCOMPARE(msgs.shown().first().caption, QStringLiteral("ATENÇÃO"));
        QCOMPARE(msgs.shown().first().icon, MessageIcon::Warning);
        // A refused attempt is logged too, under the log key and not the form key: for
        // Cidades1Click "001|FCID_P||4|Acesso negado do formulário FCID".
        QCOMPARE(logRows(), QStringList{QStringLiteral("001|%1||4|%2").arg(logKey, refusal)});
        // Only the withheld flag changes, so the second run differs from the first in that one
        // right.
        TestDatabase::Exec(QStringLiteral("Update SEG_USR Set %1 = 'S' Where ID_USR = '001'").arg(right));
        // The log and the recorded messages are emptied between the runs, because the checks below
        // expect to see the second run alone.
        TestDatabase::Exec(QStringLiteral("Delete From SEG_HIS"));
        msgs.clear();
    }

    // Returns only after the probe has closed itself, so all that follows looks at the state after
    // the command has finished.
    action->trigger();
    QCOMPARE(probe.created, 1);
    // The command has to delete the form before it returns; a form left for later deletion would
    // still be counted as alive here.
    QCOMPARE(probe.destroyed, 1);
    QVERIFY(probe.modal);
    // The main window must be the parent, which is what keeps the modal form in front of it.
    QCOMPARE(probe.parent, static_cast<QWidget *>(m_window.get()));
    QCOMPARE(probe.waitWindowAtCreation, wait);
    QVERIFY(!probe.waitWindowWhileShown);
    QVERIFY(!waitWindowUp());
    QVERIFY(msgs.shown().isEmpty());
    // Commands without a log key neither write a row nor reset `Tela`: after LocalizarCEP1Click it
    // still reads "FCEP".
    if (logKey.isEmpty()) {
        QVERIFY(logRows().isEmpty());
        // Left as the form left it.
        QCOMPARE(AppState().Tela, formClass.mid(1));
    } else {
        QCOMPARE(logRows(), QStringList{QStringLiteral("001|%1||4|%2").arg(logKey, opening)});
        // The probe has overwritten the key, so finding `FPRI` again proves that the command
        // restored it.
        QCOMPARE(AppState().Tela, QStringLiteral("FPRI"));
        // The test does not call RefreshPanels() here, so the command itself must have updated the
        // label.
        QCOMPARE(m_window->Tela->text(), QStringLiteral("FPRI"));
    }
}

// SEG_USR is empty, so user 001 would be refused at this point. QJX gets in, and the untouched
// query shows that no lookup was even attempted.
void TestMenuCommands::builtInUserOpensWithoutRightsLookup()
{
    registerProbe(QStringLiteral("TFCID_P"));
    m_probes << QStringLiteral("TFCID_P");
    m_window->UpdateCommandStates();
    loginAs(QStringLiteral("QJX"));
    // Emptied just before the command runs, so any SQL text found afterwards could only have been
    // put there by the command.
    FDados->QPES.ClearSql();
    m_window->MenuAction(QStringLiteral("Cidades1Click"))->trigger();
    QCOMPARE(probe.created, 1);
    QVERIFY(FDados->QPES.Sql().isEmpty());
    // Skipping the rights check does not skip the log: the opening is recorded under QJX.
    QCOMPARE(logRows(), QStringList{QStringLiteral("QJX|FCID_P||4|Consultando registro")});
}

// A command depends on its form being in the registry. Taking a form out disables the menu entry
// or tool button once the states are updated, and putting one in enables it again.
void TestMenuCommands::unregisteredFormLeavesItsCommandDisabled()
{
    UnregisterForm(QStringLiteral("TFCID_P"));
    m_window->UpdateCommandStates();
    QAction *cities = m_window->MenuAction(QStringLiteral("Cidades1Click"));
    QVERIFY(!cities->isEnabled());
    UnregisterForm(QStringLiteral("TFUSR_P"));
    m_window->UpdateCommandStates();
    // The button SB_USR has no form of its own; it follows TFUSR_P, the form of the Usurios1Click
    // command.
    QVERIFY(!m_window->ToolButton(QStringLiteral("SB_USR"))->isEnabled());

    // Enabled as soon as its form is part of the program.
    registerProbe(QStringLiteral("TFCID_P"));
    m_probes << QStringLiteral("TFCID_P");
    m_window->UpdateCommandStates();
    QVERIFY(cities->isEnabled());
}

// Feeds a hand-made MenuCommand to RunMenuCommand(), so the pattern and its outcomes are tested
// without any entry in the menu or the command table.
void TestMenuCommands::aTestsOwnCommandRunsThroughThePattern()
{
    ScriptedMessages msgs;
    RegisterForm(QStringLiteral("TTESTE_P"), [](QWidget *parent) { return new ProbeForm(parent, QStringLiteral("TESTE_P")); });
    m_probes << QStringLiteral("TTESTE_P");
    MenuCommand command;
    command.handler = QStringLiteral("Teste1Click");
    command.formClass = QStringLiteral("TTESTE_P");
    command.formKey = QStringLiteral("FTESTE");
    command.right = QStringLiteral("CON");
    command.logKey = QStringLiteral("FTESTE_P");
    command.openingText = QStringLiteral("Consultando registro");
    command.refusalText = QStringLiteral("Acesso negado do formulário FTESTE");
    // No SEG_USR row exists for FTESTE yet, and a missing row counts as a refusal just like an
    // 'N'.
    QCOMPARE(RunMenuCommand(command, m_window.get()), CommandOutcome::Refused);
    // Only the last flag is 'S'. It is CON, the right this command asks for.
    TestDatabase::Exec(QStringLiteral("Insert Into SEG_USR Values ('001', 'FTESTE', 'N', 'N', 'N', 'N', 'S')"));
    QCOMPARE(RunMenuCommand(command, m_window.get()), CommandOutcome::Opened);
    // Both runs left their row, as the log is not emptied in between: the refusal first, then the
    // opening.
    QCOMPARE(logRows(), (QStringList{QStringLiteral("001|FTESTE_P||4|Acesso negado do formulário FTESTE"),
                                     QStringLiteral("001|FTESTE_P||4|Consultando registro")}));
    // The right is still granted, so the unknown form class alone accounts for the different
    // outcome.
    command.formClass = QStringLiteral("TNAO_EXISTE");
    QCOMPARE(RunMenuCommand(command, m_window.get()), CommandOutcome::Unavailable);
}

// An error raised while the form is being built must reach the user as one error message, with the
// wait window taken down again.
void TestMenuCommands::formCreationFailureShowsTheServerText()
{
    ScriptedMessages msgs;
    // The return type is spelled out because `return nullptr` alone would make the lambda return a
    // null pointer constant type and not a form pointer.
    RegisterForm(QStringLiteral("TFCID_P"), [](QWidget *) -> QDialog * {
        // Querying a table that does not exist brings a genuine error from the server, whose text
        // the message is expected to carry.
        FDados->QAUX.Open(QStringLiteral("Select * From TABELA_QUE_NAO_EXISTE"));
        return nullptr;
    });
    m_probes << QStringLiteral("TFCID_P");
    // QJX needs no rights row, so the command is sure to get as far as the factory.
    loginAs(QStringLiteral("QJX"));
    QCOMPARE(RunMenuCommand(*FindMenuCommand(QStringLiteral("Cidades1Click")), m_window.get()),
             CommandOutcome::Failed);
    QCOMPARE(msgs.shown().size(), 1);
    QCOMPARE(msgs.shown().first().icon, MessageIcon::Error);
    // Compared without regard to case, because a server may change the case of a table name in its
    // message.
    QVERIFY(msgs.lastText().contains(QStringLiteral("tabela_que_nao_existe"), Qt::CaseInsensitive));
    // Cidades1Click does use a wait window, so this covers taking it down when the form never
    // appears.
    QVERIFY(!waitWindowUp());
}

// Reaches the same two commands by tool button and by shortcut. The counts add up over the test,
// one per form opened: 1 and 2 from the buttons, 3 and 4 from the keys.
void TestMenuCommands::toolButtonAndShortcutRunTheSameCommand()
{
    registerProbe(QStringLiteral("TFCEP"));
    registerProbe(QStringLiteral("TFUSR_P"));
    m_probes << QStringLiteral("TFCEP") << QStringLiteral("TFUSR_P");
    m_window->UpdateCommandStates();
    // With QJX no rights rows are needed, so the test is about the ways into a command only.
    loginAs(QStringLiteral("QJX"));
    m_window->ToolButton(QStringLiteral("SB_CEP"))->click();
    QCOMPARE(probe.created, 1);
    m_window->ToolButton(QStringLiteral("SB_USR"))->click();
    QCOMPARE(probe.created, 2);
    // One row for two forms: TFCEP is opened by a command that has no log key.
    QCOMPARE(logRows(), QStringList{QStringLiteral("QJX|FUSR||4|Acessando formulário FUSR")});

    // F2 from anywhere in the window, menus closed.
    m_window->QMainWindow::setVisible(true);
    m_window->activateWindow();
    // Qt delivers window shortcuts only to the active window, so the key press has to wait until
    // the window system has activated it.
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    QTest::keyClick(m_window.get(), Qt::Key_F2);
    QCOMPARE(probe.created, 3);
    // The probe opened by F2 was active for a moment, so the main window is activated again before
    // the next shortcut.
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    QTest::keyClick(m_window.get(), Qt::Key_U, Qt::ControlModifier);
    QCOMPARE(probe.created, 4);
}

// The menu entry is disabled while its tool button stays enabled, so the button has to be clicked
// to show that it has no effect. The same holds for the other buttons in the loop: no message, no
// log row, no form.
void TestMenuCommands::backupsDoNothing()
{
    ScriptedMessages msgs;
    QVERIFY(!m_window->MenuAction(QStringLiteral("Backups1Click"))->isEnabled());
    QToolButton *backup = m_window->ToolButton(QStringLiteral("SB_BACKUP"));
    QVERIFY(backup->isEnabled());
    backup->click();
    for (const char *name : {"SB_CLI", "SB_FRN", "SB_FUN", "SB_SRV_FC", "SB_PON", "SB_NF"})
        m_window->ToolButton(QString::fromLatin1(name))->click();
    QVERIFY(msgs.shown().isEmpty());
    QVERIFY(logRows().isEmpty());
    QCOMPARE(probe.created, 0);
}

// Hints come by two ways, hovering over a menu entry and status tip events from the tool bar, and
// both must end in the same panel behind the ">>>  " prefix.
void TestMenuCommands::hintsGoToTheStatusPanel()
{
    QCOMPARE(m_window->BarraStatus->text(), QStringLiteral(">>>  "));
    // Index 5 is "&Utilitários", the sixth entry of the menu bar in the order checked by
    // menuTreeIsInItsOrder().
    QMenu *utilities = m_window->MainMenu1->actions().at(5)->menu();
    // The signal is emitted by hand, so the menu need not be opened on screen.
    emit utilities->hovered(m_window->MenuAction(QStringLiteral("LocalizarCEP1Click")));
    QCOMPARE(m_window->BarraStatus->text(), QStringLiteral(">>>  Localizar CEP"));
    // Qt sends such an event when the mouse enters a widget with a status tip; sending it directly
    // avoids moving the real pointer.
    QStatusTipEvent tip(m_window->ToolButton(QStringLiteral("SB_SAI"))->statusTip());
    QApplication::sendEvent(m_window->ToolButton(QStringLiteral("SB_SAI")), &tip);
    QCOMPARE(m_window->BarraStatus->text(), QStringLiteral(">>>  Finalizar Sistema"));
    // An empty tip stands for the mouse leaving, and must clear the old hint down to the bare
    // prefix.
    QStatusTipEvent none{QString()};
    QApplication::sendEvent(m_window->ToolButton(QStringLiteral("SB_CLI")), &none);
    QCOMPARE(m_window->BarraStatus->text(), QStringLiteral(">>>  "));
    // Widths of a new window. The `Tela` panel is still at 100 here because no long key has been
    // shown in it yet.
    QCOMPARE(m_window->USUARIO->width(), 100);
    QCOMPARE(m_window->Tela->width(), 100);
    QCOMPARE(m_window->DataHora->width(), 130);
}

// The clock is replaced by fixed times, so the panel text can be compared to the second.
void TestMenuCommands::dateTimePanelShowsTheCurrentTime()
{
    Clock::Fix(QDateTime(QDate(2026, 12, 13), QTime(19, 3, 28)));
    m_window->RefreshPanels();
    QCOMPARE(m_window->DataHora->text(), QStringLiteral("13/12/2026 - 19:03:28"));
    // An hour later, and past midnight, the panel follows the clock by itself.
    Clock::Fix(QDateTime(QDate(2026, 12, 13), QTime(20, 3, 29)));
    // QTRY_COMPARE keeps the event loop running until the text matches or its time limit passes.
    // RefreshPanels() is not called, so only the window's own periodic update can make this
    // succeed.
    QTRY_COMPARE(m_window->DataHora->text(), QStringLiteral("13/12/2026 - 20:03:29"));
    // Crosses midnight, so the date part has to change as well and cannot be a value remembered
    // from the start.
    Clock::Fix(QDateTime(QDate(2026, 12, 14), QTime(0, 0, 1)));
    QTRY_COMPARE(m_window->DataHora->text(), QStringLiteral("14/12/2026 - 00:00:01"));
    // An empty time gives the real clock back. The fixed time is shared by the whole process and
    // would otherwise reach later tests.
    Clock::Fix({});
}

// Receives file links in place of the system's viewer. QDesktopServices calls the slot by its name
// as a string, so the class needs Q_OBJECT, and renaming open() would not be caught by the
// compiler.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl &url) { urls << url; }
};

// The help command opens a file through the desktop and leaves no trace otherwise: no message and
// no log row.
void TestMenuCommands::helpOpensTheHelpFileBesideTheExecutable()
{
    ScriptedMessages msgs;
    UrlCatcher catcher;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "open");
    m_window->MenuAction(QStringLiteral("Ajuda1Click"))->trigger();
    // Removed before the checks, because a failing QCOMPARE leaves the function at once and the
    // handler would then point to a destroyed catcher.
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    QCOMPARE(catcher.urls.size(), 1);
    // The path is built from the folder of the executable, not from the working directory, so the
    // help is found wherever the program is started from.
    QCOMPARE(catcher.urls.first().toLocalFile(),
             QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("ORBEX.chm")));
    QVERIFY(msgs.shown().isEmpty());
    QVERIFY(logRows().isEmpty());
}

// Goes through the question three times: declined with Esc, declined with the keyboard on "BNao",
// and accepted through the menu. Only the last may hide the window and set ExitConfirmed.
void TestMenuCommands::exitQuestion()
{
    m_window->QMainWindow::setVisible(true);
    // The reaction is set up before the key press, since the key press does not return until the
    // modal question has been answered.
    WhenModalShown([](QWidget *modal) {
        QCOMPARE(modal->objectName(), QStringLiteral("FSN"));
        QCOMPARE(modal->windowTitle(), QStringLiteral("Confirma Saída?"));
        QCOMPARE(AppState().Tela, QStringLiteral("FSN"));
        QTest::keyClick(modal, Qt::Key_Escape);
    });
    QTest::keyClick(m_window.get(), Qt::Key_Escape);
    QVERIFY(m_window->isVisible());

    // Esc asks wherever the focus is in the window, and Enter answers the
    // question with the button in focus ("Sim" first, with its focus mark).
    m_window->activateWindow();
    QApplication::setActiveWindow(m_window.get());
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    // Puts the focus on the menu bar, away from the window itself, to show that Esc works from
    // there too.
    m_window->MainMenu1->setFocus(Qt::OtherFocusReason);
    // Set inside the callback and checked outside it. A failed check in the lambda only leaves the
    // lambda, so this also tells whether the callback got that far.
    bool marked = false;
    WhenModalShown([&marked](QWidget *modal) {
        auto *sim = modal->findChild<QPushButton *>(QStringLiteral("BSim"));
        QVERIFY(sim);
        QTRY_VERIFY(sim->hasFocus());
        // WA_KeyboardFocusChange is the window attribute by which styles decide to draw the focus
        // mark, and autoDefault lets Enter press the button in focus. Both are read before Tab is
        // pressed, as Tab would set the attribute anyway.
        marked = modal->testAttribute(Qt::WA_KeyboardFocusChange) && sim->autoDefault();
        QTest::keyClick(sim, Qt::Key_Tab);
        QTRY_VERIFY(modal->findChild<QPushButton *>(QStringLiteral("BNao"))->hasFocus());
        // Sent to whatever has the focus, so Enter answers "no" only if Tab has really moved the
        // focus to BNao.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    // Falls back to the window when no widget has the focus, as a key press needs a target.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : m_window.get(), Qt::Key_Escape);
    QVERIFY(marked);
    QVERIFY(m_window->isVisible());
    QVERIFY(!AppState().ExitConfirmed);
    m_window->RefreshPanels();
    // A declined question does not put `FPRI` back: the key written by the question stays in
    // `Tela` and the refreshed panel shows it.
    QCOMPARE(m_window->Tela->text(), QStringLiteral("FSN"));

    WhenModalShown([](QWidget *modal) { Click(modal, QStringLiteral("BSim")); });
    m_window->MenuAction(QStringLiteral("SB_SAIClick"))->trigger();
    QVERIFY(!m_window->isVisible());
    QVERIFY(AppState().ExitConfirmed);
    // Neither asking nor leaving writes to the access log.
    QVERIFY(logRows().isEmpty());
}

// Switching users empties the current user, rereads the parameters, then shows the login form. The
// first half logs in successfully, the second cancels.
void TestMenuCommands::userSwitchRereadsParametersAndLogsInAgain()
{
    ScriptedMessages msgs;
    // Gives the parameter a value it did not have when the window was built, so finding 007 in
    // DefaultFolderId proves that it was read again.
    TestDatabase::Exec(QStringLiteral("Update PAR Set ID_PMV = '007' Where COD = '000'"));
    // An old nickname the switch has to replace: afterwards the user panel must read QJX.
    AppState().CurrentUserNick = QStringLiteral("ANA");
    // The question mark differs from the expected "|", so the comparison below also fails if the
    // callback never ran.
    QString userDuringLogin = QStringLiteral("?");
    WhenModalShown([&userDuringLogin](QWidget *modal) {
        // Taken while the login form is open. Both ids must already be empty, so the previous user
        // is not still logged in during the question.
        userDuringLogin = AppState().CurrentUserId + QLatin1Char('|') + AppState().CurrentUserIdCopy;
        auto *login = qobject_cast<TFEntrada *>(modal);
        QVERIFY(login);
        QTest::keyClicks(login->EditSEN, QStringLiteral("QJX"));
        Click(login, QStringLiteral("B_Entrar"));
    });
    m_window->MenuAction(QStringLiteral("SB_USR_TROClick"))->trigger();
    QCOMPARE(userDuringLogin, QStringLiteral("|"));
    QCOMPARE(AppState().DefaultFolderId, QStringLiteral("007"));
    QCOMPARE(AppState().CurrentUserId, QStringLiteral("QJX"));
    QCOMPARE(m_window->USUARIO->text(), QStringLiteral("QJX"));
    QCOMPARE(m_window->Tela->text(), QStringLiteral("FPRI"));
    QVERIFY(!m_window->ProgramEnded());
    // init() does not reset PAR, so the parameter is emptied here before the remaining tests use
    // the same database.
    TestDatabase::Exec(QStringLiteral("Update PAR Set ID_PMV = '' Where COD = '000'"));

    // A cancelled switch ends the program, without the exit question.
    WhenModalShown([](QWidget *modal) { Click(modal, QStringLiteral("B_Cancelar")); });
    m_window->MenuAction(QStringLiteral("SB_USR_TROClick"))->trigger();
    // ProgramEnded() is asked because the process itself keeps running. Had an exit question
    // appeared, nothing in this test would have answered it.
    QVERIFY(m_window->ProgramEnded());
    QVERIFY(msgs.shown().isEmpty());
}

// Uses the program's real form, not a probe, so it also shows that RegisterAllForms() provides
// TFSobre and that the form closes with its own button.
void TestMenuCommands::aboutBoxOpensAndCloses()
{
    QVERIFY(m_window->MenuAction(QStringLiteral("SobreoSistema1Click"))->isEnabled());
    WhenModalShown([](QWidget *modal) {
        QCOMPARE(modal->objectName(), QStringLiteral("FSobre"));
        QCOMPARE(modal->windowTitle(), QStringLiteral("Sobre o Sistema"));
        Click(modal, QStringLiteral("B_OK"));
    });
    // Started from the tool button, yet the log row matches the SobreoSistema1Click row of
    // kCommands, so both lead to one command.
    m_window->ToolButton(QStringLiteral("SB_SOBRE"))->click();
    QCOMPARE(logRows(), QStringList{QStringLiteral("001|FSOBRE||4|Acessando formulário FSOBRE")});
    // The real form has been open in between; the key must be back at `FPRI` as for any logged
    // command.
    QCOMPARE(AppState().Tela, QStringLiteral("FPRI"));
}

// Supplies main() with a QApplication, which the widgets need. The generated .moc file has to be
// included after it because the classes with Q_OBJECT are defined in this source file and not in a
// header.
QTEST_MAIN(TestMenuCommands)
#include "tst_menu_commands.moc"
