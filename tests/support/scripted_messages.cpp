/*
 * Puts itself in place of the current message service while it lives and then restores the
 * previous one, so nested objects must end in reverse order.
 */
#include "scripted_messages.h"

ScriptedMessages::ScriptedMessages()
    : m_previous(MessageService::install(this))
{
}

ScriptedMessages::~ScriptedMessages()
{
    MessageService::install(m_previous);
}

MessageAnswer ScriptedMessages::show(const ShownMessage &message)
{
    m_shown << message;
    if (!message.question)
        return MessageAnswer::Ok;
    if (m_answers.isEmpty()) {
        ++m_unanswered;
        return MessageAnswer::No;
    }
    // Runs before the answer is taken; take() also removes it, so it runs only once.
    if (const std::function<void()> meanwhile = m_meanwhile.take(m_asked))
        meanwhile();
    ++m_asked;
    return m_answers.dequeue() ? MessageAnswer::Yes : MessageAnswer::No;
}

QStringList ScriptedMessages::texts() const
{
    QStringList list;
    for (const ShownMessage &m : m_shown)
        list << m.text;
    return list;
}
