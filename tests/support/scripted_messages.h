#pragma once
// A message service for tests: records every box shown (caption, icon, text)
// and answers questions from a script. Installed for the lifetime of the object.
#include "common/widgets/message_service.h"

#include <QHash>
#include <QList>
#include <QQueue>
#include <QStringList>
#include <functional>

class ScriptedMessages : public MessageService {
public:
    ScriptedMessages();
    ~ScriptedMessages() override;

    MessageAnswer show(const ShownMessage &message) override;

    // Answers for the next questions, in order. A question with no scripted
    // answer is answered No and counted in unansweredQuestions.
    void answer(bool yes) { m_answers.enqueue(yes); }
    void answers(std::initializer_list<bool> list) { for (bool b : list) m_answers.enqueue(b); }
    // Runs `meanwhile` while the next question is on the screen (another
    // station at work before the user answers), then answers it `yes`.
    void answer(bool yes, std::function<void()> meanwhile)
    {
        m_answers.enqueue(yes);
        m_meanwhile[m_answers.size() - 1 + m_asked] = std::move(meanwhile);
    }

    const QList<ShownMessage> &shown() const { return m_shown; }
    QStringList texts() const;
    QString lastText() const { return m_shown.isEmpty() ? QString() : m_shown.last().text; }
    int unansweredQuestions() const { return m_unanswered; }
    void clear() { m_shown.clear(); m_answers.clear(); m_meanwhile.clear(); m_unanswered = 0; m_asked = 0; }

private:
    MessageService *m_previous;
    QList<ShownMessage> m_shown;
    QQueue<bool> m_answers;
    int m_unanswered = 0;
    int m_asked = 0; // scripted answers given so far
    QHash<int, std::function<void()>> m_meanwhile; // by the answer's number
};
