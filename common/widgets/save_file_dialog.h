#pragma once
// The dialog that asks where to save a file ("Salvar como PDF"). Qt's own
// dialog, not the desktop's, so it speaks Portuguese everywhere; its list
// shows every column title whole ("Data de modificação" was cut to
// "Data de modificaç") and the window stays inside a small screen.
#include <QFileDialog>

class SaveFileDialog : public QFileDialog {
    Q_OBJECT
public:
    SaveFileDialog(QWidget *parent, const QString &caption, const QString &proposedPath, const QString &filter);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void fitColumns();
};

// Asks for the file to save: the chosen path, or empty when cancelled.
QString AskSaveFileName(QWidget *parent, const QString &caption, const QString &proposedPath, const QString &filter);
