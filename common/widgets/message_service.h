#pragma once
// Every message box of the program goes through here: "ATENÇÃO" warnings,
// Yes/No questions, information and error boxes. The program installs the
// QMessageBox-based service at start-up; tests install one that records what
// was shown and answers questions from a script. Header-only, so engine-side
// code (the report layer) can report without linking any widget.
#include <QString>

enum class MessageIcon { Warning, Information, Error, Question, None };
enum class MessageAnswer { Ok, Yes, No };

struct ShownMessage {
    QString caption;
    MessageIcon icon = MessageIcon::Warning;
    QString text;
    bool question = false;       // Yes/No buttons
    bool defaultNo = false;      // question whose default button is "No"
    bool okCancel = false;       // the question's buttons are OK and Cancel (OK answers Yes)
};

class MessageService {
public:
    virtual ~MessageService() = default;
    virtual MessageAnswer show(const ShownMessage &message) = 0;

    // The installed service; a null service (before start-up) answers No/Ok.
    static MessageService *current() { return slot(); }

    // What a box that asks nothing passes before any service shows it; false
    // drops it. The program's application object installs one that tells
    // the server's absence once in a command of the clerk's
    // (GuardedApplication); without one every box is shown.
    using Filter = bool (*)(const ShownMessage &message);
    static Filter filter() { return filterSlot(); }
    static Filter installFilter(Filter f)
    {
        Filter old = filterSlot();
        filterSlot() = f;
        return old;
    }

    // Installs `service` (not owned) and returns the one it replaces.
    static MessageService *install(MessageService *service)
    {
        MessageService *old = slot();
        slot() = service;
        return old;
    }

private:
    static MessageService *&slot()
    {
        static MessageService *s = nullptr;
        return s;
    }
    static Filter &filterSlot()
    {
        static Filter f = nullptr;
        return f;
    }
};

inline const QString kAtencao = QStringLiteral("ATENÇÃO");

inline MessageAnswer ShowMessage(const ShownMessage &m)
{
    if (!m.question)
        if (const MessageService::Filter filter = MessageService::filter(); filter && !filter(m))
            return MessageAnswer::Ok;
    MessageService *s = MessageService::current();
    return s ? s->show(m) : (m.question ? MessageAnswer::No : MessageAnswer::Ok);
}

// The usual validation/refusal box: caption "ATENÇÃO", exclamation icon.
inline void ShowWarning(const QString &text, const QString &caption = kAtencao)
{
    ShowMessage({caption, MessageIcon::Warning, text, false, false});
}

inline void ShowInformation(const QString &text, const QString &caption = kAtencao)
{
    ShowMessage({caption, MessageIcon::Information, text, false, false});
}

inline void ShowError(const QString &text, const QString &caption = QStringLiteral("Erro"))
{
    ShowMessage({caption, MessageIcon::Error, text, false, false});
}

// Yes/No question; true when answered Yes.
inline bool AskYesNo(const QString &text, const QString &caption = kAtencao, bool defaultNo = false,
                     MessageIcon icon = MessageIcon::Question)
{
    return ShowMessage({caption, icon, text, true, defaultNo}) == MessageAnswer::Yes;
}

// OK/Cancel question; true when answered OK.
inline bool AskOkCancel(const QString &text, MessageIcon icon, const QString &caption = kAtencao)
{
    return ShowMessage({caption, icon, text, true, false, true}) == MessageAnswer::Yes;
}
