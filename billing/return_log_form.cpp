/*
 * Shows a growing log in a grid without repainting for each row, and supplies the window around
 * it. The model holds the rows received and, in m_shown, the smaller or equal number the view has
 * been told of. Append adds to the first and Flush raises the second to match. The form starts its
 * virtual reading step once, after the first show, and SaveLog writes the received rows to the
 * output folder.
 */
#include "return_log_form.h"

#include "billing/engine/return_files.h"
#include "common/clock.h"
#include "common/output_folder.h"
#include "common/widgets/message_service.h"
#include "common/widgets/screen_fit.h"
#include "common/widgets/grid_fit.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

ReturnLogModel::ReturnLogModel(QStringList headings, QObject *parent)
    : QAbstractTableModel(parent), m_headings(std::move(headings))
{
    m_sinceShown.start();
}

int ReturnLogModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : m_shown; }
int ReturnLogModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : m_headings.size(); }

QVariant ReturnLogModel::data(const QModelIndex &index, int role) const
{
    // Rows at or past m_shown are held but not yet announced, so they answer nothing. Further
    // down, value() gives an empty text for a row with fewer cells than headings.
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= m_shown)
        return {};
    return m_rows.at(index.row()).value(index.column());
}

QVariant ReturnLogModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
        return {};
    return m_headings.value(section);
}

void ReturnLogModel::Clear()
{
    beginResetModel();
    m_rows.clear();
    m_shown = 0;
    endResetModel();
}

void ReturnLogModel::Append(const QList<QStringList> &rows)
{
    m_rows += rows;
    // No timer fires by itself: rows that arrive within 100 ms of the last flush stay hidden until
    // a later Append or Flush, so a run has to end with Flush.
    if (m_sinceShown.elapsed() >= 100)
        Flush();
}

void ReturnLogModel::Flush()
{
    if (m_shown < m_rows.size()) {
        // With 40 rows shown and 55 held, rows 40 to 54 are announced in one insert; the end index
        // is inclusive. m_shown changes between begin and end because rowCount reads it.
        beginInsertRows({}, m_shown, int(m_rows.size()) - 1);
        m_shown = int(m_rows.size());
        endInsertRows();
    }
    m_sinceShown.restart();
}

ReturnLogForm::ReturnLogForm(const QString &heading, const QStringList &headings, const QList<int> &widths,
                             QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Status Retorno"));
    LabelBX = new QLabel(heading, this);
    LabelBX->setObjectName(QStringLiteral("LabelBX"));
    LabelBX->setAlignment(Qt::AlignCenter);
    Log = new ReturnLogModel(headings, this);
    G_LISTA = new QTableView(this);
    G_LISTA->setObjectName(QStringLiteral("G_LISTA"));
    G_LISTA->setModel(Log);
    G_LISTA->setEditTriggers(QAbstractItemView::NoEditTriggers);
    G_LISTA->setSelectionBehavior(QAbstractItemView::SelectRows);
    G_LISTA->verticalHeader()->setDefaultSectionSize(18);
    FitColumnsToContent(G_LISTA, widths);
    // The window opens as wide as the whole row of headings.
    G_LISTA->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContentsOnFirstShow);
    Label_STATUS = new QLabel(QStringLiteral("Verificando arquivos..."), this);
    Label_STATUS->setObjectName(QStringLiteral("Label_STATUS"));
    B_Salvar = new QPushButton(QStringLiteral("&Salvar LOG"), this);
    B_Salvar->setObjectName(QStringLiteral("B_Salvar"));
    B_Fechar = new QPushButton(QStringLiteral("&Fechar"), this);
    B_Fechar->setObjectName(QStringLiteral("B_Fechar"));
    connect(B_Salvar, &QPushButton::clicked, this, &ReturnLogForm::B_SalvarClick);
    connect(B_Fechar, &QPushButton::clicked, this, &ReturnLogForm::B_FecharClick);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Label_STATUS, 1);
    buttons->addWidget(B_Salvar);
    buttons->addWidget(B_Fechar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(LabelBX);
    layout->addWidget(G_LISTA, 1);
    layout->addLayout(buttons);
    resize(780, 451);
}

void ReturnLogForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Hiding and showing the window again must not start another run.
    if (m_shown)
        return;
    m_shown = true;
    // Centred, and inside a small screen's working area.
    // No smaller than it was laid out: a log grows while it runs.
    FitToScreen(this, size());
    // After the form is painted, so the chooser opens over it.
    QTimer::singleShot(0, this, [this] { FormResize(); });
}

void ReturnLogForm::LimparLista() { Log->Clear(); }

void ReturnLogForm::SetStatus(const QString &text)
{
    Label_STATUS->setText(text);
    // repaint() draws at once; setText alone would wait until events are next processed, which a
    // busy run may delay.
    Label_STATUS->repaint();
}

QString ReturnLogForm::SaveLog()
{
    // The file takes all of Rows() in any case; flushing brings the grid level with what is saved.
    Log->Flush();
    const OutputFileResult r = WriteOutputFile(ReturnLogFileName(Clock::Now()),
                                               ReturnLogBytes(Log->Headings(), Log->Rows()));
    if (!r.ok) {
        ShowError(r.error);
        return {};
    }
    return r.path;
}

void ReturnLogForm::B_SalvarClick()
{
    const QString path = SaveLog();
    if (!path.isEmpty())
        ShowInformation(QStringLiteral("Arquivo \"") + path + QStringLiteral("\" salvo com sucesso!"));
}
